// files/show_write.cpp: the show writer: every key of the composition, the deck, the screens, the
// MIDI links and the Art-Net settings, written in the file form of show_json.h. Reads the app only.
#include <array>

#include "core/app.h"
#include "engine/effects.h"
#include "engine/generators.h"
#include "files/show_file.h"
#include "files/show_json.h"

namespace zul {

static const std::array<const char*, 5> kKindNames = {"empty", "generator", "video", "image", "text"};

static const char* generatorName(int index) {
    return index >= 0 && index < kGeneratorCount ? kEffects[index].name : "";
}

static Json clipJ(const Clip& c) {
    Json o = Json::object();
    if (c.kind < KindGenerator || c.kind > KindText) {
        o["kind"] = "empty";
        return o;
    }
    o["kind"] = kKindNames[c.kind];
    o["name"] = c.name;
    o["effects"] = fxj(c.effects);
    if (c.kind == KindGenerator) {
        o["generator"] = generatorName(c.generator);
        o["colorA"] = cj(c.colorA);
        o["colorB"] = cj(c.colorB);
        o["speed"] = pj(c.speed);
        o["scale"] = pj(c.scale);
        o["react"] = pj(c.react);
        o["beatSync"] = c.beatSync;
    } else if (c.kind == KindText) {
        o["text"] = c.text;
        o["font"] = c.font;
        o["fit"] = c.fit;
        o["fill"] = c.fill;
        o["generator"] = generatorName(c.generator);
        o["colorA"] = cj(c.colorA);
        o["colorB"] = cj(c.colorB);
        o["speed"] = pj(c.speed);
        o["scale"] = pj(c.scale);
    } else {
        o["path"] = c.path;
        o["playSpeed"] = pj(c.playSpeed);
        o["fit"] = c.fit;
        o["loop"] = c.loop;
        o["in"] = numJ(c.in);
        o["out"] = numJ(c.out);
        o["beatsLen"] = numJ(c.beatsLen);
        o["jumpBeats"] = c.jumpBeats;
        o["flipX"] = c.flipX;
        o["flipY"] = c.flipY;
        o["rotate"] = c.rotate;
        o["crop"] = Json{numJ(c.crop[0]), numJ(c.crop[1]), numJ(c.crop[2]), numJ(c.crop[3])};
        o["volume"] = pj(c.volume);
        o["mute"] = c.mute;
    }
    return o;
}

static Json layerJ(const Layer& layer) {
    Json clips = Json::array();
    clips.get_ref<Json::array_t&>().reserve(layer.clips.size());
    for (const Clip& c : layer.clips) clips.push_back(clipJ(c));
    Json o = Json::object();
    o["name"] = layer.name;
    o["clips"] = std::move(clips);
    o["active"] = layer.active;
    o["transition"] = numJ(layer.transition);
    o["opacity"] = pj(layer.opacity);
    o["blend"] = blendName(layer.blend);
    o["side"] = layer.side;
    o["bypass"] = layer.bypass;
    o["inComp"] = layer.inComp;
    o["effects"] = fxj(layer.effects);
    return o;
}

static Json bindingJ(const MidiBinding& b) {
    Json o = Json::object();
    o["target"] = b.target;
    o["label"] = b.label;
    o["cc"] = b.cc;
    o["channel"] = b.channel;
    o["number"] = b.number;
    o["mode"] = b.mode;
    o["min"] = numJ(b.min);
    o["max"] = numJ(b.max);
    return o;
}

static Json artNetJ(const ArtNetSettings& a) {
    Json o = Json::object();
    o["outOn"] = a.outOn;
    o["outIp"] = a.outIp;
    o["outUniverse"] = a.outUniverse;
    o["pixels"] = a.pixels;
    o["inOn"] = a.inOn;
    o["inUniverse"] = a.inUniverse;
    o["inProfile"] = a.inProfile;
    o["inStart"] = a.inStart;
    return o;
}

static Json showJ(const App& app) {
    const Composition& comp = app.engine.comp;
    Json layers = Json::array();
    for (const Layer& layer : comp.layers) layers.push_back(layerJ(layer));
    Json screens = Json::array();
    for (const Screen& screen : app.outputs.screens) screens.push_back(screenJ(screen, true));
    Json midi = Json::array();
    for (const MidiBinding& b : app.bindings) midi.push_back(bindingJ(b));

    Json doc = Json::object();
    doc["app"] = "Mervok Visual Engine";
    doc["version"] = 2;
    doc["name"] = comp.name;
    doc["width"] = comp.width;
    doc["height"] = comp.height;
    doc["columns"] = comp.columns;
    doc["columnNames"] = comp.columnNames;
    doc["bpm"] = numJ(comp.bpm);
    doc["master"] = pj(comp.master);
    doc["crossfade"] = numJ(comp.crossfade);
    doc["videoVolume"] = numJ(comp.videoVolume);
    doc["effects"] = fxj(comp.effects);
    doc["layers"] = std::move(layers);
    doc["screens"] = std::move(screens);
    doc["midi"] = std::move(midi);
    doc["midiDevices"] = app.midiDevices;
    doc["artnet"] = artNetJ(comp.artnet);
    return doc;
}

std::string showText(const App& app) { return dumpFile(showJ(app)); }

bool saveShow(const App& app, const std::string& path, std::string* err) {
    return writeFileInOneStep(path, showText(app), err);
}

}  // namespace zul
