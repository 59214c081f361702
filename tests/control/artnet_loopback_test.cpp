// Art-Net over the loopback: sending, listening, the per-frame step on a real OpenGL context and
// --render sending pixels. Every test runs inside a private network namespace with only the
// loopback up, and only ever sends to 127.0.0.1.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "control/artnet.h"
#include "control/osc.h"
#include "control/send_news.h"
#include "root/app.h"
#include "root/artnet_console.h"
#include "engine/engine.h"
#include "tests/support/gl_context.h"
#include "tests/support/private_network.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

sockaddr_in loopbackPort() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kArtNetPort);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A plain UDP socket on 127.0.0.1:6454, without address reuse: it also keeps the port from others.
struct Listener {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool bound = false;
    Listener() {
        const sockaddr_in a = loopbackPort();
        bound = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    }
    ~Listener() { close(fd); }
    // The next datagram, or nothing after `seconds`.
    std::vector<uint8_t> next(double seconds = 2) {
        timeval t{static_cast<time_t>(seconds), static_cast<suseconds_t>((seconds - static_cast<long>(seconds)) * 1e6)};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        std::vector<uint8_t> d(2048);
        const ssize_t n = recv(fd, d.data(), d.size(), 0);
        d.resize(n > 0 ? n : 0);
        return d;
    }
};

void sendRaw(const std::vector<uint8_t>& bytes) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in a = loopbackPort();
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    close(fd);
}

std::vector<uint8_t> dmxPacket(int universe, std::vector<uint8_t> data) {
    ArtDmxPacket p;
    writeArtDmx(p, 1, universe, data.data(), static_cast<int>(data.size()));
    return {p.bytes.begin(), p.bytes.begin() + p.size};
}

int lengthOf(const std::vector<uint8_t>& d) { return d[16] << 8 | d[17]; }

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

struct ArtNetLoopback : ::testing::Test {
    void SetUp() override {
        std::string why;
        if (!test::enterPrivateNetwork(&why)) GTEST_SKIP() << why;
    }
};

TEST_F(ArtNetLoopback, SendsNumberedPacketsAndReportsBadAddresses) {
    Listener in;
    ASSERT_TRUE(in.bound);
    ArtNet net;
    const uint8_t rgb[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(net.send(kLoopback, 5, rgb, 3)) << net.error;
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> d = in.next();
        ASSERT_EQ(d.size(), 22u);
        EXPECT_EQ(d[12], i + 1);
        EXPECT_EQ(d[14], 5);
        EXPECT_EQ(lengthOf(d), 4);
        EXPECT_EQ(d[20], 3);
        EXPECT_EQ(d[21], 0);
    }
    EXPECT_EQ(net.sent, 3);
    EXPECT_TRUE(net.error.empty());

    EXPECT_FALSE(net.send("127.0.0", 5, rgb, 3));
    EXPECT_EQ(net.error, "That IP address is not valid");
    EXPECT_EQ(net.sent, 3);
    ASSERT_TRUE(net.send(kLoopback, 5, rgb, 3));
    EXPECT_TRUE(net.error.empty());
    EXPECT_EQ(in.next()[12], 5);  // the failed send used its sequence number too
}

TEST_F(ArtNetLoopback, AFailedUniverseStaysReportedWhenTheNextGoesOut) {
    // The first universe of 171 pixels is a 556-byte IP packet; a firewall rule in this private
    // namespace drops exactly that size on its way out, so its send fails and the second succeeds.
    if (std::system("command -v nft >/dev/null") != 0) GTEST_SKIP() << "nft (package nftables) is not installed";
    ASSERT_EQ(std::system("nft add table inet artnet_test && "
                          "nft add chain inet artnet_test out '{ type filter hook output priority 0; }' && "
                          "nft add rule inet artnet_test out udp dport 6454 meta length 556 drop"),
              0);
    Listener in;
    ArtNet net;
    const std::vector<uint8_t> white(171 * 4, 255);
    EXPECT_FALSE(sendPixelStrip(net, kLoopback, 7, white.data(), 171, 1.0f));
    EXPECT_EQ(net.error, "Sending failed (check the IP address and network)");
    EXPECT_EQ(net.sent, 1);
    const std::vector<uint8_t> d = in.next();
    ASSERT_EQ(d.size(), 22u);
    EXPECT_EQ(d[14], 8);
    EXPECT_EQ(d[18], 255);
    ASSERT_EQ(std::system("nft delete table inet artnet_test"), 0);
    // Without the rule both go out and the message is gone.
    EXPECT_TRUE(sendPixelStrip(net, kLoopback, 7, white.data(), 171, 0.5f));
    EXPECT_TRUE(net.error.empty());
    const std::vector<uint8_t> first = in.next();
    ASSERT_EQ(first.size(), 18u + 510);
    EXPECT_EQ(first[14], 7);
    EXPECT_EQ(first[18 + 509], 127);
    EXPECT_EQ(in.next().size(), 22u);
}

