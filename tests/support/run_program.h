// tests/support/run_program.h: starting build/mervok from a test and watching it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zul::test {

struct Process {
    pid_t pid = -1;
    std::string stderrPath;  // where its standard error goes
    std::string stdoutPath;  // where its standard output goes
};

// Starts build/mervok (or `program`) with the arguments and "NAME=value" environment entries,
// which take the place of the test's own entries of the same names.
Process startProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                     const std::string& program = MERVOK_PROGRAM);
// Waits up to `seconds` for it to end; its exit status, or -1 when it did not end in time
// (it is then killed).
int waitProgram(Process& p, double seconds);
std::string stderrOf(const Process& p);
std::string stdoutOf(const Process& p);
// Runs it to the end (at most `seconds`) and returns the exit status.
int runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, double seconds,
               std::string* stderrText);

// A run to the end: exit status (-1 when it did not end in time) and what it printed.
struct Finished {
    int status = -1;
    std::string out, err;
};
Finished runProgramAt(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, double seconds);

// True when a top-level window with exactly this title exists on the display; with a `pid`, only
// a window of that process counts (tests running side by side share the display).
bool windowWithTitleExists(const std::string& title, pid_t pid = 0);

}  // namespace zul::test
