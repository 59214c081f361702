// app/crash_report.cpp: see crash_report.h. The handler uses only what a signal handler may:
// write(), backtrace() (loaded beforehand) and arithmetic; no locks, no allocation.
#include "app/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/log.h"

namespace zul {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
long gUtcOffset = 0;           // seconds east of UTC, for the crash line's local time
char gAltStack[64 * 1024];     // a stack overflow must still leave room for the handler

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV, invalid memory access";
        case SIGBUS: return "SIGBUS, bus error";
        case SIGFPE: return "SIGFPE, arithmetic error";
        case SIGILL: return "SIGILL, illegal instruction";
        case SIGABRT: return "SIGABRT, aborted";
        default: return "unknown";
    }
}

// Appends the decimal digits of v (at least `width` of them) to buf at *at.
void putNumber(char* buf, size_t* at, long v, int width) {
    char digits[24];
    int n = 0;
    if (v < 0) v = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 24);
    while (n < width) digits[n++] = '0';
    while (n > 0) buf[(*at)++] = digits[--n];
}

void putText(char* buf, size_t* at, const char* text) {
    while (*text) buf[(*at)++] = *text++;
}

// "YYYY-MM-DD HH:MM:SS" of now in local time, by arithmetic alone (days to a civil date).
void putStamp(char* buf, size_t* at) {
    const long t = static_cast<long>(time(nullptr)) + gUtcOffset;
    long days = t / 86400, secs = t % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long day = doy - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yoe + era * 400 + (month <= 2);
    putNumber(buf, at, year, 4);
    buf[(*at)++] = '-';
    putNumber(buf, at, month, 2);
    buf[(*at)++] = '-';
    putNumber(buf, at, day, 2);
    buf[(*at)++] = ' ';
    putNumber(buf, at, secs / 3600, 2);
    buf[(*at)++] = ':';
    putNumber(buf, at, secs / 60 % 60, 2);
    buf[(*at)++] = ':';
    putNumber(buf, at, secs % 60, 2);
}

void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void onCrash(int sig) {
    char line[256];
    size_t at = 0;
    putStamp(line, &at);
    putText(line, &at, "  Crashed: signal ");
    putNumber(line, &at, sig, 1);
    putText(line, &at, " (");
    putText(line, &at, signalName(sig));
    putText(line, &at, "). Stack trace:\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    const int log = logFd();
    for (int fd : {log, STDERR_FILENO}) {
        if (fd < 0) continue;
        writeAll(fd, line, at);
        backtrace_symbols_fd(frames, count, fd);
    }
    if (log >= 0) fsync(log);
    // SA_RESETHAND put the default action back: the process ends by this signal, as it would have.
    raise(sig);
}

}  // namespace

void installCrashReport() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    gUtcOffset = local.tm_gmtoff;
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now: its first call allocates, which a handler must not

    stack_t alt{};
    alt.ss_sp = gAltStack;
    alt.ss_size = sizeof gAltStack;
    sigaltstack(&alt, nullptr);
    struct sigaction sa {};
    sa.sa_handler = onCrash;
    sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kCrashSignals) sigaction(sig, &sa, nullptr);
}

bool beginRun(const std::string& dataDir) {
    if (dataDir.empty()) return false;
    const std::string marker = dataDir + kRunningMarker;
    struct stat st {};
    bool leftOver = stat(marker.c_str(), &st) == 0;
    if (leftOver) {
        // A copy of the program that still runs on this folder has not closed: it is no crash.
        FILE* f = std::fopen(marker.c_str(), "r");
        long pid = 0;
        if (f && std::fscanf(f, "%ld", &pid) == 1 && pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) == 0)
            leftOver = false;
        if (f) std::fclose(f);
    }
    const int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const std::string pid = std::to_string(getpid()) + "\n";
        writeAll(fd, pid.data(), pid.size());
        close(fd);
    }
    return leftOver;
}

void endRun(const std::string& dataDir) {
    if (!dataDir.empty()) unlink((dataDir + kRunningMarker).c_str());
}

std::string unexpectedCloseMessage(const std::string& autosaveClock, const std::string& log) {
    std::string text = "Mervok Visual Engine closed unexpectedly last time.";
    if (!autosaveClock.empty()) text += " The autosave of " + autosaveClock + " is open.";
    if (!log.empty()) text += " The log is in " + log;
    return text;
}

std::string fileClock(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

}  // namespace zul