TEST_F(ArtNetLoopback, ListensToOneUniverse) {
    ArtNet net;
    ASSERT_TRUE(net.startIn(2)) << net.error;
    EXPECT_TRUE(net.listening());
    DmxChannels ch;
    sendRaw(dmxPacket(3, {9, 9, 9, 9}));  // another universe: ignored
    std::vector<uint8_t> poll = dmxPacket(2, {9, 9});
    poll[9] = 0x20;  // an ArtPoll-like opcode: ignored
    sendRaw(poll);
    sendRaw(dmxPacket(2, {10, 20, 30, 40, 50, 60}));
    ASSERT_TRUE(within2s([&] { return net.received >= 1; }));
    EXPECT_EQ(net.received, 1);
    ASSERT_TRUE(net.latest(ch));
    EXPECT_EQ(ch[0], 10);
    EXPECT_EQ(ch[5], 60);
    EXPECT_FALSE(net.latest(ch));  // taken once
    // A shorter packet changes only its own channels.
    sendRaw(dmxPacket(2, {1, 2}));
    ASSERT_TRUE(within2s([&] { return net.received >= 2; }));
    DmxChannels seen;
    net.peek(seen);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen[2], 30);
    EXPECT_TRUE(net.latest(ch));  // peeking leaves the packet for the step
    net.stopIn();
    EXPECT_FALSE(net.listening());
    // The port is free again for the next listener.
    ASSERT_TRUE(net.startIn(2)) << net.error;
}

// The network going away under Art-Net and OSC sending (the address they send to leaves the
// private namespace, as when a cable is pulled and the interface loses its address): one sentence
// each, quiet failures after it, and sending resumes with a sentence once it is back. A wrong
// address is no news of the network's.
TEST_F(ArtNetLoopback, NetworkDownIsToldOnceAndSendingResumes) {
    if (std::system("command -v ip >/dev/null") != 0) GTEST_SKIP() << "ip (package iproute2) is not installed";
    const char* kAway = "10.77.0.1";  // reachable only while the loopback carries it
    auto address = [&](const char* verb) {
        return std::system((std::string("ip addr ") + verb + " " + kAway + "/32 dev lo").c_str()) == 0;
    };
    ASSERT_TRUE(address("add"));
    ArtNet net;
    Osc osc;
    SendWatch artNetWatch, oscWatch;
    const uint8_t rgb[3] = {1, 2, 3};
    const std::vector<uint8_t> packet = {'/', 'x', 0, 0, ',', 0, 0, 0};
    // One round of both; the sentences it gives, "|"-joined.
    auto round = [&] {
        net.send(kAway, 0, rgb, 3);
        osc.send(kAway, 9000, packet);
        return sendNews(artNetWatch, "Art-Net", net.error) + "|" + sendNews(oscWatch, "OSC", osc.sendError);
    };
    EXPECT_EQ(round(), "|");
    ASSERT_TRUE(address("del"));
    EXPECT_EQ(round(),
              "Art-Net sending failed: Sending failed (check the IP address and network). It is tried again until "
              "the network is back|OSC sending failed: Sending failed (check the IP address and network). It is "
              "tried again until the network is back");
    EXPECT_EQ(round(), "|");
    EXPECT_EQ(round(), "|");
    ASSERT_TRUE(address("add"));
    EXPECT_EQ(round(), "Art-Net sending works again|OSC sending works again");
    EXPECT_EQ(round(), "|");
    EXPECT_FALSE(net.send("127.0.0", 0, rgb, 3));
    EXPECT_EQ(sendNews(artNetWatch, "Art-Net", net.error), "");
    address("del");
}

TEST_F(ArtNetLoopback, TakenPortIsReported) {
    Listener other;  // binds without address reuse
    ASSERT_TRUE(other.bound);
    ArtNet net;
    EXPECT_FALSE(net.startIn(0));
    EXPECT_EQ(net.error, "Port 6454 is in use by another program");
    EXPECT_FALSE(net.listening());
}

