// app/dev_tools.h: the command-line developer modes (self-test, screenshots, demo video, mapper
// conversion). They run after the engine is ready, in a hidden editor window, and print to
// standard error; no box ever appears.
#pragma once

namespace zul {
struct App;
struct CommandLine;

// Runs the tool the command line asks for; returns the process exit status.
int runTool(App& app, const CommandLine& cl);

}  // namespace zul
