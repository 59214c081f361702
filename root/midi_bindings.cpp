// root/midi_bindings.cpp: see midi_bindings.h. Main thread. What a link's target does is the
// targets table's (root/targets.h).
#include "root/midi_bindings.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "root/app.h"
#include "root/targets.h"

namespace zul {

namespace {

constexpr double kScanSeconds = 3;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

MidiBinding linkFor(const MidiMsg& m) {
    MidiBinding b;
    b.cc = (m.status & 0xF0) == 0xB0;
    b.channel = m.status & 0x0F;
    b.number = m.data1;
    return b;
}

bool sameMessage(const MidiBinding& a, const MidiBinding& b) {
    return a.cc == b.cc && a.channel == b.channel && a.number == b.number;
}

// Opens and closes devices to match the show's list. A device whose place in the list changed
// (another one was unplugged) is closed and opened again under its new index.
void scanDevices(App& app) {
    app.midiPorts = app.midi.devices();
    const auto& ports = app.midiPorts;
    auto wanted = [&](const std::string& name) {
        return std::find(app.show.midiDevices.begin(), app.show.midiDevices.end(), name) != app.show.midiDevices.end();
    };
    for (const auto& [index, name] : app.midi.opened()) {
        if (index < static_cast<int>(ports.size()) && ports[index] == name) continue;
        app.midi.close(index);
        // Unplugged, rather than moved along the list: said once, and again when it returns.
        if (std::find(ports.begin(), ports.end(), name) == ports.end() && wanted(name) && app.midiLost.insert(name).second)
            app.say("MIDI device " + name + " was unplugged; its links work again when it is back");
    }
    const auto opened = app.midi.opened();
    for (int i = 0; i < static_cast<int>(ports.size()); ++i) {
        const bool want = wanted(ports[i]);
        const bool open = opened.count(i) > 0;
        // A failure is retried at the next scan.
        if (want && !open && app.midi.open(i) && app.midiLost.erase(ports[i]) > 0)
            app.say("MIDI device " + ports[i] + " is back");
        if (!want && open) app.midi.close(i);
    }
}

// Learn capture: the waiting control takes this message; links to that control or from this
// message are replaced.
void learn(App& app, const MidiBinding& message) {
    std::erase_if(app.show.bindings, [&](const MidiBinding& b) {
        return b.target == app.learnTarget || sameMessage(b, message);
    });
    MidiBinding b = message;
    b.target = app.learnTarget;
    b.label = app.learnLabel;
    const ControlTarget* kind = controlTarget(targetElements(app.learnTarget));
    b.mode = kind && kind->held ? 1 : 0;
    b.min = app.learnMin;
    b.max = app.learnMax;
    app.show.bindings.push_back(b);
    app.say(b.label + " now follows " + midiMessageName(b));
    app.learnTarget.clear();
}

void dispatch(App& app, const MidiMsg& m, const MidiBinding& message) {
    const bool down = (m.status & 0xF0) == 0x90 && m.data2 > 0;
    // A controller acts on key targets only when it crosses the middle, so a knob turned up
    // presses once and turned down releases once.
    bool crossed = false;
    if (message.cc) {
        const bool high = m.data2 > 63;
        bool& wasHigh = app.midiCcHigh[message.channel * 128 + message.number];
        crossed = high != wasHigh;
        wasHigh = high;
    }
    // A link may change the list (nothing here does today); walk a copy.
    const std::vector<MidiBinding> links = app.show.bindings;
    for (const MidiBinding& b : links) {
        if (!sameMessage(b, message)) continue;
        if (!message.cc) applyKey(app, b, down, m.data2 / 127.0f);
        else if (isValueTarget(b.target)) applyValue(app, b, m.data2 / 127.0f);
        else if (crossed) applyKey(app, b, m.data2 > 63, m.data2 > 63 ? 1.0f : 0.0f);
    }
}

void addKeyLink(App& app, MidiBinding b) {
    std::erase_if(app.show.bindings, [&](const MidiBinding& old) {
        return old.target == b.target || (!old.cc && old.number == b.number);
    });
    app.show.bindings.push_back(std::move(b));
}

}  // namespace

std::string midiMessageName(const MidiBinding& b) {
    static const char* const kNotes[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::string name = b.cc ? "CC " + std::to_string(b.number)
                            : std::string(kNotes[((b.number % 12) + 12) % 12]) + std::to_string(b.number / 12 - 1);
    if (b.channel != 0) name += " ch" + std::to_string(b.channel + 1);
    return name;
}

void midiTick(App& app, double dt) {
    const double now = app.engine.time;
    if (now - app.midiScanTime > kScanSeconds) {
        app.midiScanTime = now;
        scanDevices(app);
    }
    for (const MidiMsg& m : app.midi.take()) {
        const int type = m.status & 0xF0;
        if (type != 0x80 && type != 0x90 && type != 0xB0) continue;
        const MidiBinding message = linkFor(m);
        const bool down = type == 0x90 && m.data2 > 0;
        app.midiLastTime = now;
        app.midiLast = midiMessageName(message) +
                       (message.cc ? " = " + std::to_string(m.data2) : (down ? " down" : " up"));
        if (app.midiLearn && !app.learnTarget.empty() && (message.cc || down)) {
            learn(app, message);
            continue;
        }
        dispatch(app, m, message);
    }
    // Several flash links may share a shape: it decays once a frame.
    std::set<std::string> flashed;
    for (const MidiBinding& b : app.show.bindings)
        if (b.mode == 2 && app.midiValues.count(b.target)) flashed.insert(b.target);
    const float decay = static_cast<float>(std::exp(-3.5 * dt));
    for (const std::string& target : flashed) app.midiValues[target] *= decay;
}

void midiGates(App& app) {
    for (Screen& screen : app.outputs.screens)
        for (Slice& slice : screen.slices) slice.gate = 1;
    for (const MidiBinding& b : app.show.bindings) {
        if (b.mode == 0 || !startsWith(b.target, "slice/")) continue;
        const std::vector<std::string> e = targetElements(b.target);
        Slice* slice = targetSlice(app, e);
        if (!slice) continue;
        const auto it = app.midiValues.find(b.target);
        slice->gate = it == app.midiValues.end() ? 0 : it->second;
    }
}

int linkShapeKeys(App& app, int mode) {
    auto& screens = app.outputs.screens;
    if (screens.empty()) return 0;
    const int s = std::clamp(app.editScreen, 0, static_cast<int>(screens.size()) - 1);
    int k = 0;
    const auto& slices = screens[s].slices;
    for (int i = 0; i < static_cast<int>(slices.size()); ++i) {
        if (slices[i].mask) continue;
        MidiBinding b;
        b.target = "slice/" + std::to_string(s) + "/" + std::to_string(i);
        b.label = "Shape " + slices[i].name;
        b.number = 48 + k;
        b.mode = mode;
        addKeyLink(app, b);
        ++k;
    }
    app.say(std::to_string(k) + " shapes now play from the keys, starting at C3");
    return k;
}

void linkColumnKeys(App& app) {
    for (int i = 0; i < app.engine.comp.columns; ++i) {
        MidiBinding b;
        b.target = "col/" + std::to_string(i);
        b.label = "Column " + std::to_string(i + 1);
        b.number = 36 + i;
        addKeyLink(app, b);
    }
    app.say("Columns now fire from the keys, starting at C2");
}

}  // namespace zul
