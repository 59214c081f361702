// control/osc_dispatch.cpp: see osc_dispatch.h. Paths are checked element by element here, more
// strictly than MIDI links (a trailing element or a missing one names nothing), then handed to
// the MIDI links' applyValue and applyKey.
#include "control/osc_dispatch.h"

#include <algorithm>
#include <cmath>

#include "control/midi_bindings.h"
#include "root/app.h"
#include "engine/effects.h"

namespace zul {

namespace {

using Elements = std::vector<std::string>;

constexpr float kBpmLow = 60, kBpmHigh = 180;  // the tempo range a linked controller sweeps

bool isLayer(const App& app, int l) { return l >= 0 && l < static_cast<int>(app.engine.comp.layers.size()); }

// Sets the range of the parameter a "param/..." path names; false unless the path is exactly one
// the editor links (findParam also accepts trailing elements).
bool paramRange(App& app, const Elements& e, float* lo, float* hi) {
    if (!findParam(app, e)) return false;
    *lo = 0;
    *hi = 1;
    const bool comp = e[1] == "comp", clip = !comp && e[3] == "C";
    const size_t nameAt = comp ? 2 : clip ? 5 : 3;  // where "fx" or the parameter's name stands
    if (e[nameAt] != "fx") {
        if (e[nameAt] == "playSpeed") *hi = 4;
        return e.size() == nameAt + 1;
    }
    const size_t slotAt = nameAt + 1;
    if (e[slotAt + 1] == "mix") return e.size() == slotAt + 2;
    if (e[slotAt + 1] != "p" || e.size() != slotAt + 3) return false;
    Composition& c = app.engine.comp;
    const std::vector<FxSlot>& chain =
        comp ? c.effects
             : clip ? c.layers[targetIndex(e, 2)].clips[targetIndex(e, 4)].effects : c.layers[targetIndex(e, 2)].effects;
    const FxSlot& slot = chain[targetIndex(e, slotAt)];
    const std::vector<FxDef>& lib = fxLibrary();
    const int k = targetIndex(e, slotAt + 2);
    if (slot.effect >= 0 && slot.effect < static_cast<int>(lib.size()) && k < static_cast<int>(lib[slot.effect].params.size())) {
        *lo = lib[slot.effect].params[k].min;
        *hi = lib[slot.effect].params[k].max;
    }
    return true;
}

// The range of a value target, or false when the target is not a value or names nothing.
bool valueRange(App& app, const std::string& target, const Elements& e, float* lo, float* hi) {
    if (target == "bpm") {
        *lo = kBpmLow;
        *hi = kBpmHigh;
        return true;
    }
    if (target == "xfade" || target == "master" || target == "videoVolume") {
        *lo = 0;
        *hi = 1;
        return true;
    }
    return e[0] == "param" && paramRange(app, e, lo, hi);
}

// True when a key target names something of this show, with exactly its elements.
bool keyExists(const App& app, const Elements& e) {
    const std::string& kind = e[0];
    if (kind == "tap" || kind == "resync" || kind == "blackout") return e.size() == 1;
    if (kind == "col") return e.size() == 2 && targetIndex(e, 1) >= 0 && targetIndex(e, 1) < app.engine.comp.columns;
    if (kind == "stop" || kind == "bypass" || kind == "solo") return e.size() == 2 && isLayer(app, targetIndex(e, 1));
    if (e.size() != 3) return false;
    const int a = targetIndex(e, 1), b = targetIndex(e, 2);
    if (kind == "clip")
        return isLayer(app, a) && b >= 0 && b < static_cast<int>(app.engine.comp.layers[a].clips.size());
    if (kind == "slice") {
        const auto& screens = app.outputs.screens;
        return a >= 0 && a < static_cast<int>(screens.size()) && b >= 0 &&
               b < static_cast<int>(screens[a].slices.size());
    }
    return false;
}

bool isNumber(char type) { return type == 'f' || type == 'i' || type == 'h' || type == 'd'; }

}  // namespace

bool applyOscMessage(App& app, const OscMessage& m) {
    const std::string prefix = kOscPrefix;
    if (m.address.size() <= prefix.size() || m.address.compare(0, prefix.size(), prefix) != 0) return false;
    if (m.types.size() != 1 || !isNumber(m.types[0]) || !std::isfinite(m.value)) return false;
    MidiBinding b;
    b.target = m.address.substr(prefix.size());
    const Elements e = targetElements(b.target);
    const float x = static_cast<float>(std::clamp(m.value, 0.0, 1.0));
    if (valueRange(app, b.target, e, &b.min, &b.max)) {
        applyValue(app, b, x);
        return true;
    }
    if (!keyExists(app, e)) return false;
    const bool down = x >= 0.5f;
    if (e[0] == "slice") {
        app.outputs.screens[targetIndex(e, 1)].slices[targetIndex(e, 2)].on = down;
        return true;
    }
    const bool follows = e[0] == "blackout" || e[0] == "bypass" || e[0] == "solo";
    b.mode = follows ? 1 : 0;  // 1 holds (follows the key), 0 acts on the press
    applyKey(app, b, down, 1);
    return true;
}

}  // namespace zul
