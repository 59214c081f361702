// control/midi_bindings.cpp: see midi_bindings.h. Main thread. Targets are paths such as col/3,
// clip/0/2, slice/0/1 or param/L/0/C/2/speed; any element that does not parse or is out of range
// leaves the link inert.
#include "control/midi_bindings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "root/app.h"
#include "engine/tempo.h"

namespace zul {

namespace {

// Engine seconds between device scans in midiTick, so a newly plugged device opens within about
// this long.
constexpr double kScanSeconds = 3;

}  // namespace

// Splits at every '/' and keeps empty elements between slashes, but drops an empty last one:
// "a//b" gives {"a", "", "b"}, "col/3/" gives {"col", "3"}, and an empty text gives {""}. The
// result is never empty.
std::vector<std::string> targetElements(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t slash = text.find('/', start);
        if (slash == std::string::npos) {
            if (start < text.size() || out.empty()) out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
}

// The whole element must be digits: "12" gives 12, while "12x", "" or a missing element give -1;
// "-2" comes back as -2, and callers reject every value below 0.
int targetIndex(const std::vector<std::string>& e, size_t index) {
    if (index >= e.size()) return -1;
    const std::string& s = e[index];
    int value = -1;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (err != std::errc() || end != s.data() + s.size() || s.empty()) return -1;
    return value;
}

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A controller moves these continuously through applyValue; any other target is a key, so a
// controller reaches it only as a press or release.
bool isValueTarget(const std::string& t) {
    return startsWith(t, "param/") || t == "bpm" || t == "xfade" || t == "master" || t == "videoVolume";
}

Layer* layerAt(App& app, int l) {
    auto& layers = app.engine.comp.layers;
    return l >= 0 && l < static_cast<int>(layers.size()) ? &layers[l] : nullptr;
}

Slice* sliceAt(App& app, int s, int k) {
    auto& screens = app.outputs.screens;
    if (s < 0 || s >= static_cast<int>(screens.size())) return nullptr;
    auto& slices = screens[s].slices;
    return k >= 0 && k < static_cast<int>(slices.size()) ? &slices[k] : nullptr;
}

// Effect slot forms: ".../fx/i/mix" or ".../fx/i/p/k"; `at` is the index of i.
float* fxParam(std::vector<FxSlot>& effects, const std::vector<std::string>& e, size_t at) {
    const int i = targetIndex(e, at);
    if (i < 0 || i >= static_cast<int>(effects.size())) return nullptr;
    FxSlot& slot = effects[i];
    // Element at+1 is compared only with "mix"; otherwise element at+2 is read as the parameter
    // index, so "fx/0/p/1" gives slot 0's parameter 1.
    if (at + 1 < e.size() && e[at + 1] == "mix") return &slot.mix.v;
    const int k = targetIndex(e, at + 2);
    return k >= 0 && k < static_cast<int>(slot.params.size()) ? &slot.params[k].v : nullptr;
}

// Clip paths are param/L/l/C/c/name, so the name stands at element 5 and an effect slot index at
// element 6.
float* clipParam(Clip& clip, const std::vector<std::string>& e) {
    if (e.size() < 6) return nullptr;
    const std::string& name = e[5];
    if (name == "speed") return &clip.speed.v;
    if (name == "scale") return &clip.scale.v;
    if (name == "react") return &clip.react.v;
    if (name == "playSpeed") return &clip.playSpeed.v;
    if (name == "volume") return &clip.volume.v;
    if (name == "fx") return fxParam(clip.effects, e, 6);
    return nullptr;
}

// Hold links follow the key; other links toggle on a press.
void setOrToggle(bool& flag, bool hold, bool down) {
    if (hold) flag = down;
    else if (down) flag = !flag;
}

// Note on and note off both give a note link (cc false), so a key's release matches the same link
// as its press; status 0x91 with data1 60 gives note 60 on channel 1.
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
    // Closes each opened index whose name moved: with A at 0 and B at 1 open and A unplugged, the
    // list becomes [B], so both indices close and B reopens at 0 in the loop below.
    for (const auto& [index, name] : app.midi.opened())
        if (index >= static_cast<int>(ports.size()) || ports[index] != name) app.midi.close(index);
    const auto opened = app.midi.opened();
    for (int i = 0; i < static_cast<int>(ports.size()); ++i) {
        const bool wanted = std::find(app.show.midiDevices.begin(), app.show.midiDevices.end(), ports[i]) != app.show.midiDevices.end();
        const bool open = opened.count(i) > 0;
        if (wanted && !open) app.midi.open(i);  // a failure is retried at the next scan
        if (!wanted && open) app.midi.close(i);
    }
}

// Learn capture: the waiting control takes this message; links to that control or from this
// message are replaced.
void learn(App& app, const MidiBinding& message) {
    // Removing first keeps one link per control and one per message, so learning a control again
    // replaces its old message.
    std::erase_if(app.show.bindings, [&](const MidiBinding& b) {
        return b.target == app.learnTarget || sameMessage(b, message);
    });
    MidiBinding b = message;
    b.target = app.learnTarget;
    b.label = app.learnLabel;
    b.mode = startsWith(app.learnTarget, "slice/") ? 1 : 0;
    b.min = app.learnMin;
    b.max = app.learnMax;
    app.show.bindings.push_back(b);
    app.say(b.label + " now follows " + midiMessageName(b));
    app.learnTarget.clear();
}

void dispatch(App& app, const MidiMsg& m, const MidiBinding& message) {
    // Only a note on with velocity above 0 is a press; a note off, or a note on with velocity 0,
    // is a release.
    const bool down = (m.status & 0xF0) == 0x90 && m.data2 > 0;
    // A controller acts on key targets only when it crosses the middle, so a knob turned up
    // presses once and turned down releases once.
    bool crossed = false;
    if (message.cc) {
        const bool high = m.data2 > 63;
        // Kept per channel and controller across frames; 64 or more counts as high, so moving from
        // 60 to 70 crosses once.
        bool& wasHigh = app.midiCcHigh[message.channel * 128 + message.number];
        crossed = high != wasHigh;
        wasHigh = high;
    }
    // A link may change the list (nothing here does today); walk a copy.
    const std::vector<MidiBinding> links = app.show.bindings;
    for (const MidiBinding& b : links) {
        if (!sameMessage(b, message)) continue;
        // Notes pass velocity data2/127 (127 gives 1.0); a controller sets a value target with x =
        // data2/127 and reaches a key target only on a crossing.
        if (!message.cc) applyKey(app, b, down, m.data2 / 127.0f);
        else if (isValueTarget(b.target)) applyValue(app, b, m.data2 / 127.0f);
        else if (crossed) applyKey(app, b, m.data2 > 63, m.data2 > 63 ? 1.0f : 0.0f);
    }
}

void addKeyLink(App& app, MidiBinding b) {
    // Drops any link to the same target and any note link on the same number on any channel, so
    // each quick-link key drives one control.
    std::erase_if(app.show.bindings, [&](const MidiBinding& old) {
        return old.target == b.target || (!old.cc && old.number == b.number);
    });
    app.show.bindings.push_back(std::move(b));
}

}  // namespace

