// The writer gives exactly the JSON library's dump() for the same document, in both forms, and
// writes a float with the fewest digits that read back to it.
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

// A float is written as the shortest decimal that reads back to it, in the library's layout; the
// reader takes a double and narrows it, so that is what each row checks.
TEST(JsonWriter, FloatsTakeTheirShortestForm) {
    const struct {
        float value;
        const char* text;
    } rows[] = {
        {0.9f, "0.9"},          {0.35f, "0.35"},     {0.55f, "0.55"},        {2.2f, "2.2"},
        {120.0f, "120.0"},      {0.0f, "0.0"},       {-0.0f, "-0.0"},        {-2.5f, "-2.5"},
        {1e-7f, "1e-07"},       {1e20f, "1e+20"},    {FLT_MAX, "3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"}, {FLT_TRUE_MIN, "1e-45"}, {16777217.0f, "16777216.0"},
        {0.1f + 0.2f, "0.3"},   {1.0f / 3, "0.33333334"},
    };
    for (const auto& r : rows) {
        JsonWriter w(false);
        w.number(r.value);
        EXPECT_EQ(w.str(), r.text) << r.value;
        EXPECT_EQ(static_cast<float>(json::parse(w.str()).get<double>()), r.value) << r.text;
    }
    // Every float of a wide sweep reads back to itself.
    int wrong = 0;
    for (float f = 1e-6f; f < 1e7f; f *= 1.0009765625f) {
        JsonWriter w(false);
        w.number(f);
        wrong += static_cast<float>(json::parse(w.str()).get<double>()) != f;
    }
    EXPECT_EQ(wrong, 0);
    JsonWriter list(false);
    const float values[] = {0.9f, NAN, 1};
    list.numbers(values, 3);
    EXPECT_EQ(list.str(), "[0.9,null,1.0]");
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
