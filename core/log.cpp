// core/log.cpp: see log.h. One mutex guards the file; lines are written with one write() each, so
// a crash handler writing to the same descriptor never cuts a line in two.
#include "core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace zul {

namespace {

struct Log {
    std::mutex lock;  // guards everything but fd's atomic reads by the crash handler
    std::string dir;
    size_t maxBytes = kLogMaxBytes;
    size_t size = 0;  // bytes in the current file
    std::atomic<int> fd{-1};
};

Log& theLog() {
    static Log* log = new Log;  // never destroyed: threads may log while the program ends
    return *log;
}

// With the lock held.
bool openFile(Log& log) {
    const std::string path = log.dir + kLogName;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    log.size = fstat(fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    log.fd = fd;
    return true;
}

// With the lock held.
void closeFile(Log& log) {
    const int fd = log.fd.exchange(-1);
    if (fd >= 0) ::close(fd);
}

std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

bool openLog(const std::string& dir, size_t maxBytes) {
    Log& log = theLog();
    std::lock_guard hold(log.lock);
    closeFile(log);
    log.dir = dir;
    log.maxBytes = maxBytes;
    if (dir.empty()) return false;
    return openFile(log);
}

void closeLog() {
    Log& log = theLog();
    std::lock_guard hold(log.lock);
    closeFile(log);
    log.dir.clear();
}

std::string logPath() {
    Log& log = theLog();
    std::lock_guard hold(log.lock);
    return log.fd >= 0 ? log.dir + kLogName : std::string();
}

int logFd() { return theLog().fd.load(); }

void logLine(const std::string& text) {
    Log& log = theLog();
    std::lock_guard hold(log.lock);
    if (log.fd < 0) return;
    std::string line = stamp() + "  ";
    for (char c : text) {
        line += c;
        if (c == '\n') line += "                     ";  // under the text, past the stamp
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
    line += '\n';
    if (log.size > 0 && log.size + line.size() > log.maxBytes) {
        closeFile(log);
        std::rename((log.dir + kLogName).c_str(), (log.dir + kOldLogName).c_str());
        if (!openFile(log)) return;
    }
    const ssize_t n = ::write(log.fd, line.data(), line.size());
    if (n > 0) log.size += static_cast<size_t>(n);
}

void logWarning(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    logLine("warning: " + text);
}

}  // namespace zul
