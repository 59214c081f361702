// control/midi.cpp: see midi.h. The driver's callback (on its own thread) only decodes and queues;
// the ALSA sequencer is tried first, then JACK, and a machine with neither simply has no devices.
#include "control/midi.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cctype>
#include <iostream>
#include <mutex>

#include "core/log.h"

namespace zul {

static const char* const kClientName = "Mervok Visual Engine";
static const char* const kOpenFailed = "Could not open the MIDI device (another program may be using it)";

bool decodeShort(const uint8_t* bytes, size_t size, MidiMsg* out) {
    if (!bytes || size == 0 || bytes[0] < 0x80 || bytes[0] > 0xEF) return false;
    out->status = bytes[0];
    out->data1 = size > 1 ? bytes[1] & 0x7F : 0;
    out->data2 = size > 2 ? bytes[2] & 0x7F : 0;
    return true;
}

std::string midiPortName(const std::string& driverName) {
    const size_t space = driverName.find_last_of(' ');
    if (space == std::string::npos || space == 0) return driverName;
    const std::string tail = driverName.substr(space + 1);
    const size_t colon = tail.find(':');
    auto digits = [](const std::string& s) {
        if (s.empty()) return false;
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    if (colon == std::string::npos || !digits(tail.substr(0, colon)) || !digits(tail.substr(colon + 1)))
        return driverName;
    return driverName.substr(0, space);
}

struct Midi::Impl {
    struct Port {
        std::unique_ptr<RtMidiIn> in;
        std::string name;
    };

    std::mutex lock;  // guards queue
    std::vector<MidiMsg> queue;

    // Main thread only.
    bool backendTried = false;
    RtMidi::Api api = RtMidi::UNSPECIFIED;
    std::unique_ptr<RtMidiIn> lister;  // lists the ports; never opens one
    std::map<int, Port> open;

    // Driver errors are reported through open()'s result; nothing is printed or thrown.
    static void quiet(RtMidiError::Type, const std::string&, void*) {}
    // Without a JACK server every device scan would otherwise print that it could not connect.
    static void quietJack(const char*) {}
    // The ALSA library prints its own failures ("open /dev/snd/seq failed") unless given a handler.
    static void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

    static void onMessage(double, std::vector<unsigned char>* message, void* user) {
        MidiMsg msg;
        if (message && decodeShort(message->data(), message->size(), &msg)) static_cast<Impl*>(user)->push(msg);
    }

    void push(const MidiMsg& msg) {
        std::lock_guard<std::mutex> hold(lock);
        if (queue.size() < kQueueLimit) queue.push_back(msg);
    }

    static std::unique_ptr<RtMidiIn> makeInput(RtMidi::Api which) {
        // The driver reports a failure while it is being made on standard error, before an error
        // callback can be given to it; the failure itself comes back as an exception.
        struct MuteStandardError {
            std::streambuf* kept = std::cerr.rdbuf(nullptr);
            ~MuteStandardError() {
                std::cerr.rdbuf(kept);
                std::cerr.clear();
            }
        } mute;
        try {
            auto in = std::make_unique<RtMidiIn>(which, kClientName);
            in->setErrorCallback(&quiet, nullptr);
            return in;
        } catch (const RtMidiError&) {
            // The ALSA constructor throws when the machine has no sequencer.
            return nullptr;
        }
    }

    // Picks the back end once: the ALSA sequencer, else JACK (whose server may start later).
    bool backend() {
        if (!backendTried) {
            backendTried = true;
            jack_set_error_function(&quietJack);
            jack_set_info_function(&quietJack);
            snd_lib_error_set_handler(&quietAlsa);
            for (RtMidi::Api which : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
                lister = makeInput(which);
                if (lister) {
                    api = which;
                    break;
                }
            }
            // Said once, in the log; the status bar already reads "No MIDI".
            if (!lister) logLine("MIDI is off: this machine has neither the ALSA sequencer nor a JACK server");
        }
        return lister != nullptr;
    }
};

Midi::Midi() : impl_(std::make_unique<Impl>()) {}

Midi::~Midi() { closeAll(); }

std::vector<std::string> Midi::devices() {
    std::vector<std::string> names;
    if (!impl_->backend()) return names;
    try {
        const unsigned count = impl_->lister->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            std::string name = midiPortName(impl_->lister->getPortName(i));
            names.push_back(name.empty() ? "MIDI device " + std::to_string(i + 1) : name);
        }
    } catch (const RtMidiError&) {
    }
    return names;
}

bool Midi::open(int index, std::string* error) {
    if (impl_->open.count(index)) return true;
    auto fail = [&] {
        if (error) *error = kOpenFailed;
        return false;
    };
    if (index < 0 || !impl_->backend()) return fail();
    try {
        if (static_cast<unsigned>(index) >= impl_->lister->getPortCount()) return fail();
        std::unique_ptr<RtMidiIn> in = Impl::makeInput(impl_->api);
        if (!in) return fail();
        const std::string driverName = in->getPortName(static_cast<unsigned>(index));
        if (driverName.empty()) return fail();
        in->ignoreTypes(true, true, true);
        in->setCallback(&Impl::onMessage, impl_.get());
        in->openPort(static_cast<unsigned>(index), "input");
        if (!in->isPortOpen()) return fail();
        impl_->open[index] = Impl::Port{std::move(in), midiPortName(driverName)};
        return true;
    } catch (const RtMidiError&) {
        return fail();
    }
}

void Midi::close(int index) {
    auto it = impl_->open.find(index);
    if (it == impl_->open.end()) return;
    try {
        // Closing joins the driver's input thread, so no callback runs after this.
        it->second.in->closePort();
        it->second.in->cancelCallback();
    } catch (const RtMidiError&) {
    }
    impl_->open.erase(it);
}

void Midi::closeAll() {
    while (!impl_->open.empty()) close(impl_->open.begin()->first);
}

std::map<int, std::string> Midi::opened() const {
    std::map<int, std::string> names;
    for (const auto& [index, port] : impl_->open) names[index] = port.name;
    return names;
}

void Midi::post(const MidiMsg& msg) { impl_->push(msg); }

std::vector<MidiMsg> Midi::take() {
    std::vector<MidiMsg> out;
    std::lock_guard<std::mutex> hold(impl_->lock);
    out.swap(impl_->queue);
    return out;
}

}  // namespace zul
