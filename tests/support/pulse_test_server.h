// tests/support/pulse_test_server.h: a private sound server for one test (tests/support/
// pulse_server.sh): started in a temporary folder with a null sink "zul_sink" (its monitor
// "zul_sink.monitor" records what is played), PULSE_SERVER set for this process while it lives,
// stopped in the destructor.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace zul::test {

struct PulseTestServer {
    TempDir dir;
    bool ok = false;
    std::string server;   // the PULSE_SERVER value
    std::string failure;  // why it did not start

    PulseTestServer();
    ~PulseTestServer();
    PulseTestServer(const PulseTestServer&) = delete;
    PulseTestServer& operator=(const PulseTestServer&) = delete;

    // Plays a sine tone of `hz` at `amplitude` (0..1) into the default output for `seconds`, in the
    // background (pacat); false when the player could not start. Mono float at 48 kHz.
    bool playTone(double hz, double seconds, float amplitude = 0.5f);
    // Waits up to `seconds` until the system sound of this server is louder than half scale: true
    // once what playTone started is really playing.
    bool waitForSound(double seconds);
    // Kills the server (SIGKILL, as a crash would) and waits until it no longer answers: true then.
    bool kill();
    // Starts it again on the same socket, as its first start did; true once it answers.
    bool start();
    // Ends every tone still playing (the destructor does too).
    void stopTones();
    // Runs pactl with these arguments against this server; true when it succeeds. Its standard
    // output goes to *out when given.
    bool pactl(const std::vector<std::string>& args, std::string* out = nullptr);
    // The server's streams and its log, for a failure message.
    std::string describe();

private:
    std::vector<pid_t> players_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace zul::test
