// tests/support/pulse_test_server.cpp: see pulse_test_server.h.
#include "tests/support/pulse_test_server.h"

#include <cstdio>
#include <cstdlib>

namespace zul::test {

static std::string script() { return std::string(MERVOK_SOURCE_DIR) + "/tests/support/pulse_server.sh"; }

PulseTestServer::PulseTestServer() {
    if (const char* p = std::getenv("PULSE_SERVER")) {
        previous_ = p;
        hadPrevious_ = true;
    }
    // The folder is ours (made by TempDir), so the command line holds no outside text.
    const std::string cmd = "'" + script() + "' start '" + dir.path.string() + "' 2>&1";
    FILE* out = popen(cmd.c_str(), "r");
    if (!out) {
        failure = "could not run " + script();
        return;
    }
    char buf[512];
    std::string text;
    while (fgets(buf, sizeof buf, out)) text += buf;
    const int status = pclose(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (status != 0 || text.rfind("unix:", 0) != 0) {
        failure = text.empty() ? "the sound server did not start" : text;
        return;
    }
    server = text;
    setenv("PULSE_SERVER", server.c_str(), 1);
    ok = true;
}

PulseTestServer::~PulseTestServer() {
    const std::string cmd = "'" + script() + "' stop '" + dir.path.string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "stopping the test sound server failed\n");
    if (hadPrevious_)
        setenv("PULSE_SERVER", previous_.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");
}

}  // namespace zul::test
