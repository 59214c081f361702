// tests/support/run_program.h: starting build/mervok from a test and watching it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zul::test {

struct Process {
    pid_t pid = -1;
    std::string stderrPath;  // where its standard error goes
};

// Starts the program with the arguments and extra "NAME=value" environment entries.
Process startProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
// Waits up to `seconds` for it to end; its exit status, or -1 when it did not end in time
// (it is then killed).
int waitProgram(Process& p, double seconds);
std::string stderrOf(const Process& p);
// Runs it to the end (at most `seconds`) and returns the exit status.
int runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, double seconds,
               std::string* stderrText);

// True when a top-level window with exactly this title exists on the display; with a `pid`, only
// a window of that process counts (tests running side by side share the display).
bool windowWithTitleExists(const std::string& title, pid_t pid = 0);

}  // namespace zul::test