std::string midiMessageName(const MidiBinding& b) {
    static const char* const kNotes[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Note 60 gives "C4" (60 % 12 = 0, 60 / 12 - 1 = 4); the double modulo keeps the note index
    // within 0..11 for a negative number.
    std::string name = b.cc ? "CC " + std::to_string(b.number)
                            : std::string(kNotes[((b.number % 12) + 12) % 12]) + std::to_string(b.number / 12 - 1);
    if (b.channel != 0) name += " ch" + std::to_string(b.channel + 1);
    return name;
}

// For "param/L/0/C/2/speed": layer 0, clip 2, then clipParam reads the name at element 5; comp
// paths carry their name at element 2, layer paths at element 3.
float* findParam(App& app, const std::vector<std::string>& e) {
    if (e.size() < 3 || e[0] != "param") return nullptr;
    Composition& comp = app.engine.comp;
    if (e[1] == "comp") {
        if (e[2] == "master") return &comp.master.v;
        if (e[2] == "fx") return fxParam(comp.effects, e, 3);
        return nullptr;
    }
    if (e[1] != "L" || e.size() < 4) return nullptr;
    Layer* layer = layerAt(app, targetIndex(e, 2));
    if (!layer) return nullptr;
    if (e[3] == "opacity") return &layer->opacity.v;
    if (e[3] == "fx") return fxParam(layer->effects, e, 4);
    if (e[3] != "C") return nullptr;
    const int c = targetIndex(e, 4);
    if (c < 0 || c >= static_cast<int>(layer->clips.size())) return nullptr;
    return clipParam(layer->clips[c], e);
}

void applyValue(App& app, const MidiBinding& b, float x) {
    const float v = b.min + (b.max - b.min) * x;
    Composition& comp = app.engine.comp;
    // With min 60, max 180 and x 0.5 the value is 120; the tempo keeps tenths, so 120.34 becomes
    // 1203.4, rounds to 1203 and is stored as 120.3.
    if (b.target == "bpm") comp.bpm = std::round(v * 10) / 10;
    else if (b.target == "xfade") comp.crossfade = v;
    else if (b.target == "master") comp.master.v = v;
    else if (b.target == "videoVolume") comp.videoVolume = v;
    else if (startsWith(b.target, "param/")) {
        if (float* p = findParam(app, targetElements(b.target))) *p = v;
    }
}

void applyKey(App& app, const MidiBinding& b, bool down, float velocity) {
    const std::vector<std::string> e = targetElements(b.target);
    const std::string& kind = e[0];
    const bool hold = b.mode == 1;
    Engine& engine = app.engine;
    if (kind == "col") {
        const int c = targetIndex(e, 1);
        if (c < 0) return;
        // A press fires the column; a held link's release stops only layers whose active clip is
        // still c.
        if (down) engine.triggerColumn(c);
        else if (hold)
            for (int l = 0; l < static_cast<int>(engine.comp.layers.size()); ++l)
                if (engine.comp.layers[l].active == c) engine.stopLayer(l);
    } else if (kind == "clip") {
        const int l = targetIndex(e, 1), c = targetIndex(e, 2);
        Layer* layer = layerAt(app, l);
        if (!layer || c < 0) return;
        // A held link's release stops the layer only while it still plays this clip.
        if (down) engine.trigger(l, c);
        else if (hold && layer->active == c) engine.stopLayer(l);
    } else if (kind == "stop") {
        if (down && layerAt(app, targetIndex(e, 1))) engine.stopLayer(targetIndex(e, 1));
    } else if (kind == "tap") {
        if (down) tapTempo(engine);
    } else if (kind == "resync") {
        if (down) resyncToBar(engine.clock);
    } else if (kind == "blackout") {
        setOrToggle(engine.comp.blackout, hold, down);
    } else if (kind == "bypass" || kind == "solo") {
        if (Layer* layer = layerAt(app, targetIndex(e, 1))) setOrToggle(kind == "bypass" ? layer->bypass : layer->solo, hold, down);
    } else if (kind == "slice") {
        Slice* slice = sliceAt(app, targetIndex(e, 1), targetIndex(e, 2));
        if (!slice) return;
        // Mode 0 toggles the shape's on flag; modes 1 and 2 set the gate value that midiGates
        // reads.
        if (b.mode == 0) {
            if (down) slice->on = !slice->on;
        } else if (down) {
            // Velocity maps onto 0.35..1, so even a soft press shows the shape: velocity 0.5 gives
            // 0.675.
            app.midiValues[b.target] = 0.35f + 0.65f * velocity;
        } else if (hold) {
            app.midiValues[b.target] = 0;  // a flash decays by itself
        }
    } else if (down || hold) {
        // Any other kind acts as a value: a press sets it from the velocity, a held link's release
        // sets it to min.
        applyValue(app, b, down ? velocity : 0);
    }
}

void midiTick(App& app, double dt) {
    const double now = app.engine.time;
    // The interval is measured on the engine's time, not the wall clock.
    if (now - app.midiScanTime > kScanSeconds) {
        app.midiScanTime = now;
        scanDevices(app);
    }
    for (const MidiMsg& m : app.midi.take()) {
        const int type = m.status & 0xF0;
        // Only note off, note on and control change are used; other types are skipped before the
        // monitor line.
        if (type != 0x80 && type != 0x90 && type != 0xB0) continue;
        const MidiBinding message = linkFor(m);
        const bool down = type == 0x90 && m.data2 > 0;
        app.midiLastTime = now;
        app.midiLast = midiMessageName(message) +
                       (message.cc ? " = " + std::to_string(m.data2) : (down ? " down" : " up"));
        // Learning takes a controller move or a key press, never a release, so the release after a
        // learning press goes to dispatch and acts on the new link.
        if (app.midiLearn && !app.learnTarget.empty() && (message.cc || down)) {
            learn(app, message);
            continue;
        }
        dispatch(app, m, message);
    }
    // Several flash links may share a shape: it decays once a frame.
    std::set<std::string> flashed;
    // Only flash links (mode 2) with a value decay; the set holds each target once, so a shape on
    // two keys is not decayed twice.
    for (const MidiBinding& b : app.show.bindings)
        if (b.mode == 2 && app.midiValues.count(b.target)) flashed.insert(b.target);
    // At 60 frames a second the factor is about 0.943 a frame; after one second a flash is near
    // e^-3.5, roughly 0.03 of its start.
    const float decay = static_cast<float>(std::exp(-3.5 * dt));
    for (const std::string& target : flashed) app.midiValues[target] *= decay;
}

void midiGates(App& app) {
    for (Screen& screen : app.outputs.screens)
        for (Slice& slice : screen.slices) slice.gate = 1;
    for (const MidiBinding& b : app.show.bindings) {
        // Toggle links (mode 0) use the on flag instead, so only held and flash links gate; a
        // gated shape never pressed stays at 0.
        if (b.mode == 0 || !startsWith(b.target, "slice/")) continue;
        const std::vector<std::string> e = targetElements(b.target);
        Slice* slice = sliceAt(app, targetIndex(e, 1), targetIndex(e, 2));
        if (!slice) continue;
        const auto it = app.midiValues.find(b.target);
        slice->gate = it == app.midiValues.end() ? 0 : it->second;
    }
}

int linkShapeKeys(App& app, int mode) {
    auto& screens = app.outputs.screens;
    if (screens.empty()) return 0;
    // The edited screen index is clamped into the list, so an index past the end links the last
    // screen.
    const int s = std::clamp(app.editScreen, 0, static_cast<int>(screens.size()) - 1);
    int k = 0;
    const auto& slices = screens[s].slices;
    for (int i = 0; i < static_cast<int>(slices.size()); ++i) {
        // Masks take no note: slices [shape, mask, shape] give slice/s/0 note 48 and slice/s/2
        // note 49.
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
    // Column i gets note 36 + i, named C2 for i = 0, while its label counts from 1.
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
