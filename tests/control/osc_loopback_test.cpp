// OSC over the loopback with liblo on the other side: a client moves the crossfader and fires a
// column through the frame's step, the server listens on 127.0.0.1 unless the user asks for every
// interface, the state goes out to a liblo server, and a self-test script of the program saves
// what a client sent while it waited. Every test runs inside a private network namespace.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <lo/lo.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

#include "control/osc.h"
#include "root/app.h"
#include "root/osc_dispatch.h"
#include "tests/support/private_network.h"
#include "tests/support/script_run.h"

namespace zul {
namespace {

using nlohmann::json;

constexpr int kPort = 9100;

// Waits up to two seconds for `done`.
template <class Fn>
bool within2s(Fn done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A liblo client of one host and port.
struct Client {
    lo_address to;
    Client(const char* host, int port) : to(lo_address_new(host, std::to_string(port).c_str())) {}
    ~Client() { lo_address_free(to); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
};

struct OscLoopback : ::testing::Test {
    void SetUp() override {
        std::string why;
        if (!test::enterPrivateNetwork(&why)) GTEST_SKIP() << why;
    }
};

// A deck of 2 layers by 4 columns of generators; OSC on at kPort.
struct OscStep : OscLoopback {
    App app;
    void SetUp() override {
        OscLoopback::SetUp();
        Composition& comp = app.engine.comp;
        comp.columns = 4;
        for (int i = 0; i < 2; ++i) app.engine.addLayer();
        app.engine.ensureGrid();
        for (Layer& l : comp.layers)
            for (Clip& c : l.clips) c.kind = KindGenerator;
        comp.osc.on = true;
        comp.osc.port = kPort;
    }
    // Runs the step until `n` packets have been taken.
    bool takeUntil(int n) {
        return within2s([&] {
            oscStep(app);
            return app.osc.received >= n;
        }) && (oscStep(app), true);
    }
};

TEST_F(OscStep, LibloClientMovesTheCrossfaderAndFiresAColumn) {
    oscStep(app);
    ASSERT_TRUE(app.osc.listening()) << app.osc.error;
    Client c("127.0.0.1", kPort);
    ASSERT_GT(lo_send(c.to, "/mervok/xfade", "f", 0.25f), 0);
    lo_send(c.to, "/mervok/col/2", "i", 1);
    lo_send(c.to, "/mervok/col/9", "i", 1);          // no such column
    lo_send(c.to, "/mervok/nothing", "f", 1.0f);     // no such target
    lo_send(c.to, "/mervok/blackout", "s", "on");    // not a number
    const int raw = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const uint8_t garbage[] = {'/', 'x', 'y', 'z', 1, 2, 3};  // a malformed packet
    sendto(raw, garbage, sizeof garbage, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    close(raw);
    ASSERT_TRUE(takeUntil(6));
    EXPECT_FLOAT_EQ(app.engine.comp.crossfade, 0.25f);
    EXPECT_EQ(app.engine.comp.layers[0].active, 2);
    EXPECT_EQ(app.engine.comp.layers[1].active, 2);
    EXPECT_FALSE(app.engine.comp.blackout);
    EXPECT_EQ(app.osc.ignored, 4);

    // Off: the server stops and the port is free again.
    app.engine.comp.osc.on = false;
    oscStep(app);
    EXPECT_FALSE(app.osc.listening());
    Osc other;
    EXPECT_TRUE(other.start(kPort, false)) << other.error;
}

TEST_F(OscStep, ListensOnTheLoopbackAddressUnlessEveryInterfaceIsAsked) {
    // 127.0.0.2 reaches this machine too, but not a server bound to 127.0.0.1.
    Client other("127.0.0.2", kPort), local("127.0.0.1", kPort);
    for (const bool every : {false, true}) {
        SCOPED_TRACE(every ? "every interface" : "loopback only");
        app.oscAllInterfaces = every;
        app.osc.received = 0;
        oscStep(app);
        ASSERT_TRUE(app.osc.listening()) << app.osc.error;
        lo_send(other.to, "/mervok/xfade", "f", 0.75f);
        lo_send(local.to, "/mervok/master", "f", 0.5f);
        ASSERT_TRUE(takeUntil(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        oscStep(app);
        EXPECT_EQ(app.osc.received, every ? 2 : 1);
        EXPECT_FLOAT_EQ(app.engine.comp.crossfade, every ? 0.75f : 0.5f);
        EXPECT_FLOAT_EQ(app.engine.comp.master.v, 0.5f);
    }
}

TEST_F(OscLoopback, TakenPortIsReported) {
    Osc first, second;
    ASSERT_TRUE(first.start(kPort, false)) << first.error;
    EXPECT_FALSE(second.start(kPort, false));
    EXPECT_EQ(second.error, "Port 9100 is in use by another program");
    EXPECT_FALSE(second.listening());
}

// What a liblo server heard, by address: the last value of each.
struct Heard {
    std::map<std::string, double> values;
    std::map<std::string, int> counts;
};

int onMessage(const char* path, const char* types, lo_arg** argv, int argc, lo_message, void* data) {
    auto* heard = static_cast<Heard*>(data);
    heard->counts[path] += 1;
    if (argc == 1 && types[0] == 'f') heard->values[path] = argv[0]->f;
    if (argc == 1 && types[0] == 'i') heard->values[path] = argv[0]->i;
    return 0;
}

TEST_F(OscStep, StateGoesOutToALibloServerThirtyTimesASecond) {
    lo_server server = lo_server_new("9200", nullptr);
    ASSERT_NE(server, nullptr);
    Heard heard;
    lo_server_add_method(server, nullptr, nullptr, onMessage, &heard);
    Engine& e = app.engine;
    e.comp.osc = OscSettings{};  // listening off, sending on
    e.comp.osc.outOn = true;
    e.comp.osc.outPort = 9200;
    e.comp.layers[0].active = 2;
    e.clock.beat = 5.5;
    e.clock.bpm = 128;
    e.level = 0.5f;
    auto frames = [&](int n, double dt) {
        for (int i = 0; i < n; ++i) {
            e.time += dt;
            oscStep(app);
            lo_server_recv_noblock(server, 0);
        }
        while (lo_server_recv_noblock(server, 20) > 0) {}
        return heard.counts["/mervok/bpm"];
    };
    // Two seconds at steady frame rates: 30 a second, whatever the frame.
    int updates = 0;
    for (const double fps : {60.0, 50.0, 144.0}) {
        SCOPED_TRACE(fps);
        heard.counts.clear();
        const int n = frames(static_cast<int>(2 * fps), 1 / fps);
        EXPECT_NEAR(n, 60, 1);
        updates += n;
        e.time += 5;  // a pause between the runs
    }
    // A stall of a second sends once when it ends, not the thirty it missed.
    heard.counts.clear();
    EXPECT_EQ(frames(1, 1.0), 1);
    updates += 1;
    EXPECT_TRUE(app.osc.sendError.empty()) << app.osc.sendError;
    lo_server_free(server);
    EXPECT_DOUBLE_EQ(heard.values["/mervok/beat"], 1.5);
    EXPECT_DOUBLE_EQ(heard.values["/mervok/bpm"], 128);
    EXPECT_DOUBLE_EQ(heard.values["/mervok/level"], 0.5);
    EXPECT_DOUBLE_EQ(heard.values["/mervok/layer/0/column"], 2);
    EXPECT_DOUBLE_EQ(heard.values["/mervok/layer/1/column"], -1);
    EXPECT_EQ(app.osc.sent, updates * 5);  // every update is 5 messages
}

// The program opens a show with OSC on at 127.0.0.1, a client sends while the script waits, and
// the show saved afterwards holds the crossfader the client set.
TEST_F(OscLoopback, ScriptSavesTheCrossfaderAClientSent) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::string show = dir.write("remote.zul.json", R"({
 "app": "Mervok Visual Engine", "version": 2, "columns": 2, "crossfade": 0.9,
 "layers": [{"name": "One", "clips": [{"kind": "generator", "generator": "Solid"}]}],
 "osc": {"on": true, "port": 9300}
})");
    std::atomic<bool> done{false};
    std::thread client([&] {
        Client c("127.0.0.1", 9300);
        while (!done) {
            lo_send(c.to, "/mervok/xfade", "f", 0.25f);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const test::ScriptRun run = test::runScript(dir, "osc_remote.json", {{"SHOW", show}});
    done = true;
    client.join();
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    const json saved = test::savedShow(dir, "saved.zul.json");
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["crossfade"], 0.25);
    EXPECT_EQ(saved["osc"], (json{{"on", true}, {"outIp", "127.0.0.1"}, {"outOn", false}, {"outPort", 9000}, {"port", 9300}}));
}

}  // namespace
}  // namespace zul
