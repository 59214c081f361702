// files/show_write.cpp: the show writer: every key of the composition, the deck, the screens, the
// MIDI links and the Art-Net and OSC settings, in the library's file form (see json_writer.h;
// members in byte order of their keys). Reads the show only.
#include <array>

#include "core/paths.h"
#include "core/show.h"
#include "engine/generators.h"
#include "files/show_file.h"
#include "files/show_json.h"

namespace zul {

// Indexed by the clip's kind value; clipJ indexes it only for kinds KindGenerator through
// KindText. The "kind" texts written are the ones clipR compares against when reading.
static const std::array<const char*, 5> kKindNames = {"empty", "generator", "video", "image", "text"};

// Names come from the first kGeneratorCount entries of kEffects. An index outside that range
// writes an empty name instead of reading past them.
static const char* generatorName(int index) {
    return index >= 0 && index < kGeneratorCount ? kEffects[index].name : "";
}

// Keys in every branch are written in byte order, as JsonWriter's form expects. A kind outside
// generator..text is written as {"kind":"empty"}, which clipR reads back as a default clip without
// reading anything else.
static void clipJ(JsonWriter& w, const Clip& c) {
    w.beginObject();
    if (c.kind < KindGenerator || c.kind > KindText) {
        w.key("kind").text("empty");
        w.endObject();
        return;
    }
    // Unlike text clips, only generator clips carry "beatSync" and "react".
    if (c.kind == KindGenerator) {
        w.key("beatSync").flag(c.beatSync);
        cj(w.key("colorA"), c.colorA);
        cj(w.key("colorB"), c.colorB);
        fxj(w.key("effects"), c.effects);
        w.key("generator").text(generatorName(c.generator));
        w.key("kind").text(kKindNames[c.kind]);
        w.key("name").text(c.name);
        pj(w.key("react"), c.react);
        pj(w.key("scale"), c.scale);
        pj(w.key("speed"), c.speed);
    } else if (c.kind == KindText) {
        cj(w.key("colorA"), c.colorA);
        cj(w.key("colorB"), c.colorB);
        fxj(w.key("effects"), c.effects);
        w.key("fill").flag(c.fill);
        w.key("fit").integer(c.fit);
        w.key("font").integer(c.font);
        w.key("generator").text(generatorName(c.generator));
        w.key("kind").text(kKindNames[c.kind]);
        w.key("name").text(c.name);
        pj(w.key("scale"), c.scale);
        pj(w.key("speed"), c.speed);
        w.key("text").text(c.text);
    } else {
        w.key("beatsLen").number(c.beatsLen);
        // All crop values are written as one array; clipR reads at most the first four and clamps
        // each to 0..0.45.
        w.key("crop").numbers(c.crop.data(), c.crop.size());
        fxj(w.key("effects"), c.effects);
        w.key("fit").integer(c.fit);
        w.key("flipX").flag(c.flipX);
        w.key("flipY").flag(c.flipY);
        w.key("in").number(c.in);
        w.key("jumpBeats").integer(c.jumpBeats);
        w.key("kind").text(kKindNames[c.kind]);
        w.key("loop").integer(c.loop);
        w.key("mute").flag(c.mute);
        w.key("name").text(c.name);
        w.key("out").number(c.out);
        w.key("path").text(c.path);
        pj(w.key("playSpeed"), c.playSpeed);
        w.key("rotate").integer(c.rotate);
        pj(w.key("volume"), c.volume);
    }
    w.endObject();
}

// Clips are written in deck order. layerR reads "active" back clamped to -1..columns, so an index
// is only kept if the deck is at least that wide.
static void layerJ(JsonWriter& w, const Layer& layer) {
    w.beginObject();
    w.key("active").integer(layer.active);
    w.key("blend").text(blendName(layer.blend));
    w.key("bypass").flag(layer.bypass);
    w.key("clips").beginArray();
    for (const Clip& c : layer.clips) clipJ(w, c);
    w.endArray();
    fxj(w.key("effects"), layer.effects);
    w.key("inComp").flag(layer.inComp);
    w.key("name").text(layer.name);
    pj(w.key("opacity"), layer.opacity);
    w.key("side").integer(layer.side);
    w.key("transition").number(layer.transition);
    w.endObject();
}

// bindingR drops a link whose "target" is empty, so a binding saved without a target does not come
// back.
static void bindingJ(JsonWriter& w, const MidiBinding& b) {
    w.beginObject();
    w.key("cc").flag(b.cc);
    w.key("channel").integer(b.channel);
    w.key("label").text(b.label);
    w.key("max").number(b.max);
    w.key("min").number(b.min);
    w.key("mode").integer(b.mode);
    w.key("number").integer(b.number);
    w.key("target").text(b.target);
    w.endObject();
}

static void artNetJ(JsonWriter& w, const ArtNetSettings& a) {
    w.beginObject();
    w.key("inOn").flag(a.inOn);
    w.key("inProfile").integer(a.inProfile);
    w.key("inStart").integer(a.inStart);
    w.key("inUniverse").integer(a.inUniverse);
    w.key("outIp").text(a.outIp);
    w.key("outOn").flag(a.outOn);
    w.key("outUniverse").integer(a.outUniverse);
    w.key("pixels").integer(a.pixels);
    w.endObject();
}

static void oscJ(JsonWriter& w, const OscSettings& o) {
    w.beginObject();
    w.key("on").flag(o.on);
    w.key("outIp").text(o.outIp);
    w.key("outOn").flag(o.outOn);
    w.key("outPort").integer(o.outPort);
    w.key("port").integer(o.port);
    w.endObject();
}

static void textsJ(JsonWriter& w, const std::vector<std::string>& texts) {
    w.beginArray();
    for (const std::string& t : texts) w.text(t);
    w.endArray();
}

// The "app" text is the tag loadShow checks before reading anything else; a file with any other
// tag is refused or imported.
std::string showText(const Show& show) {
    const Composition& comp = show.comp;
    JsonWriter w(true);
    w.beginObject();
    w.key("app").text("Mervok Visual Engine");
    artNetJ(w.key("artnet"), comp.artnet);
    w.key("bpm").number(comp.bpm);
    textsJ(w.key("columnNames"), comp.columnNames);
    w.key("columns").integer(comp.columns);
    w.key("crossfade").number(comp.crossfade);
    fxj(w.key("effects"), comp.effects);
    w.key("height").integer(comp.height);
    w.key("layers").beginArray();
    for (const Layer& layer : comp.layers) layerJ(w, layer);
    w.endArray();
    pj(w.key("master"), comp.master);
    w.key("midi").beginArray();
    for (const MidiBinding& b : show.bindings) bindingJ(w, b);
    w.endArray();
    textsJ(w.key("midiDevices"), show.midiDevices);
    w.key("name").text(comp.name);
    oscJ(w.key("osc"), comp.osc);
    // Written only when chosen, so shows that leave it to Automatic read as before.
    if (comp.renderScale != 0) w.key("renderScale").integer(comp.renderScale);
    w.key("screens").beginArray();
    // Screens are written with their output flags and no folder, so no "photoRelativePath" is
    // written into a show file.
    for (const Screen& screen : show.screens) screenJ(w, screen, true);
    w.endArray();
    // showR does not read "version".
    w.key("version").integer(2);
    w.key("videoVolume").number(comp.videoVolume);
    w.key("width").integer(comp.width);
    w.endObject();
    return w.take();
}

// The whole text is built in memory first and then given to replaceFile, whose result and *err are
// passed back unchanged.
bool saveShow(const Show& show, const std::string& path, std::string* err) {
    return replaceFile(path, showText(show), err);
}

}  // namespace zul
