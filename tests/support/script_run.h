// tests/support/script_run.h: runs a self-test script of tests/app/scripts through build/mervok,
// as a developer runs `mervok --selftest DIR --script FILE`, and reads back what it left.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace zul::test {

struct ScriptRun {
    int status = -1;
    std::string err;  // the program's standard error
    nlohmann::json script, report;
};

// Runs tests/app/scripts/NAME with "@DIR@" standing for the test's folder (plus any further
// placeholders); the report goes to DIR/out. Extra "NAME=value" environment entries are passed on.
// A run that takes longer than `seconds` is killed (status -1, no report). `args` go on the
// command line after the script's.
ScriptRun runScript(const TempDir& dir, const std::string& name,
                    const std::map<std::string, std::string>& placeholders = {},
                    const std::vector<std::string>& env = {}, double seconds = 120,
                    const std::vector<std::string>& args = {});

// True when the report's messages hold exactly this text.
bool said(const ScriptRun& run, const std::string& text);

// A show the script saved under DIR, parsed; null when it is missing or not JSON.
nlohmann::json savedShow(const TempDir& dir, const std::string& name);

}  // namespace zul::test
