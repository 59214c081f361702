// files/show_limits.cpp: see show_limits.h. Counts array lengths only: a member of another type is
// read as its default by the readers and costs nothing.
#include "files/show_limits.h"

#include "files/json_read.h"

namespace zul {

namespace {

// A member that is not an array counts as zero. An object or a string in place of "layers"
// therefore passes every limit, and the readers then read it as their default.
size_t countOf(const Json& v) { return v.is_array() ? v.size() : 0; }

// Checks one count; on the first one beyond its limit fills *err and gives false.
struct Counter {
    const char* document;  // "show", "mapping"
    std::string* err;
    // Gives false while n is at most the limit. For example, 65 screens against kMaxScreens 64
    // gives true with "This show is too large: 65 screens (at most 64)". The answer does not
    // depend on whether err is given.
    bool over(size_t n, int most, const char* what) const {
        if (n <= static_cast<size_t>(most)) return false;
        if (err)
            *err = std::string("This ") + document + " is too large: " + std::to_string(n) + " " + what +
                   " (at most " + std::to_string(most) + ")";
        return true;
    }
};

// The screen count is checked first, then each screen's "slices". When "screens" is not an array
// it counts as zero and the loop is skipped.
bool screensFit(const Json& screens, const Counter& c) {
    if (c.over(countOf(screens), kMaxScreens, "screens")) return false;
    if (!screens.is_array()) return true;
    for (const Json& s : screens)
        if (c.over(countOf(member(s, "slices")), kMaxSlicesPerScreen, "slices in a screen")) return false;
    return true;
}

}  // namespace

// The checks run in a fixed order and stop at the first count beyond its limit, so *err names only
// that one.
bool showWithinLimits(const Json& doc, std::string* err) {
    const Counter c{"show", err};
    const Json& layers = member(doc, "layers");
    if (c.over(countOf(layers), kMaxLayers, "layers") ||
        c.over(countOf(member(doc, "columnNames")), kMaxColumnNames, "column names") ||
        c.over(countOf(member(doc, "midi")), kMaxMidiLinks, "MIDI links") ||
        c.over(countOf(member(doc, "midiDevices")), kMaxMidiDevices, "MIDI devices") ||
        !screensFit(member(doc, "screens"), c))
        return false;

    // Each chain is held to kMaxEffectsPerChain on its own, but the sum over the composition's,
    // every layer's and every clip's chain must also stay within kMaxEffects. For example, 256
    // layers of 256 clips with 64 effects each pass every chain check, but their total of 4194304
    // is refused.
    size_t effects = 0;
    auto chainFits = [&](const Json& chain) {
        effects += countOf(chain);
        return !c.over(countOf(chain), kMaxEffectsPerChain, "effects in a chain");
    };
    if (!chainFits(member(doc, "effects"))) return false;
    if (layers.is_array()) {
        for (const Json& layer : layers) {
            const Json& clips = member(layer, "clips");
            if (c.over(countOf(clips), kMaxClipsPerLayer, "clips in a layer") || !chainFits(member(layer, "effects")))
                return false;
            if (!clips.is_array()) continue;
            for (const Json& clip : clips)
                if (!chainFits(member(clip, "effects"))) return false;
        }
    }
    return !c.over(effects, kMaxEffects, "effects");
}

// Only "screens" is counted in a mapping document.
bool mappingWithinLimits(const Json& doc, std::string* err) {
    return screensFit(member(doc, "screens"), Counter{"mapping", err});
}

// Only "surfaces" is counted in a Mervok Mapper show; the message still says "show".
bool mapperShowWithinLimits(const Json& doc, std::string* err) {
    return !Counter{"show", err}.over(countOf(member(doc, "surfaces")), kMaxSurfaces, "surfaces");
}

bool screensWithinLimits(const Json& screens, std::string* err) { return screensFit(screens, Counter{"mapping", err}); }

}  // namespace zul
