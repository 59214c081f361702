// files/show_read.cpp: the show reader. The whole file is read and checked into a new Show away
// from the current one; only then do they replace the composition, the screens and the MIDI links as one
// unit, so a file that is refused leaves the current show exactly as it was. A file beyond the
// limits of show_limits.h is refused before any of it is read. Main thread.
#include <utility>

#include "core/paths.h"
#include "core/show.h"
#include "engine/generators.h"
#include "files/mapper_import.h"
#include "files/show_file.h"
#include "files/show_json.h"
#include "files/show_limits.h"
#include "mapping/outputs.h"
#include "mapping/shape_ops.h"

namespace zul {

namespace {

constexpr int kPlasma = 6, kRainbow = 2;
constexpr int kMaxUniverse = 32767;  // Art-Net's 15-bit port address

int generatorOr(const Json& v, int fallback) {
    const int index = generatorIndex(readText(v, ""));
    return index < 0 ? fallback : index;
}

void readMediaClip(Clip& c, const Json& v) {
    c.path = readText(member(v, "path"), "");
    if (has(v, "playSpeed")) c.playSpeed = pr(member(v, "playSpeed"), 1);
    c.fit = readInt(member(v, "fit"), 0, 0, 2);
    c.loop = readInt(member(v, "loop"), 0, 0, 2);
    c.in = readFloat(member(v, "in"), 0, 0, 0.99f);
    c.out = readFloat(member(v, "out"), 1, 0.01f, 1);
    c.beatsLen = std::max(0.0f, readFloat(member(v, "beatsLen"), 0));
    c.jumpBeats = readInt(member(v, "jumpBeats"), 0, 0, 64);
    c.flipX = readBool(member(v, "flipX"), false);
    c.flipY = readBool(member(v, "flipY"), false);
    c.rotate = readInt(member(v, "rotate"), 0, 0, 3);
    const Json& crop = member(v, "crop");
    if (crop.is_array())
        for (size_t i = 0; i < 4 && i < crop.size(); ++i)
            if (crop[i].is_number()) c.crop[i] = readFloat(crop[i], 0, 0, 0.45f);
    if (has(v, "volume")) c.volume = pr(member(v, "volume"), 1);
    c.mute = readBool(member(v, "mute"), false);
}

Clip clipR(Engine& engine, const Json& v) {
    Clip c;
    const std::string kind = readText(member(v, "kind"), "");
    if (kind == "generator") {
        engine.setGenerator(c, generatorOr(member(v, "generator"), kPlasma));
        c.colorA = cr(member(v, "colorA"), c.colorA);
        c.colorB = cr(member(v, "colorB"), c.colorB);
        if (has(v, "speed")) c.speed = pr(member(v, "speed"), 0.35f);
        if (has(v, "scale")) c.scale = pr(member(v, "scale"), 0.4f);
        if (has(v, "react")) c.react = pr(member(v, "react"), 0.5f);
        c.beatSync = readBool(member(v, "beatSync"), false);
    } else if (kind == "text") {
        engine.setText(c, readText(member(v, "text"), "MERVOK"));
        c.font = readInt(member(v, "font"), 2, 0, 2);
        c.fit = readInt(member(v, "fit"), 1, 0, 2);
        c.fill = readBool(member(v, "fill"), false);
        c.generator = generatorOr(member(v, "generator"), kRainbow);
        // Missing colours keep what a new text clip has.
        c.colorA = cr(member(v, "colorA"), c.colorA);
        c.colorB = cr(member(v, "colorB"), c.colorB);
        if (has(v, "speed")) c.speed = pr(member(v, "speed"), 0.35f);
        if (has(v, "scale")) c.scale = pr(member(v, "scale"), 0.4f);
    } else if (kind == "video" || kind == "image") {
        c.kind = kind == "video" ? KindVideo : KindImage;
        readMediaClip(c, v);
    } else {
        return c;  // empty, or a kind this program does not know: nothing else is read
    }
    c.name = readText(member(v, "name"), c.name);
    c.effects = fxr(engine, member(v, "effects"));
    return c;
}

int blendByName(const std::string& name) {
    for (int i = BlendAlpha; i <= BlendLumaKey; ++i)
        if (name == blendName(i)) return i;
    return BlendAlpha;
}

Layer layerR(Engine& engine, const Json& v, int columns) {
    Layer layer;
    layer.name = readText(member(v, "name"), "Layer");
    const Json& clips = member(v, "clips");
    if (clips.is_array()) {
        layer.clips.reserve(clips.size());
        for (const Json& c : clips) layer.clips.push_back(clipR(engine, c));
    }
    // Columns at or beyond the deck's width are reset by Engine::ensureGrid.
    layer.active = readInt(member(v, "active"), -1, -1, columns);
    layer.transition = readFloat(member(v, "transition"), 0);
    layer.opacity = pr(member(v, "opacity"), 1);
    layer.blend = blendByName(readText(member(v, "blend"), "Alpha"));
    layer.side = readInt(member(v, "side"), 0, 0, 2);
    layer.bypass = readBool(member(v, "bypass"), false);
    layer.inComp = readBool(member(v, "inComp"), true);
    layer.effects = fxr(engine, member(v, "effects"));
    return layer;
}

ArtNetSettings artNetR(const Json& v) {
    ArtNetSettings a;
    a.outOn = readBool(member(v, "outOn"), false);
    a.outIp = readText(member(v, "outIp"), a.outIp);
    a.outUniverse = readInt(member(v, "outUniverse"), 0, 0, kMaxUniverse);
    a.pixels = readInt(member(v, "pixels"), 32, 1, 680);
    a.inOn = readBool(member(v, "inOn"), false);
    a.inUniverse = readInt(member(v, "inUniverse"), 0, 0, kMaxUniverse);
    a.inProfile = readInt(member(v, "inProfile"), 0, 0, 1);  // any value above 0 is profile 1
    a.inStart = readInt(member(v, "inStart"), 1, 1, 505);
    return a;
}

OscSettings oscR(const Json& v) {
    OscSettings o;
    o.on = readBool(member(v, "on"), false);
    o.port = readInt(member(v, "port"), o.port, 1, 65535);
    o.outOn = readBool(member(v, "outOn"), false);
    o.outIp = readText(member(v, "outIp"), o.outIp);
    o.outPort = readInt(member(v, "outPort"), o.outPort, 1, 65535);
    return o;
}

// False for a link without a target, which is not kept.
bool bindingR(const Json& v, MidiBinding* b) {
    b->target = readText(member(v, "target"), "");
    if (b->target.empty()) return false;
    b->label = readText(member(v, "label"), b->target);
    b->cc = readBool(member(v, "cc"), false);
    b->channel = readInt(member(v, "channel"), 0, 0, 15);
    b->number = readInt(member(v, "number"), 0, 0, 127);
    b->mode = readInt(member(v, "mode"), 0, 0, 2);
    b->min = readFloat(member(v, "min"), 0);
    b->max = readFloat(member(v, "max"), 1);
    return true;
}

std::vector<std::string> textsR(const Json& v, bool keepOthers) {
    std::vector<std::string> out;
    if (!v.is_array()) return out;
    for (const Json& e : v)
        if (e.is_string() || keepOthers) out.push_back(readText(e, ""));
    return out;
}

Show showR(Engine& engine, const Json& doc) {
    Show show;
    Composition& comp = show.comp;
    comp.name = readText(member(doc, "name"), "Untitled");
    comp.width = readInt(member(doc, "width"), 1920, 64, 8192);
    comp.height = readInt(member(doc, "height"), 1080, 64, 8192);
    comp.columns = readInt(member(doc, "columns"), 8, 1, 64);
    // A column name that is not text stays unnamed, so the other names keep their columns.
    if (has(doc, "columnNames")) comp.columnNames = textsR(member(doc, "columnNames"), true);
    comp.bpm = readFloat(member(doc, "bpm"), 120, 20, 300);
    if (has(doc, "master")) comp.master = pr(member(doc, "master"), 1);
    comp.crossfade = readFloat(member(doc, "crossfade"), 0.5f);
    comp.videoVolume = readFloat(member(doc, "videoVolume"), 1, 0, 1);
    comp.renderScale = readInt(member(doc, "renderScale"), 0, 0, 4);
    comp.effects = fxr(engine, member(doc, "effects"));
    const Json& layers = member(doc, "layers");
    if (layers.is_array()) {
        comp.layers.reserve(layers.size());
        for (const Json& l : layers) comp.layers.push_back(layerR(engine, l, comp.columns));
    }
    if (has(doc, "artnet")) comp.artnet = artNetR(member(doc, "artnet"));
    if (has(doc, "osc")) comp.osc = oscR(member(doc, "osc"));

    const Json& screens = member(doc, "screens");
    if (screens.is_array())
        for (const Json& s : screens) show.screens.push_back(screenR(s, true));
    const Json& midi = member(doc, "midi");
    if (midi.is_array()) {
        for (const Json& m : midi) {
            MidiBinding b;
            if (bindingR(m, &b)) show.bindings.push_back(std::move(b));
        }
    }
    show.midiDevices = textsR(member(doc, "midiDevices"), false);
    return show;
}

// Engine::reloadMedia opens every media clip that has a path; clips whose path is not a local file
// take part without their path and get it back afterwards, unopened, with the clip's error.
void openMedia(Engine& engine) {
    std::vector<std::pair<Clip*, std::string>> held;
    for (Layer& layer : engine.comp.layers)
        for (Clip& clip : layer.clips)
            if ((clip.kind == KindVideo || clip.kind == KindImage) && !clip.path.empty() &&
                !isLocalFilePath(clip.path))
                held.emplace_back(&clip, std::exchange(clip.path, {}));
    engine.reloadMedia();
    for (auto& [clip, path] : held) {
        clip->path = std::move(path);
        clip->error = "This file cannot be opened";
    }
}

}  // namespace

bool loadShow(Show& current, Engine& engine, Outputs& outputs, const std::string& path, std::string* err,
              bool* imported) {
    static const char* const kNotAShow = "This is not a Mervok Visual Engine show";
    Show show;
    {
        std::string text, why;
        Json doc;
        if (!readFile(path, &text, err)) return false;
        if (!parseDocument(text, &doc, &why) || !doc.is_object()) {
            if (err) *err = why.empty() ? kNotAShow : why;
            return false;
        }
        const std::string tag = readText(member(doc, "app"), "");
        if (tag == "Mervok Mapper") {
            if (!importMapperShow(current, engine, outputs, path, err)) return false;
            if (imported) *imported = true;
            return true;
        }
        if (tag != "Mervok Visual Engine") {
            if (err) *err = kNotAShow;
            return false;
        }
        if (!showWithinLimits(doc, err)) return false;
        show = showR(engine, doc);
    }

    // From here on nothing can fail: the new show replaces the old one as one unit.
    current.comp = std::move(show.comp);
    engine.ensureGrid();
    outputs.replaceScreens(std::move(show.screens));
    current.bindings = std::move(show.bindings);
    current.midiDevices = std::move(show.midiDevices);
    tidyLayers(current);  // before the media opens, so dropped layers open no files
    openMedia(engine);
    if (imported) *imported = false;
    return true;
}

}  // namespace zul
