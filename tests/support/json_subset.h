// tests/support/json_subset.h: compares a written document with a hand-written expectation that
// names only the members that matter.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace zul::test {

// Adds a test failure for every member of `expected` that `actual` lacks or holds differently:
// objects match member by member (members of `actual` not in `expected` are not looked at);
// arrays match element by element and must be as long, unless the expected array ends with the
// string "...", which leaves the rest of the actual array unchecked; numbers match within 1e-6;
// a string holding "*" is a pattern (fnmatch) the actual string must fit. `where` names the
// position in failure messages.
void expectJsonSubset(const nlohmann::json& expected, const nlohmann::json& actual, const std::string& where = "");

// Every "@NAME@" in `text` replaced by its value.
std::string withPlaceholders(std::string text, const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace zul::test
