// tests/support/json_key_order.cpp: every test binary checks the key order of all JSON written
// through JsonWriter, also in the release build the tests use: a misplaced or repeated key fails
// the running test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "files/json_writer.h"

namespace zul::test {
namespace {

void failOnMisplacedKey(std::string_view previous, std::string_view key) {
    ADD_FAILURE() << "JSON key \"" << key << "\" written after \"" << previous
                  << "\": members must be written in ascending byte order of their keys";
}

const bool kInstalled = [] {
    gKeyOrderFault = failOnMisplacedKey;
    return true;
}();

}  // namespace
}  // namespace zul::test
