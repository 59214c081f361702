// tests/support/json_subset.cpp: see json_subset.h.
#include "tests/support/json_subset.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cmath>

namespace zul::test {

// Child positions are built from `where`, not `at`, so a top-level member "a" is reported as ".a".
// Type mismatches stop the descent, while a missing member only skips that member.
void expectJsonSubset(const nlohmann::json& expected, const nlohmann::json& actual, const std::string& where) {
    const std::string at = where.empty() ? "the document" : where;
    if (expected.is_object()) {
        if (!actual.is_object()) {
            ADD_FAILURE() << at << ": expected an object, got " << actual.dump();
            return;
        }
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (!actual.contains(it.key())) {
                ADD_FAILURE() << at << ": member \"" << it.key() << "\" is missing";
                continue;
            }
            expectJsonSubset(it.value(), actual[it.key()], where + "." + it.key());
        }
    } else if (expected.is_array()) {
        if (!actual.is_array()) {
            ADD_FAILURE() << at << ": expected an array, got " << actual.dump();
            return;
        }
        // Only a trailing "..." opens the array. [1, "..."] fits [1, 2, 3], and ["..."] fits any
        // array. [1, 2] against [1] fails with "1 elements, expected 2".
        const bool open = !expected.empty() && expected.back() == "...";
        const size_t n = open ? expected.size() - 1 : expected.size();
        if (open ? actual.size() < n : actual.size() != n) {
            ADD_FAILURE() << at << ": " << actual.size() << " elements, expected " << (open ? "at least " : "") << n;
            return;
        }
        for (size_t i = 0; i < n; ++i) expectJsonSubset(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
    } else if (expected.is_number()) {
        // Both sides are compared as doubles with an absolute tolerance, so 1 and 1.0 match, as do
        // 0.1 and 0.1000001.
        if (!actual.is_number() || std::fabs(actual.get<double>() - expected.get<double>()) > 1e-6)
            ADD_FAILURE() << at << ": " << actual.dump() << ", expected " << expected.dump();
    } else if (expected.is_string() && expected.get<std::string>().find('*') != std::string::npos) {
        // With flags 0, '*' also matches '/', and '?' and '[' act as pattern characters too.
        if (!actual.is_string() || fnmatch(expected.get<std::string>().c_str(), actual.get<std::string>().c_str(), 0) != 0)
            ADD_FAILURE() << at << ": " << actual.dump() << " does not fit " << expected.dump();
    } else if (expected != actual) {
        // Strings without '*', booleans and null must be exactly equal.
        ADD_FAILURE() << at << ": " << actual.dump() << ", expected " << expected.dump();
    }
}

// Names are applied in list order, so a later name can match text that an earlier value inserted.
std::string withPlaceholders(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
        const std::string key = "@" + name + "@";
        // The search resumes after the inserted value, so a value containing its own "@NAME@" does
        // not loop.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    }
    return text;
}

}  // namespace zul::test
