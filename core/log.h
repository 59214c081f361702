// core/log.h: the log a user can send us: "mervok.log" in the data folder, one time-stamped line
// per sentence the program said or warning it only wrote down, kept below a size limit with one
// older copy beside it. Any thread; a crash handler writes to logFd() without locks.
#pragma once

#include <cstddef>
#include <string>

namespace zul {

inline constexpr const char* kLogName = "mervok.log";
inline constexpr const char* kOldLogName = "mervok.old.log";  // the one older copy kept
inline constexpr size_t kLogMaxBytes = size_t{2} << 20;

// Appends to `dir` + kLogName from now on (closing any log open before). When the file reaches
// `maxBytes` it becomes kOldLogName (replacing the copy there) and a new one starts. False when
// the file cannot be opened: the program then runs without a log.
bool openLog(const std::string& dir, size_t maxBytes = kLogMaxBytes);
void closeLog();
// The open log's path; empty when there is none.
std::string logPath();
// The open log's file descriptor, or -1: for a signal handler, which may only write().
int logFd();

// One line "YYYY-MM-DD HH:MM:SS  text" (local time); line breaks inside `text` are kept as
// indented continuation lines. Nothing happens without an open log.
void logLine(const std::string& text);
// A warning nobody is shown: on standard error and in the log, marked as a warning.
void logWarning(const std::string& text);

}  // namespace zul
