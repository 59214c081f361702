// tests/support/run_program.cpp: see run_program.h.
#include "tests/support/run_program.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Read in startProgram to copy the test's environment for the child.
extern char** environ;

namespace zul::test {

Process startProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     const std::string& program) {
    Process p;
    char errPath[] = "/tmp/mervok-stderr-XXXXXX";
    char outPath[] = "/tmp/mervok-stdout-XXXXXX";
    // The child writes to these two temporary files, which the caller reads with stderrOf and
    // stdoutOf.
    const int errFd = mkstemp(errPath), outFd = mkstemp(outPath);
    p.stderrPath = errPath;
    p.stdoutPath = outPath;
    // argv[0] is the program itself. posix_spawn does not search PATH, so `program` must be a
    // path.
    std::vector<std::string> argStore = {program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A given entry replaces the test's own: the program would read the first of two.
    auto given = [&env](const std::string& entry) {
        // The name keeps its '=', so an env entry "HOME=/x" drops an inherited "HOME=..." but not
        // "HOMEDIR=...".
        const std::string name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    };
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        if (!given(*e)) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The child writes standard error and output to the files and reads standard input from
    // /dev/null. pid is -1 when the spawn fails.
    if (posix_spawn(&p.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Only the parent's copies are closed. The child keeps its own.
    close(errFd);
    close(outFd);
    return p;
}

int waitProgram(Process& p, double seconds) {
    if (p.pid <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // Polls every 20 ms without blocking. A signal death maps to 128 + the signal, so SIGKILL
        // (9) gives 137.
        pid_t r = waitpid(p.pid, &status, WNOHANG);
        if (r == p.pid) {
            // pid is reset after reaping, so a later call returns -1 at once instead of waiting on
            // a reused pid.
            p.pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On timeout the child is killed and reaped, so it leaves no zombie.
    kill(p.pid, SIGKILL);
    waitpid(p.pid, &status, 0);
    p.pid = -1;
    return -1;
}

static std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string stderrOf(const Process& p) { return fileText(p.stderrPath); }
std::string stdoutOf(const Process& p) { return fileText(p.stdoutPath); }

Finished runProgramAt(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, double seconds) {
    // Under a loaded Xvfb, opening the display now and then fails at the first try: that run says
    // so and is tried again; every other outcome is the program's own.
    Finished run;
    // Tries at most 3 times. Only the window-system message causes another try, and the last
    // attempt's result is returned. The output files are removed after every attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Process p = startProgram(args, env, program);
        run.status = waitProgram(p, seconds);
        run.err = stderrOf(p);
        run.out = stdoutOf(p);
        unlink(p.stderrPath.c_str());
        unlink(p.stdoutPath.c_str());
        if (run.err.find("could not start its window system") == std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return run;
}

int runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, double seconds,
               std::string* stderrText) {
    // MERVOK_PROGRAM is the default program path, also used by startProgram.
    const Finished run = runProgramAt(MERVOK_PROGRAM, args, env, seconds);
    if (stderrText) *stderrText = run.err;
    return run.status;
}

// The process that made the window, from the _NET_WM_PID property its toolkit sets; 0 unknown.
static long windowPid(Display* d, Window w) {
    // With only_if_exists set, a missing atom means no window carries the property, so the pid is
    // unknown.
    const Atom property = XInternAtom(d, "_NET_WM_PID", True);
    if (property == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    // Asks for one 32-bit item. Xlib returns format-32 data as longs, which is why the value is
    // read as a long.
    if (XGetWindowProperty(d, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

// Root is depth 0, so windows up to four levels below it have their names checked. A title match
// with the wrong pid still searches that window's children.
static bool findTitle(Display* d, Window w, const std::string& title, pid_t pid, int depth) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        bool same = title == name;
        XFree(name);
        if (same && (pid <= 0 || windowPid(d, w) == pid)) return true;
    }
    if (depth > 3) return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
    bool found = false;
    // Stops at the first match.
    for (unsigned i = 0; i < count && !found; ++i) found = findTitle(d, children[i], title, pid, depth + 1);
    if (children) XFree(children);
    return found;
}

bool windowWithTitleExists(const std::string& title, pid_t pid) {
    // Opens its own connection each call, using DISPLAY. Returns false when there is no display.
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    bool found = findTitle(d, DefaultRootWindow(d), title, pid, 0);
    XCloseDisplay(d);
    return found;
}

}  // namespace zul::test