// The per-frame step on a real context: listening follows the setting, a console drives the
// deck, and the pixel strip goes out scaled by the master.
struct ArtNetStep : ArtNetLoopback {
    std::unique_ptr<App> app;
    void SetUp() override {
        ArtNetLoopback::SetUp();
        if (IsSkipped()) return;
        ZUL_REQUIRE_GL();
        app = std::make_unique<App>();
        std::string err;
        ASSERT_TRUE(app->engine.init(&err)) << err;
        Composition& c = app->engine.comp;
        c.width = 64;
        c.height = 36;
        c.columns = 2;
        c.layers.resize(1);
        app->engine.ensureGrid();
        app->engine.setGenerator(c.layers[0].clips[0], 0);  // Solid
        c.layers[0].clips[0].colorA = {1, 1, 1};
        c.layers[0].active = 0;
    }
    void TearDown() override {
        if (app) app->engine.shutdown();
    }
    void frame() {
        app->engine.update(1.0 / 60);
        app->engine.render();
        artNetStep(*app);
    }
};

TEST_F(ArtNetStep, ConsoleDrivesMasterAndCrossfaderWhileListening) {
    Engine& e = app->engine;
    e.comp.artnet.inOn = true;
    e.comp.artnet.inUniverse = 1;
    e.comp.artnet.inStart = 10;
    frame();
    ASSERT_TRUE(app->artNet.listening()) << app->artNet.error;
    std::vector<uint8_t> data(20, 0);
    data[9] = 51;    // channel 10: master
    data[10] = 204;  // crossfader
    sendRaw(dmxPacket(1, data));
    ASSERT_TRUE(within2s([&] {
        frame();
        return e.comp.crossfade > 0.79f;
    }));
    EXPECT_FLOAT_EQ(e.comp.master.v, 0.2f);
    EXPECT_FLOAT_EQ(e.comp.crossfade, 0.8f);

    e.comp.artnet.inUniverse = 4;  // a show with another universe: the step follows it
    frame();
    EXPECT_EQ(app->artNet.listenUniverse(), 4);
    e.strobe = 4;
    e.consoleTint.on = true;
    e.comp.artnet.inOn = false;
    frame();
    EXPECT_FALSE(app->artNet.listening());
    EXPECT_FLOAT_EQ(e.strobe, 0);
    EXPECT_FALSE(e.consoleTint.on);
}

TEST_F(ArtNetStep, WhiteAtHalfMasterSends127AndBlackoutSendsZero) {
    Listener in;
    ASSERT_TRUE(in.bound);
    Engine& e = app->engine;
    ArtNetSettings& s = e.comp.artnet;
    s.outOn = true;
    s.outIp = kLoopback;
    s.outUniverse = 3;
    s.pixels = 8;
    e.comp.master.v = 0.5f;
    // Every 0.025 s of engine time at most: at 1/60 s a frame, every second frame.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(app->artNet.sent, 2);
    for (int k = 0; k < 2; ++k) {
        const std::vector<uint8_t> d = in.next();
        ASSERT_EQ(d.size(), 18u + 24);
        EXPECT_EQ(d[14], 3);
        for (int i = 0; i < 24; ++i) ASSERT_EQ(d[18 + i], 127) << "channel " << i;
    }
    e.comp.blackout = true;
    frame();
    EXPECT_EQ(app->artNet.sent, 3);
    const std::vector<uint8_t> d = in.next();
    ASSERT_EQ(d.size(), 18u + 24);
    for (int i = 0; i < 24; ++i) ASSERT_EQ(d[18 + i], 0) << "channel " << i;
}

// A controller at another address of this machine, on the Art-Net port as controllers are. Its
// more specific address wins the replies sent to it over the program's own socket on every address.
struct Controller {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool bound = false;
    explicit Controller(const char* ip) {
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(kArtNetPort);
        inet_pton(AF_INET, ip, &a.sin_addr);
        bound = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    }
    ~Controller() { close(fd); }
    void poll() {
        const uint8_t poll[14] = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x20, 0, 14, 0, 0};
        const sockaddr_in to = loopbackPort();
        sendto(fd, poll, sizeof poll, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    // The replies that come within `seconds`, or the first `enough` of them.
    std::vector<std::vector<uint8_t>> replies(double seconds, size_t enough = 100) {
        std::vector<std::vector<uint8_t>> out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && out.size() < enough) {
            timeval t{0, 50000};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
            std::vector<uint8_t> d(2048);
            const ssize_t n = recv(fd, d.data(), d.size(), 0);
            if (n <= 0) continue;
            d.resize(n);
            if (d.size() >= 10 && d[8] == 0x00 && d[9] == 0x21) out.push_back(d);
        }
        return out;
    }
};

