// tests/support/pulse_test_server.cpp: see pulse_test_server.h.
#include "tests/support/pulse_test_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "media/audio_input.h"

// Passed to posix_spawnp so that players and pactl inherit PULSE_SERVER once start has set it.
extern char** environ;

namespace zul::test {

static std::string script() { return std::string(MERVOK_SOURCE_DIR) + "/tests/support/pulse_server.sh"; }

// The shell command for the script; the folder is ours (made by TempDir), so it holds no outside text.
static std::string command(const char* verb, const std::string& dir, const char* redirect) {
    // For example, verb "start", dir "/tmp/x/" and "2>&1" give: 'script' start '/tmp/x/' 2>&1.
    std::string c = "'";
    c.append(script()).append("' ").append(verb).append(" '").append(dir).append("' ").append(redirect);
    return c;
}

// The earlier PULSE_SERVER is kept so that the destructor can restore it, or unset it if there was
// none. The outcome of start is only left in `ok` and `failure`.
PulseTestServer::PulseTestServer() {
    if (const char* p = std::getenv("PULSE_SERVER")) {
        previous_ = p;
        hadPrevious_ = true;
    }
    start();
}

bool PulseTestServer::start() {
    // Cleared first, so a failed restart leaves `ok` false.
    ok = false;
    const std::string cmd = command("start", dir.path.string(), "2>&1");
    FILE* out = popen(cmd.c_str(), "r");
    if (!out) {
        failure = "could not run " + script();
        return false;
    }
    char buf[512];
    std::string text;
    while (fgets(buf, sizeof buf, out)) text += buf;
    const int status = pclose(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Standard output and error are merged, so the script must print nothing but the address. For
    // example, "unix:/tmp/x/pulse/native\n" is trimmed and then accepted.
    if (status != 0 || text.rfind("unix:", 0) != 0) {
        failure = text.empty() ? "the sound server did not start" : text;
        return false;
    }
    server = text;
    // The value is overwritten, so every later pactl, pacat and AudioInput in this process reach
    // this server.
    setenv("PULSE_SERVER", server.c_str(), 1);
    ok = true;
    return true;
}

bool PulseTestServer::kill() {
    std::string pid;
    std::ifstream((dir.path / "pulse.pid").string()) >> pid;
    // Fails when there is no pid file, or when the signal cannot be sent.
    if (pid.empty() || ::kill(static_cast<pid_t>(std::stol(pid)), SIGKILL) != 0) return false;
    // Its pid files go too: a killed process that is not yet reaped would look alive to the next
    // start ("Daemon already running").
    std::filesystem::remove(dir.path / "pulse.pid");
    std::filesystem::remove(dir.path / "pulse" / "pid");
    // Polls up to 100 times with 50 ms pauses, about 5 seconds in total. The server counts as gone
    // once `pactl info` fails.
    for (int i = 0; i < 100; ++i) {
        if (!pactl({"info"})) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

PulseTestServer::~PulseTestServer() {
    // Tones end before the server stops, so no player is left talking to a server that is gone.
    stopTones();
    const std::string cmd = command("stop", dir.path.string(), ">/dev/null 2>&1");
    // A failed stop is only printed. The environment is restored either way.
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "stopping the test sound server failed\n");
    if (hadPrevious_)
        setenv("PULSE_SERVER", previous_.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");
}

// Takes the arguments by value because argv needs writable char pointers. A negative outFd leaves
// standard output inherited. Standard input always comes from /dev/null. Returns -1 when the spawn
// fails.
static pid_t spawn(std::vector<std::string> args, int outFd) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs a command to its end; its exit status (-1 when it did not run) and standard output.
static int run(const std::vector<std::string>& args, std::string* out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = spawn(args, fds[1]);
    // The parent's write end is closed here so that read sees end of file once the child exits.
    // All output is read before waitpid, so a full pipe cannot block the child.
    close(fds[1]);
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        if (out) out->append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // If the spawn failed, the read loop ends at once, because no writer is left, and -1 is
    // returned.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PulseTestServer::playTone(double hz, double seconds, float amplitude) {
    // Each tone gets its own file, named by how many players are already running.
    const std::string file = (dir.path / ("tone" + std::to_string(players_.size()) + ".raw")).string();
    // For example, 0.5 s gives 24000 samples, written as 96000 bytes of 4-byte floats.
    const int count = static_cast<int>(seconds * 48000);
    std::vector<float> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / 48000.0));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
    // A short latency: pacat's default of two seconds lets the null sink render in blocks that
    // large once another client has recorded its monitor, and a listener then hears nothing for
    // seconds.
    const pid_t pid = spawn({"pacat", "--playback", "--latency-msec=50", "--raw", "--format=float32le", "--rate=48000",
                             "--channels=1", "--device=zul_sink", file},
                            -1);
    // Only the start of pacat is checked. Errors pacat meets later are not seen here.
    if (pid < 0) return false;
    players_.push_back(pid);
    return true;
}

bool PulseTestServer::waitForSound(double seconds) {
    AudioInput in;
    if (!in.start(0)) return false;
    const auto start = std::chrono::steady_clock::now();
    // `t` is the elapsed time, recomputed after each 20 ms pause and passed to analyse. Returns
    // true at the first level above 0.5, and false when the input does not start or the time runs
    // out.
    for (double t = 0; t < seconds; t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (in.analyse(1, t).level > 0.5f) return true;
    }
    return false;
}

void PulseTestServer::stopTones() {
    // Each player is sent SIGTERM and then reaped, so no zombie processes remain.
    for (pid_t pid : players_) {
        ::kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    players_.clear();
}

bool PulseTestServer::pactl(const std::vector<std::string>& args, std::string* out) {
    std::vector<std::string> all{"pactl"};
    all.insert(all.end(), args.begin(), args.end());
    // Succeeds only on exit status 0. Output is appended to *out, not put in its place.
    return run(all, out) == 0;
}

std::string PulseTestServer::describe() {
    std::string text;
    // Each section is appended under its own heading. Failing commands are ignored and simply add
    // no text.
    for (const char* what : {"sinks", "sources", "sink-inputs", "source-outputs", "clients"}) {
        text += std::string("--- pactl list short ") + what + "\n";
        pactl({"list", "short", what}, &text);
    }
    text += "--- log\n";
    run({"tail", "-n", "30", (dir.path / "pulse.log").string()}, &text);
    return text;
}

}  // namespace zul::test
