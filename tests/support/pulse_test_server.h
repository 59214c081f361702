// tests/support/pulse_test_server.h: a private sound server for one test (tests/support/
// pulse_server.sh): started in a temporary folder with a null sink "zul_sink" (its monitor
// "zul_sink.monitor" records what is played), PULSE_SERVER set for this process while it lives,
// stopped in the destructor.
#pragma once

#include <string>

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

private:
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace zul::test
