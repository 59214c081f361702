// tests/support/script_run.cpp: see script_run.h.
#include "tests/support/script_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/paths.h"
#include "tests/support/json_subset.h"
#include "tests/support/run_program.h"

namespace zul::test {

using nlohmann::json;

// Reads the script from the source tree, fills its placeholders, writes the result into the test's
// folder and runs the program on it with the report folder DIR/out. The report is read afterwards
// whatever the exit status.
ScriptRun runScript(const TempDir& dir, const std::string& name,
                    const std::map<std::string, std::string>& placeholders, const std::vector<std::string>& env,
                    double seconds, const std::vector<std::string>& args) {
    ScriptRun run;
    std::string text;
    // A missing script fails the calling test but the run still goes ahead with empty text.
    EXPECT_TRUE(readFile(std::string(MERVOK_SOURCE_DIR) + "/tests/app/scripts/" + name, &text)) << name;
    std::vector<std::pair<std::string, std::string>> all(placeholders.begin(), placeholders.end());
    all.emplace_back("DIR", dir.str());
    text = withPlaceholders(text, all);
    // Parsed without exceptions: a script that is not valid JSON leaves a discarded value in
    // run.script, and the text is still written and run.
    run.script = json::parse(text, nullptr, false);
    const std::string scriptPath = dir.write("script.json", text);
    std::vector<std::string> command = {"--selftest", dir.str() + "out", "--script", scriptPath};
    command.insert(command.end(), args.begin(), args.end());
    run.status = runProgram(command, env, seconds, &run.err);
    std::string report;
    // Only read when the file exists; otherwise run.report stays a null JSON, which said() treats
    // as saying nothing.
    if (readFile(dir.str() + "out/report.json", &report)) run.report = json::parse(report, nullptr, false);
    return run;
}

bool said(const ScriptRun& run, const std::string& text) {
    // Both checks come before the search, so a missing report or one without a messages array
    // gives false.
    if (!run.report.is_object() || !run.report["messages"].is_array()) return false;
    const json& m = run.report["messages"];
    // Each element is compared as JSON with the string, so a non-string message never matches.
    return std::find(m.begin(), m.end(), text) != m.end();
}

json savedShow(const TempDir& dir, const std::string& name) {
    std::string text;
    // A missing file gives a null JSON; a file that does not parse gives nlohmann's discarded
    // value instead.
    if (!readFile(dir.str() + name, &text)) return json();
    return json::parse(text, nullptr, false);
}

}  // namespace zul::test
