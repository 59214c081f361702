// files/json_read.h: reading values out of parsed JSON without ever throwing: a missing member, or
// one of the wrong JSON type, gives the default. Pulls in nlohmann/json, so only files/*.cpp and
// mapping/history.cpp include it. Any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zul {

using Json = nlohmann::json;

// The most memory a parsed document may take, as estimated from its values before it is built:
// a few megabytes of "{}" would otherwise become gigabytes of parsed objects.
inline constexpr size_t kMaxDocumentMemory = size_t{256} << 20;
// Parses `text` as one JSON document, without exceptions and without comments. False when it is
// not exactly one JSON value: also for anything after it, a NUL byte included (the parser alone
// would take a NUL as the end of the text); *tooLarge is then left empty. False with *tooLarge
// set to "This file is too large: its contents would need more than 256 MB of memory" when
// building it would take more than kMaxDocumentMemory; nothing is built then.
bool parseDocument(const std::string& text, Json* doc, std::string* tooLarge);

// The member `key` of `obj`, or a null value when obj is not an object or has no such member.
const Json& member(const Json& obj, const char* key);
bool has(const Json& obj, const char* key);
// A number as a float, limited to the float range; `def` for anything else.
float readFloat(const Json& v, float def);
float readFloat(const Json& v, float def, float lo, float hi);
// A number truncated towards zero (2.7 reads as 2) and clamped to lo..hi; `def` for anything else.
int readInt(const Json& v, int def, int lo, int hi);
// A file size in bytes: a whole number of at least 0; 0 (unknown) for anything else.
int64_t readSize(const Json& v);
bool readBool(const Json& v, bool def);
std::string readText(const Json& v, const std::string& def);
// The numbers of an array, in order, stopping at the first element that is not a number.
std::vector<float> readNumbers(const Json& v);
// True when v is an array of exactly n numbers.
bool isNumbers(const Json& v, size_t n);
// Element i of the array sets out[i] (clamped to lo..hi) when it is a number; the rest stay.
template <size_t N>
void readEach(const Json& v, std::array<float, N>& out, float lo, float hi) {
    if (!v.is_array()) return;
    for (size_t i = 0; i < N && i < v.size(); ++i)
        if (v[i].is_number()) out[i] = readFloat(v[i], out[i], lo, hi);
}

}  // namespace zul
