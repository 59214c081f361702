// MIDI input: decoding what a driver hands over, port names, the bounded queue, a machine with no
// MIDI system, and real ports of a private JACK server (dummy sound driver) started by the test.
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <RtMidi.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "control/midi.h"
#include "root/midi_bindings.h"
#include "root/app.h"

namespace zul {
namespace {

TEST(MidiDecode, ReadsOnlyTheBytesAMessageHas) {
    const struct {
        std::vector<uint8_t> bytes;
        size_t size;  // how many of them the driver says it delivered
        bool kept;
        MidiMsg msg;
    } rows[] = {
        {{0x90, 60, 100}, 3, true, {0x90, 60, 100}},
        {{0x80, 60, 0}, 3, true, {0x80, 60, 0}},
        {{0x9F, 0xFF, 0xC0}, 3, true, {0x9F, 0x7F, 0x40}},  // data bytes masked to 7 bits
        {{0xC3, 5, 99}, 2, true, {0xC3, 5, 0}},            // program change: one data byte
        {{0xD0, 64, 99}, 2, true, {0xD0, 64, 0}},          // channel pressure
        {{0xB0, 7, 99}, 1, true, {0xB0, 0, 0}},            // cut short
        {{0xEF, 1, 2}, 3, true, {0xEF, 1, 2}},
        {{0xF8, 0, 0}, 1, false, {}},   // clock
        {{0xFE, 0, 0}, 1, false, {}},   // active sensing
        {{0xF0, 1, 0xF7}, 3, false, {}},  // system exclusive
        {{0x40, 1, 2}, 3, false, {}},   // stray data byte
        {{0x90, 1, 2}, 0, false, {}},
    };
    for (const auto& r : rows) {
        MidiMsg m{1, 1, 1};
        const bool kept = decodeShort(r.bytes.data(), r.size, &m);
        EXPECT_EQ(kept, r.kept) << std::hex << int(r.bytes[0]);
        if (!kept || !r.kept) continue;
        EXPECT_EQ(m.status, r.msg.status);
        EXPECT_EQ(m.data1, r.msg.data1);
        EXPECT_EQ(m.data2, r.msg.data2);
    }
    EXPECT_FALSE(decodeShort(nullptr, 3, nullptr));
}

TEST(MidiDecode, PortNamesLoseTheClientNumbers) {
    const struct {
        const char* driver;
        const char* shown;
    } rows[] = {{"Launch Pad:Launch Pad MIDI 1 24:0", "Launch Pad:Launch Pad MIDI 1"},
                {"Keys 49 128:12", "Keys 49"},
                {"Keys 49", "Keys 49"},
                {"system:midi_capture_1", "system:midi_capture_1"},
                {"Pad 24:", "Pad 24:"},
                {"Pad :0", "Pad :0"},
                {"Pad 2a:0", "Pad 2a:0"},
                {" 24:0", " 24:0"},
                {"", ""}};
    for (const auto& r : rows) EXPECT_EQ(midiPortName(r.driver), r.shown) << r.driver;
}

TEST(MidiQueue, PostTakeAndTheLimit) {
    Midi midi;
    EXPECT_TRUE(midi.take().empty());
    for (int i = 0; i < 5000; ++i) midi.post({0xB0, uint8_t(i % 128), uint8_t(i / 128)});
    const std::vector<MidiMsg> got = midi.take();
    ASSERT_EQ(got.size(), Midi::kQueueLimit) << "the newest messages are dropped";
    EXPECT_EQ(got[0].data1, 0);
    EXPECT_EQ(got[4095].data1, 4095 % 128);
    EXPECT_EQ(got[4095].data2, 4095 / 128);
    EXPECT_TRUE(midi.take().empty());

    // Several threads at once, as several devices would.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&midi] {
            for (int i = 0; i < 500; ++i) midi.post({0x90, 60, 1});
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(midi.take().size(), 2000u);
}

bool alsaSequencer() { return std::filesystem::exists("/dev/snd/seq"); }

// Points the process's JACK clients at a server name of its own for the test's duration.
struct JackName {
    explicit JackName(const std::string& name) { setenv("JACK_DEFAULT_SERVER", name.c_str(), 1); }
    ~JackName() { unsetenv("JACK_DEFAULT_SERVER"); }
};

TEST(MidiPorts, NoMidiSystemMeansNoDevicesAndNoFailure) {
    if (alsaSequencer()) GTEST_SKIP() << "this machine has an ALSA sequencer";
    JackName none("mervok-none-" + std::to_string(getpid()));
    Midi midi;
    EXPECT_TRUE(midi.devices().empty());
    std::string error;
    EXPECT_FALSE(midi.open(0, &error));
    EXPECT_EQ(error, "Could not open the MIDI device (another program may be using it)");
    EXPECT_TRUE(midi.opened().empty());
    midi.close(0);
    midi.closeAll();

    // The device scan of a frame copes too.
    App app;
    app.show.midiDevices = {"Keys"};
    midiTick(app, 0.016);
    EXPECT_TRUE(app.midiPorts.empty());
}

// A private JACK server with the dummy driver, ended with the test.
class JackServer {
public:
    JackServer() : name_("mervok-test-" + std::to_string(getpid())), env_(name_) {}
    ~JackServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // False with the reason when no server could be started here.
    bool start(std::string* why) {
        if (access("/usr/bin/jackd", X_OK) != 0) {
            *why = "jackd is not installed";
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            FILE* quiet = std::freopen("/dev/null", "w", stdout);
            quiet = std::freopen("/dev/null", "w", stderr);
            (void)quiet;
            execl("/usr/bin/jackd", "jackd", "-n", name_.c_str(), "-d", "dummy", "-r", "48000", "-p", "256",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100; ++i) {
            jack_status_t status;
            if (jack_client_t* probe = jack_client_open("probe", JackNoStartServer, &status)) {
                jack_client_close(probe);
                return true;
            }
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                *why = "the JACK server ended at once";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        *why = "the JACK server did not answer within 10 s";
        return false;
    }

private:
    std::string name_;
    JackName env_;
    pid_t pid_ = -1;
};

int indexOf(const std::vector<std::string>& names, const std::string& part) {
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        if (names[i].find(part) != std::string::npos) return i;
    return -1;
}

std::vector<MidiMsg> waitFor(Midi& midi, size_t count) {
    std::vector<MidiMsg> got;
    for (int i = 0; i < 300 && got.size() < count; ++i) {
        for (const MidiMsg& m : midi.take()) got.push_back(m);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
}

void send(RtMidiOut& out, std::vector<unsigned char> bytes) { out.sendMessage(&bytes); }

// The JACK client library is not built for ThreadSanitizer, and its process thread crashes under
// it (a write fault inside the library as the port opens), so a ThreadSanitizer build skips.
#ifdef MERVOK_SANITIZER_THREAD
constexpr bool kJackUnderThreadSanitizer = true;
#else
constexpr bool kJackUnderThreadSanitizer = false;
#endif

#define START_JACK_OR_SKIP(server)                                                                 \
    if (kJackUnderThreadSanitizer)                                                                 \
        GTEST_SKIP() << "the JACK client library crashes under ThreadSanitizer";                  \
    if (alsaSequencer()) GTEST_SKIP() << "this machine has an ALSA sequencer, which is used first"; \
    JackServer server;                                                                             \
    {                                                                                              \
        std::string why;                                                                           \
        if (!server.start(&why)) GTEST_SKIP() << why;                                              \
    }

TEST(MidiPorts, NotesAndControllersArriveFromAPort) {
    START_JACK_OR_SKIP(server);
    RtMidiOut pads(RtMidi::UNIX_JACK, "pads");
    pads.openVirtualPort("out");
    Midi midi;
    const std::vector<std::string> names = midi.devices();
    const int index = indexOf(names, "pads:out");
    ASSERT_GE(index, 0) << "the port is listed";
    std::string error;
    ASSERT_TRUE(midi.open(index, &error)) << error;
    EXPECT_TRUE(midi.open(index)) << "already open";
    EXPECT_EQ(midi.opened().at(index), names[index]);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    send(pads, {0x90, 60, 100});
    send(pads, {0xF8});
    send(pads, {0xB0, 7, 64});
    send(pads, {0xFE});
    const std::vector<MidiMsg> got = waitFor(midi, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(midi.take().empty()) << "clock and active sensing never reach the queue";
    EXPECT_EQ(got[0].status, 0x90);
    EXPECT_EQ(got[0].data1, 60);
    EXPECT_EQ(got[0].data2, 100);
    EXPECT_EQ(got[1].status, 0xB0);
    EXPECT_EQ(got[1].data1, 7);
    EXPECT_EQ(got[1].data2, 64);

    midi.close(index);
    EXPECT_TRUE(midi.opened().empty());
    send(pads, {0x90, 61, 100});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(midi.take().empty()) << "a closed device delivers nothing";
}

// When a device is unplugged, the ones after it move up the list: a wanted device is opened
// again under its new index rather than left to whatever now has its old one.
TEST(MidiPorts, AWantedDeviceFollowsItsNameWhenTheListShifts) {
    START_JACK_OR_SKIP(server);
    auto first = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "first");
    first->openVirtualPort("out");
    RtMidiOut second(RtMidi::UNIX_JACK, "second");
    second.openVirtualPort("out");

    App app;
    const std::vector<std::string> names = app.midi.devices();
    const int before = indexOf(names, "second:out");
    ASSERT_GE(before, 0);
    app.show.midiDevices = {names[before]};
    midiTick(app, 0);
    EXPECT_EQ(app.midi.opened(), (std::map<int, std::string>{{before, names[before]}}));

    first.reset();
    app.engine.time = 4;  // the next scan
    midiTick(app, 0);
    const int after = indexOf(app.midiPorts, "second:out");
    ASSERT_NE(after, before) << "the list shifted";
    EXPECT_EQ(app.midi.opened(), (std::map<int, std::string>{{after, names[before]}}));

    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    send(second, {0x90, 64, 90});
    for (int i = 0; i < 300 && app.midiLast.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        midiTick(app, 0);
    }
    EXPECT_EQ(app.midiLast, "E4 down");

    app.show.midiDevices.clear();  // an empty list closes everything at the next scan
    app.engine.time = 8;
    midiTick(app, 0);
    EXPECT_TRUE(app.midi.opened().empty());
}

}  // namespace
}  // namespace zul
