// app/crash_report.h: what a run leaves when it dies: the signal and a stack trace in the log, and
// a marker in the data folder that tells the next start this run never closed. Main thread, but
// for the signal handler, which runs on whichever thread crashed.
#pragma once

#include <string>

namespace zul {

inline constexpr const char* kRunningMarker = "mervok.running";

// From now on a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes its signal and a stack
// trace to the log (and to standard error), then ends the process by the same signal.
void installCrashReport();
// Marks `dataDir` as used by a running program. True when an earlier run's marker was still
// there: that run closed unexpectedly (a crash, a kill, a power cut).
bool beginRun(const std::string& dataDir);
// The run ends as it should: the marker goes.
void endRun(const std::string& dataDir);
// The first thing the next start says after an unexpected close. `autosaveClock` ("HH:MM") is
// empty when no autosave was opened; `log` empty when there is no log.
std::string unexpectedCloseMessage(const std::string& autosaveClock, const std::string& log);
// "HH:MM" (local time) of the file's last change; empty when it is missing.
std::string fileClock(const std::string& path);

}  // namespace zul
