// files/json_read.cpp: see json_read.h.
#include "files/json_read.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

namespace zul {

namespace {

// Walks the document without building it and adds up what its parsed form would take, in bytes
// as the library's containers on a 64-bit system hold them (allocation overhead included); stops
// as soon as the budget is spent.
struct MemoryEstimate : nlohmann::json_sax<Json> {
    size_t bytes = 0;
    bool add(size_t n) { return (bytes += n) <= kMaxDocumentMemory; }
    bool null() override { return add(kValue); }
    bool boolean(bool) override { return add(kValue); }
    bool number_integer(number_integer_t) override { return add(kValue); }
    bool number_unsigned(number_unsigned_t) override { return add(kValue); }
    bool number_float(number_float_t, const string_t&) override { return add(kValue); }
    bool string(string_t& s) override { return add(kValue + kText + s.size()); }
    bool binary(binary_t& b) override { return add(kValue + kText + b.size()); }
    bool start_object(size_t) override { return add(kValue + kObject); }
    bool key(string_t& k) override { return add(kMember + k.size()); }
    bool end_object() override { return true; }
    bool start_array(size_t) override { return add(kValue + kArray); }
    bool end_array() override { return true; }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    static constexpr size_t kValue = 24;   // one value, with the slack of a growing array
    static constexpr size_t kText = 40;    // a string's own allocation
    static constexpr size_t kObject = 64;  // an empty map
    static constexpr size_t kArray = 40;   // an empty vector
    static constexpr size_t kMember = 96;  // a map node with its key
};

}  // namespace

bool parseDocument(const std::string& text, Json* doc, std::string* tooLarge) {
    if (text.find('\0') != std::string::npos) return false;  // never part of JSON text
    MemoryEstimate estimate;
    if (!Json::sax_parse(text, &estimate, nlohmann::detail::input_format_t::json, true, false)) {
        if (estimate.bytes > kMaxDocumentMemory && tooLarge)
            *tooLarge = "This file is too large: its contents would need more than " +
                        std::to_string(kMaxDocumentMemory >> 20) + " MB of memory";
        return false;
    }
    *doc = Json::parse(text, nullptr, false);
    return !doc->is_discarded();
}

const Json& member(const Json& obj, const char* key) {
    static const Json kNull;
    if (!obj.is_object()) return kNull;
    auto it = obj.find(key);
    return it == obj.end() ? kNull : *it;
}

bool has(const Json& obj, const char* key) { return obj.is_object() && obj.contains(key); }

float readFloat(const Json& v, float def) {
    if (!v.is_number()) return def;
    const double d = v.get<double>();
    return static_cast<float>(std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

float readFloat(const Json& v, float def, float lo, float hi) { return std::clamp(readFloat(v, def), lo, hi); }

int64_t readSize(const Json& v) {
    if (!v.is_number_unsigned()) return 0;
    return static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), INT64_MAX));
}

int readInt(const Json& v, int def, int lo, int hi) {
    if (v.is_number_unsigned()) {  // the parser stores every non-negative integer as unsigned
        const uint64_t u = v.get<uint64_t>();
        return hi < 0 || u > static_cast<uint64_t>(hi) ? hi : std::max(static_cast<int>(u), lo);
    }
    if (v.is_number_integer()) return static_cast<int>(std::clamp<int64_t>(v.get<int64_t>(), lo, hi));
    if (v.is_number_float()) {
        const double d = std::trunc(v.get<double>());
        return static_cast<int>(std::clamp(d, static_cast<double>(lo), static_cast<double>(hi)));
    }
    return def;
}

bool readBool(const Json& v, bool def) { return v.is_boolean() ? v.get<bool>() : def; }

std::string readText(const Json& v, const std::string& def) { return v.is_string() ? v.get<std::string>() : def; }

std::vector<float> readNumbers(const Json& v) {
    std::vector<float> out;
    if (!v.is_array()) return out;
    out.reserve(v.size());
    for (const Json& e : v) {
        if (!e.is_number()) break;
        out.push_back(readFloat(e, 0));
    }
    return out;
}

bool isNumbers(const Json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    return std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
}

}  // namespace zul
