// The writer gives exactly the JSON library's dump() for the same document, in both forms.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "files/json_writer.h"

namespace zul {
namespace {

using nlohmann::json;

// Writes a parsed document back through the writer (objects iterate in key order).
void write(JsonWriter& w, const json& v) {
    switch (v.type()) {
        case json::value_t::object:
            w.beginObject();
            for (auto it = v.begin(); it != v.end(); ++it) write(w.key(it.key()), it.value());
            w.endObject();
            break;
        case json::value_t::array:
            w.beginArray();
            for (const json& e : v) write(w, e);
            w.endArray();
            break;
        case json::value_t::string: w.text(v.get_ref<const std::string&>()); break;
        case json::value_t::boolean: w.flag(v.get<bool>()); break;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: w.integer(v.get<long long>()); break;
        case json::value_t::number_float: w.number(v.get<double>()); break;
        default: w.text("unexpected"); break;
    }
}

TEST(JsonWriter, MatchesTheLibrarysDumpInBothForms) {
    json doc = {
        {"plain", "Slice 1"},
        {"escapes", "quote \" backslash \\ tab \t newline \n bell \x07 del \x7f"},
        {"utf8", "Bühne – 舞台 🎆"},
        {"invalid", "cut \xc3 and \xff\xfe bytes \xe2\x82"},
        {"empty text", ""},
        {"numbers", {0.0, -0.0, 1.0, 120.0, 0.35f, 1e-7, 1e20, 123456789.0, -2.5, FLT_MAX, 1e300, 5e-324}},
        {"not finite", {NAN, INFINITY, -INFINITY}},
        {"integers", {0, -1, 32767, INT_MIN, INT_MAX}},
        {"flags", {true, false}},
        {"empty object", json::object()},
        {"empty array", json::array()},
        {"nested", {{"a", {{"b", json::array({json::object(), json::array({1, 2})})}}}, {"Z", 1}}},
    };
    for (const bool pretty : {true, false}) {
        JsonWriter w(pretty);
        write(w, doc);
        EXPECT_EQ(w.str(), doc.dump(pretty ? 1 : -1, ' ', false, json::error_handler_t::replace)) << pretty;
    }
    JsonWriter single(true);
    single.numbers(nullptr, 0);
    EXPECT_EQ(single.str(), "[]");
}

// Each object keeps its own order; a key not above the previous one of its object is reported.
std::vector<std::string> gMisplaced;
void recordMisplaced(std::string_view previous, std::string_view key) {
    gMisplaced.push_back(std::string(previous) + " > " + std::string(key));
}

TEST(JsonWriter, ReportsMisplacedAndRepeatedKeys) {
    const KeyOrderFault saved = gKeyOrderFault;
    gKeyOrderFault = recordMisplaced;
    gMisplaced.clear();
    JsonWriter w(false);
    w.beginObject();
    w.key("");  // the smallest key of all
    w.integer(0);
    w.key("b").beginObject();
    w.key("z").integer(1);  // a nested object starts its own order
    w.endObject();
    w.key("Z").integer(2);  // upper case sorts before lower case: misplaced
    w.key("c").beginArray();
    w.beginObject();
    w.key("a").integer(3);
    w.key("a").integer(4);  // repeated
    w.endObject();
    w.endArray();
    w.key("ca").integer(5);  // "ca" follows "c"
    w.endObject();
    gKeyOrderFault = saved;
    EXPECT_EQ(gMisplaced, (std::vector<std::string>{"b > Z", "a > a"}));
    EXPECT_EQ(w.str(), R"({"":0,"b":{"z":1},"Z":2,"c":[{"a":3,"a":4}],"ca":5})");  // written as called
}

}  // namespace
}  // namespace zul
