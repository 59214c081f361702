// root/targets.cpp: see targets.h. Any element that does not parse or is out of range leaves a
// MIDI link inert; OSC asks for exact paths first (valueRange, keyExists). Main thread.
#include "root/targets.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/effects.h"
#include "engine/tempo.h"
#include "root/app.h"

namespace zul {

// Whether a column fires this layer: a shape's own layer has no columns to choose from in Easy mode.
static bool firedByColumns(const App& app, const Layer& layer) { return !app.easy || layer.inComp; }

// Each layer index that passes firedByColumns is triggered at the same column; the column number
// goes to engine.trigger as given.
void fireColumn(App& app, int column) {
    const auto& layers = app.show.comp.layers;
    for (int l = 0; l < static_cast<int>(layers.size()); ++l)
        if (firedByColumns(app, layers[l])) app.engine.trigger(l, column);
}

// A layer stops only while its active clip is still this column, so a layer that another press has
// since moved to a different column keeps playing.
void releaseColumn(App& app, int column) {
    const auto& layers = app.show.comp.layers;
    for (int l = 0; l < static_cast<int>(layers.size()); ++l)
        if (firedByColumns(app, layers[l]) && layers[l].active == column) app.engine.stopLayer(l);
}

// Splits on every slash: "a//b" keeps the empty middle element, a trailing slash adds nothing
// ("col/3/" is {"col", "3"}), and an empty text gives one empty element, never an empty path.
TargetPath targetElements(const std::string& text) {
    TargetPath out;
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

// std::from_chars must consume the whole element: "3x", " 3", "+3", an empty element or a number
// too big for int give -1. A minus sign parses, so "-2" returns -2; callers reject any negative.
int targetIndex(const TargetPath& e, size_t index) {
    if (index >= e.size()) return -1;
    const std::string& s = e[index];
    int value = -1;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (err != std::errc() || end != s.data() + s.size() || s.empty()) return -1;
    return value;
}

namespace {

constexpr float kBpmLow = 60, kBpmHigh = 180;  // the tempo range a linked controller sweeps

// Null for any index outside the layers, including the -1 targetIndex returns for a bad element.
Layer* layerAt(App& app, int l) {
    auto& layers = app.show.comp.layers;
    return l >= 0 && l < static_cast<int>(layers.size()) ? &layers[l] : nullptr;
}

// Effect slot forms: ".../fx/i/mix" or ".../fx/i/p/k"; `at` is the index of i.
float* fxParam(std::vector<FxSlot>& effects, const TargetPath& e, size_t at) {
    const int i = targetIndex(e, at);
    if (i < 0 || i >= static_cast<int>(effects.size())) return nullptr;
    FxSlot& slot = effects[i];
    // Only "mix" is looked for after the slot; any other element there is taken as the p form,
    // with the parameter index two places after the slot. paramRange is what insists on the word
    // p.
    if (at + 1 < e.size() && e[at + 1] == "mix") return &slot.mix.v;
    const int k = targetIndex(e, at + 2);
    return k >= 0 && k < static_cast<int>(slot.params.size()) ? &slot.params[k].v : nullptr;
}

float* clipParam(Clip& clip, const TargetPath& e) {
    // The parameter name stands at element 5 of "param/L/l/C/c/name"; a clip's fx slot index is
    // then at element 6.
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

// Sets the range of the parameter a "param/..." path names; false unless the path is exactly one
// the editor links (findParam also accepts trailing elements).
bool paramRange(App& app, const TargetPath& e, float* lo, float* hi) {
    // findParam succeeding is what keeps the unguarded indexing below in bounds: it already
    // checked e[1], the layer, clip, slot and parameter indexes, and that each element read below
    // is present.
    if (!findParam(app, e)) return false;
    *lo = 0;
    *hi = 1;
    const bool comp = e[1] == "comp", clip = !comp && e[3] == "C";
    // Examples: "param/comp/master" has its name at 2, "param/L/1/opacity" at 3,
    // "param/L/0/C/2/speed" at 5.
    const size_t nameAt = comp ? 2 : clip ? 5 : 3;  // where "fx" or the parameter's name stands
    if (e[nameAt] != "fx") {
        if (e[nameAt] == "playSpeed") *hi = 4;
        // A plain parameter must end at its name, so "param/L/1/opacity/x", which findParam
        // accepts, is refused here.
        return e.size() == nameAt + 1;
    }
    const size_t slotAt = nameAt + 1;
    if (e[slotAt + 1] == "mix") return e.size() == slotAt + 2;
    // For "param/L/0/fx/1/p/2": nameAt 3, slotAt 4, e[5] is p and the path must have exactly 7
    // elements.
    if (e[slotAt + 1] != "p" || e.size() != slotAt + 3) return false;
    Composition& c = app.show.comp;
    const std::vector<FxSlot>& chain =
        comp ? c.effects
             : clip ? c.layers[targetIndex(e, 2)].clips[targetIndex(e, 4)].effects : c.layers[targetIndex(e, 2)].effects;
    const FxSlot& slot = chain[targetIndex(e, slotAt)];
    const std::vector<FxDef>& lib = fxLibrary();
    const int k = targetIndex(e, slotAt + 2);
    // The range comes from the effect's definition in fxLibrary; a slot whose effect is not in the
    // library, or an index past that effect's parameters, keeps 0..1.
    if (slot.effect >= 0 && slot.effect < static_cast<int>(lib.size()) && k < static_cast<int>(lib[slot.effect].params.size())) {
        *lo = lib[slot.effect].params[k].min;
        *hi = lib[slot.effect].params[k].max;
    }
    return true;
}

// Hold links follow the key; other links toggle on a press.
void setOrToggle(bool& flag, bool hold, bool down) {
    if (hold) flag = down;
    else if (down) flag = !flag;
}

bool hold(const MidiBinding& b) { return b.mode == 1; }

// --- Checks: the path names something of this show, exactly.
bool alone(App&, const TargetPath& e) { return e.size() == 1; }
bool aColumn(App& app, const TargetPath& e) {
    return e.size() == 2 && targetIndex(e, 1) >= 0 && targetIndex(e, 1) < app.show.comp.columns;
}
bool aLayer(App& app, const TargetPath& e) { return e.size() == 2 && layerAt(app, targetIndex(e, 1)); }
bool aClip(App& app, const TargetPath& e) {
    const Layer* layer = e.size() == 3 ? layerAt(app, targetIndex(e, 1)) : nullptr;
    const int c = targetIndex(e, 2);
    return layer && c >= 0 && c < static_cast<int>(layer->clips.size());
}
bool aSlice(App& app, const TargetPath& e) { return e.size() == 3 && targetSlice(app, e); }
bool aParam(App& app, const TargetPath& e) {
    float lo, hi;
    return paramRange(app, e, &lo, &hi);
}

// --- Values.
void setBpm(App& app, const TargetPath&, float v) { app.show.comp.bpm = std::round(v * 10) / 10; }
void setCrossfade(App& app, const TargetPath&, float v) { app.show.comp.crossfade = v; }
void setMaster(App& app, const TargetPath&, float v) { app.show.comp.master.v = v; }
void setVideoVolume(App& app, const TargetPath&, float v) { app.show.comp.videoVolume = v; }
// Lenient like findParam: trailing elements are ignored, and a path that resolves to nothing
// changes nothing.
void setParam(App& app, const TargetPath& e, float v) {
    if (float* p = findParam(app, e)) *p = v;
}

// --- Keys.
void pressColumn(App& app, const MidiBinding& b, const TargetPath& e, bool down, float) {
    const int c = targetIndex(e, 1);
    if (c < 0) return;
    // A press always fires; a release stops the column only for a held link, so toggle links
    // ignore the key going up.
    if (down) fireColumn(app, c);
    else if (hold(b)) releaseColumn(app, c);
}
void pressClip(App& app, const MidiBinding& b, const TargetPath& e, bool down, float) {
    const int l = targetIndex(e, 1), c = targetIndex(e, 2);
    Layer* layer = layerAt(app, l);
    if (!layer || c < 0) return;
    // Released, a held link stops the layer only while it still plays this clip, so a clip fired
    // later on that layer is not cut off.
    if (down) app.engine.trigger(l, c);
    else if (hold(b) && layer->active == c) app.engine.stopLayer(l);
}
void pressStop(App& app, const MidiBinding&, const TargetPath& e, bool down, float) {
    if (down && layerAt(app, targetIndex(e, 1))) app.engine.stopLayer(targetIndex(e, 1));
}
void pressTap(App& app, const MidiBinding&, const TargetPath&, bool down, float) {
    if (down) tapTempo(app.engine);
}
void pressResync(App& app, const MidiBinding&, const TargetPath&, bool down, float) {
    if (down) resyncToBar(app.engine.clock);
}
void pressBlackout(App& app, const MidiBinding& b, const TargetPath&, bool down, float) {
    setOrToggle(app.show.comp.blackout, hold(b), down);
}
void pressBypass(App& app, const MidiBinding& b, const TargetPath& e, bool down, float) {
    if (Layer* layer = layerAt(app, targetIndex(e, 1))) setOrToggle(layer->bypass, hold(b), down);
}
void pressSolo(App& app, const MidiBinding& b, const TargetPath& e, bool down, float) {
    if (Layer* layer = layerAt(app, targetIndex(e, 1))) setOrToggle(layer->solo, hold(b), down);
}
// A toggle link switches the shape; held and flash links gate it by the key's velocity.
void pressSlice(App& app, const MidiBinding& b, const TargetPath& e, bool down, float velocity) {
    Slice* slice = targetSlice(app, e);
    if (!slice) return;
    if (b.mode == 0) {
        if (down) slice->on = !slice->on;
    } else if (down) {
        // Keyed by the link's target text: velocity 0 gives 0.35, 0.5 gives 0.675 and 1 gives 1.
        app.midiValues[b.target] = 0.35f + 0.65f * velocity;
    } else if (hold(b)) {
        app.midiValues[b.target] = 0;  // a flash decays by itself
    }
}

}  // namespace

// Built once on the first call and returned by reference; controlTarget returns the first entry
// whose head matches, so heads must stay distinct.
const std::vector<ControlTarget>& controlTargets() {
    //                                        head, indexes, value, follows, held, lo, hi, exists, set, press
    static const std::vector<ControlTarget> kTargets{
        {"bpm", 0, true, false, false, kBpmLow, kBpmHigh, alone, setBpm, nullptr},
        {"xfade", 0, true, false, false, 0, 1, alone, setCrossfade, nullptr},
        {"master", 0, true, false, false, 0, 1, alone, setMaster, nullptr},
        {"videoVolume", 0, true, false, false, 0, 1, alone, setVideoVolume, nullptr},
        {"param", -1, true, false, false, 0, 1, aParam, setParam, nullptr},
        {"col", 1, false, false, false, 0, 1, aColumn, nullptr, pressColumn},
        {"clip", 2, false, false, false, 0, 1, aClip, nullptr, pressClip},
        {"stop", 1, false, false, false, 0, 1, aLayer, nullptr, pressStop},
        {"tap", 0, false, false, false, 0, 1, alone, nullptr, pressTap},
        {"resync", 0, false, false, false, 0, 1, alone, nullptr, pressResync},
        {"blackout", 0, false, true, false, 0, 1, alone, nullptr, pressBlackout},
        {"bypass", 1, false, true, false, 0, 1, aLayer, nullptr, pressBypass},
        {"solo", 1, false, true, false, 0, 1, aLayer, nullptr, pressSolo},
        {"slice", 2, false, true, true, 0, 1, aSlice, nullptr, pressSlice},
    };
    return kTargets;
}

// An exact, case-sensitive compare with the first element, so "column" or "Col" find nothing.
const ControlTarget* controlTarget(const TargetPath& e) {
    if (e.empty()) return nullptr;
    for (const ControlTarget& t : controlTargets())
        if (e[0] == t.head) return &t;
    return nullptr;
}

// "param/L/0/opacity" and "bpm" are values; "param" alone, "bpm/1" and keys such as "col/3" are
// not. Whether the named thing exists is not checked.
bool isValueTarget(const std::string& target) {
    const TargetPath e = targetElements(target);
    const ControlTarget* t = controlTarget(e);
    // A parameter is a path below "param"; the other values stand alone.
    return t && t->value && (t->indexes < 0 ? e.size() > 1 : e.size() == 1);
}

// Elements past the ones read are ignored, so "param/comp/master/x" still resolves to the master.
float* findParam(App& app, const TargetPath& e) {
    if (e.size() < 3 || e[0] != "param") return nullptr;
    Composition& comp = app.show.comp;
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

// Reads only elements 1 and 2; neither the head nor the path's length is checked here.
Slice* targetSlice(App& app, const TargetPath& e) {
    auto& screens = app.show.screens;
    const int s = targetIndex(e, 1), k = targetIndex(e, 2);
    if (s < 0 || s >= static_cast<int>(screens.size())) return nullptr;
    auto& slices = screens[s].slices;
    return k >= 0 && k < static_cast<int>(slices.size()) ? &slices[k] : nullptr;
}

// A parameter's range is looked up with paramRange's exactness; other values must exist exactly
// and use the table's lo and hi, e.g. "bpm" gives 60..180.
bool valueRange(App& app, const TargetPath& e, float* lo, float* hi) {
    const ControlTarget* t = controlTarget(e);
    if (!t || !t->value) return false;
    if (t->indexes < 0) return paramRange(app, e, lo, hi);
    if (!t->exists(app, e)) return false;
    *lo = t->lo;
    *hi = t->hi;
    return true;
}

bool keyExists(App& app, const TargetPath& e) {
    const ControlTarget* t = controlTarget(e);
    return t && !t->value && t->exists(app, e);
}

// The sweep uses the link's own min and max, not the table's: min 60, max 180 and x 0.5 set bpm to
// 120. Non-parameter values need a one-element path.
void applyValue(App& app, const MidiBinding& b, float x) {
    const TargetPath e = targetElements(b.target);
    const ControlTarget* t = controlTarget(e);
    if (!t || !t->value || (t->indexes >= 0 && e.size() != 1)) return;
    t->set(app, e, b.min + (b.max - b.min) * x);
}

// Key targets go to their press in any mode. A value target pressed is swept to the velocity; its
// release sets 0 only for a held link, and an unknown target reaches applyValue, which does
// nothing.
void applyKey(App& app, const MidiBinding& b, bool down, float velocity) {
    const TargetPath e = targetElements(b.target);
    const ControlTarget* t = controlTarget(e);
    if (t && !t->value) t->press(app, b, e, down, velocity);
    else if (down || hold(b)) applyValue(app, b, down ? velocity : 0);
}

}  // namespace zul