std::string textAt(const std::vector<uint8_t>& d, size_t at) { return reinterpret_cast<const char*>(&d[at]); }

TEST_F(ArtNetStep, PollsAreAnsweredWithTheUniversesTakenInAndSentOut) {
    ArtNetSettings& s = app->engine.comp.artnet;
    s.inOn = true;
    s.inUniverse = 0x123;
    s.outOn = true;
    s.outIp = kLoopback;
    s.outUniverse = 0x1FE;
    s.pixels = 680;  // four universes: 0x1FE to 0x201
    frame();
    ASSERT_TRUE(app->artNet.listening()) << app->artNet.error;
    Controller console("127.0.0.2");
    ASSERT_TRUE(console.bound);
    console.poll();
    const auto replies = console.replies(2.0, 3);
    // One reply per Net and Sub-Net: what we take in (0x12, 3), what we send (0x1F: E, F; 0x20: 0, 1).
    ASSERT_EQ(replies.size(), 3u);
    struct Want {
        int net, sub, ports, type, swIn0, swOut0;
    };
    const Want want[3] = {{1, 2, 1, 0x80, 0, 3}, {1, 0xF, 2, 0x40, 0xE, 0}, {2, 0, 2, 0x40, 0, 0}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const std::vector<uint8_t>& d = replies[r];
        ASSERT_EQ(d.size(), 239u);
        EXPECT_EQ(textAt(d, 0), "Art-Net");
        EXPECT_EQ(d[10], 127);  // our address as the controller reaches it
        EXPECT_EQ((d[14] | d[15] << 8), kArtNetPort);
        EXPECT_EQ(textAt(d, 26), "Mervok");
        EXPECT_EQ(textAt(d, 44), "Mervok Visual Engine");
        EXPECT_EQ(d[18], want[r].net);
        EXPECT_EQ(d[19], want[r].sub);
        EXPECT_EQ(d[173], want[r].ports);
        EXPECT_EQ(d[174], want[r].type);
        EXPECT_EQ(d[186], want[r].swIn0);
        EXPECT_EQ(d[190], want[r].swOut0);
        EXPECT_EQ(d[200], 0x02);  // a media server
        EXPECT_TRUE(std::equal(&d[207], &d[211], &d[10]));  // bound to the address above
        EXPECT_EQ(d[211], r + 1);
        EXPECT_EQ(d[212] & 0x08, 0x08);  // 15-bit Port-Addresses
    }
    EXPECT_EQ(replies[1][187], 0xF);
    EXPECT_EQ(replies[2][187], 0x1);

    // Polled again at once: the same controller waits, another is answered.
    console.poll();
    Controller other("127.0.0.3");
    ASSERT_TRUE(other.bound);
    other.poll();
    EXPECT_EQ(other.replies(2.0, 3).size(), 3u);
    EXPECT_TRUE(console.replies(0.3).empty());
}

// The program's --render runs the Art-Net step on its fixed clock.
TEST_F(ArtNetLoopback, RenderSendsThePixelStrip) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::string show = dir.write("white.zul.json", R"({
 "app": "Mervok Visual Engine", "version": 2, "width": 256, "height": 144, "columns": 1,
 "master": {"v": 0.5},
 "layers": [{"name": "White", "active": 0,
             "clips": [{"kind": "generator", "generator": "Solid", "colorA": [1.0, 1.0, 1.0]}]}],
 "artnet": {"outOn": true, "outIp": "127.0.0.1", "outUniverse": 0, "pixels": 32}
})");
    Listener in;
    ASSERT_TRUE(in.bound);
    std::string err;
    ASSERT_EQ(test::runProgram({"--render", show, dir.str() + "out.png", "--time", "1"}, {}, 120, &err), 0) << err;
    int packets = 0;
    for (std::vector<uint8_t> d = in.next(0.2); !d.empty(); d = in.next(0.2), ++packets) {
        ASSERT_EQ(d.size(), 18u + 96);
        EXPECT_EQ(d[12], packets + 1);
        EXPECT_EQ(d[14] | d[15], 0);
        EXPECT_EQ(lengthOf(d), 96);
        for (int i = 0; i < 96; ++i) ASSERT_EQ(d[18 + i], 127) << "packet " << packets << " channel " << i;
    }
    // 60 frames of 1/60 s: a strip every second frame.
    EXPECT_EQ(packets, 30);
}

}  // namespace
}  // namespace zul
