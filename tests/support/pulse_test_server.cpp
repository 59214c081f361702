// tests/support/pulse_test_server.cpp: see pulse_test_server.h.
#include "tests/support/pulse_test_server.h"

#include <cstdio>
#include <cstdlib>

namespace zul::test {

static std::string script() { return std::string(MERVOK_SOURCE_DIR) + "/tests/support/pulse_server.sh"; }

// The shell command for the script; the folder is ours (made by TempDir), so it holds no outside text.
static std::string command(const char* verb, const std::string& dir, const char* redirect) {
    std::string c = "'";
    c.append(script()).append("' ").append(verb).append(" '").append(dir).append("' ").append(redirect);
    return c;
}

PulseTestServer::PulseTestServer() {
    if (const char* p = std::getenv("PULSE_SERVER")) {
        previous_ = p;
        hadPrevious_ = true;
    }
    const std::string cmd = command("start", dir.path.string(), "2>&1");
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
    const std::string cmd = command("stop", dir.path.string(), ">/dev/null 2>&1");
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "stopping the test sound server failed\n");
    if (hadPrevious_)
        setenv("PULSE_SERVER", previous_.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");
}

}  // namespace zul::test
