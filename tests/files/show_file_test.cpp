// The show file: the exact written form, the round trip, the reader's defaults, clamps and
// fallbacks, refused files, and saves that fail or are cut short. The reader and the writer take a
// Show: the first test reads one that no App holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <nlohmann/json.hpp>

#include "root/app.h"
#include "root/show_actions.h"
#include "files/show_file.h"
#include "tests/files/files_test_support.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

using nlohmann::json;

// Each test gets its own TempDir; noDisplays is declared first, so it is constructed before dir
// and destroyed after it.
class ShowFile : public ::testing::Test {
protected:
    test::NoDisplays noDisplays;
    test::TempDir dir;
};

// The reader and the writer get a ShowAlone rather than an App; loading the fixture and saving it
// again must give back the fixture's exact text.
TEST_F(ShowFile, FullFixtureLoadsAndSavesByteForByte) {
    const std::string fixture = test::fixturePath("full_show.zul.json");
    test::ShowAlone alone;
    const Show& show = alone.show;
    std::string err;
    ASSERT_TRUE(loadShow(alone.show, alone.engine, alone.outputs, fixture, &err)) << err;
    // Every kind of content arrived where it belongs.
    const Composition& comp = show.comp;
    EXPECT_EQ(comp.name, "Fixture show — Bühne");
    ASSERT_EQ(comp.layers.size(), 2u);
    EXPECT_EQ(comp.layers[0].clips[0].kind, KindGenerator);
    EXPECT_EQ(comp.layers[0].clips[0].effects.size(), 2u);
    EXPECT_EQ(comp.layers[0].clips[1].kind, KindVideo);
    EXPECT_EQ(comp.layers[0].clips[2].kind, KindText);
    EXPECT_EQ(comp.layers[1].clips[0].kind, KindImage);
    EXPECT_EQ(comp.layers[1].blend, BlendLumaKey);
    EXPECT_EQ(comp.master.mode, ModSine);
    ASSERT_EQ(show.screens.size(), 2u);
    EXPECT_EQ(show.screens[0].slices.size(), 4u);
    EXPECT_EQ(show.screens[0].slices[3].shapeType, ShapePolygon);
    EXPECT_EQ(show.bindings.size(), 3u);
    EXPECT_EQ(show.midiDevices.size(), 2u);
    EXPECT_EQ(comp.artnet.pixels, 170);
    EXPECT_EQ(comp.osc.port, 8001);
    EXPECT_EQ(comp.osc.outIp, "192.168.1.30");

    // Byte-for-byte equality covers member order, indenting, number form and string escaping at
    // once.
    const std::string first = dir.str() + "first.zul.json";
    ASSERT_TRUE(saveShow(show, first, &err)) << err;
    EXPECT_EQ(test::fileText(first), test::fileText(fixture));
    // The editor's open: the same show, and the file is the show's path.
    App again;
    // The App overload of loadShow is the editor's open: besides loading, it sets showPath, and
    // showText renders the same text the save wrote.
    ASSERT_TRUE(loadShow(again, first, &err)) << err;
    EXPECT_EQ(again.showPath, first);
    EXPECT_EQ(showText(again.show), test::fileText(first));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"first.zul.json"});  // no temporary file left
}

TEST_F(ShowFile, NewShowWritesTheDocumentedForm) {
    App app;
    newShow(app);
    const std::string text = showText(app.show);
    // rfind from position 0 can only match at the start, so this checks that the text opens with
    // the app tag and the artnet object, indented one space per level.
    EXPECT_EQ(text.rfind("{\n \"app\": \"Mervok Visual Engine\",\n \"artnet\": {\n  \"inOn\": false,", 0), 0u)
        << text.substr(0, 200);
    EXPECT_EQ(text.back(), '}');
    // 120 is written as 120.0, a parameter is an object holding its value v, and an empty list is
    // written as [].
    EXPECT_NE(text.find("\n \"bpm\": 120.0,\n"), std::string::npos);
    EXPECT_NE(text.find("\n \"master\": {\n  \"v\": 1.0\n },\n"), std::string::npos);
    EXPECT_NE(text.find("\n \"effects\": [],\n"), std::string::npos);

    // nlohmann::json keeps object members in a sorted map, so the keys come out alphabetically;
    // the check fixes the exact set of top-level members.
    const json doc = json::parse(text);
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"app", "artnet", "bpm", "columnNames", "columns", "crossfade", "effects",
                                              "height", "layers", "master", "midi", "midiDevices", "name", "osc", "screens",
                                              "version", "videoVolume", "width"}));
    ASSERT_EQ(doc["layers"].size(), 3u);
    // Three layers named Layer 1 to Layer 3, each with eight clips written as nothing but the kind
    // empty.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc["layers"][i]["name"], "Layer " + std::to_string(i + 1));
        ASSERT_EQ(doc["layers"][i]["clips"].size(), 8u);
        for (const json& clip : doc["layers"][i]["clips"]) EXPECT_EQ(clip, (json{{"kind", "empty"}}));
    }
    // version is 2; the single screen's first slice has 21 members and artnet 8.
    EXPECT_EQ(doc["version"], 2);
    EXPECT_EQ(doc["screens"].size(), 1u);
    EXPECT_EQ(doc["screens"][0]["slices"][0].size(), 21u);
    EXPECT_EQ(doc["artnet"].size(), 8u);
}

TEST_F(ShowFile, FloatsAreWrittenInTheirShortestForm) {
    App app;
    newShow(app);
    Clip& clip = app.engine.comp.layers[0].clips[0];
    // setGenerator with 6 makes the clip the Plasma generator, as the written name confirms; its
    // parameter 0.35 is held as a float yet must be written as 0.35, not as the longer decimal of
    // that float.
    app.engine.setGenerator(clip, 6);
    const json doc = json::parse(showText(app.show));
    const json& written = doc["layers"][0]["clips"][0];
    // A generator clip writes ten members.
    EXPECT_EQ(written.size(), 10u);
    EXPECT_NE(showText(app.show).find("\"v\": 0.35\n"), std::string::npos);
    EXPECT_EQ(written["generator"], "Plasma");
}

// One document per row and what the loaded show must then hold.
struct ReadCase {
    const char* name;
    const char* members;  // the document's members after "app"
    std::function<void(const App&)> check;
};

// at() throws std::out_of_range when the layer or clip is absent, which googletest reports as a
// failure of the case instead of reading past the end.
const Clip& firstClip(const App& app) { return app.engine.comp.layers.at(0).clips.at(0); }

TEST_F(ShowFile, ReaderDefaultsClampsAndFallbacks) {
    // Each row isolates one part of the reader: the document is only the app tag plus the row's
    // members, so every other value takes its default.
    const std::vector<ReadCase> cases = {
        {"only the tag", "",
         [](const App& a) {
             // With nothing besides the tag, the reader falls back to an untitled 1920 by 1080
             // show of 8 columns at 120 BPM, with no layers, no bindings and one screen named
             // Screen 1.
             const Composition& c = a.engine.comp;
             EXPECT_EQ(c.name, "Untitled");
             EXPECT_EQ(c.width, 1920);
             EXPECT_EQ(c.height, 1080);
             EXPECT_EQ(c.columns, 8);
             EXPECT_FLOAT_EQ(c.bpm, 120);
             EXPECT_TRUE(c.layers.empty());
             ASSERT_EQ(a.outputs.screens.size(), 1u);
             EXPECT_EQ(a.outputs.screens[0].name, "Screen 1");
             EXPECT_TRUE(a.show.bindings.empty());
         }},
        {"render scale", R"(,"renderScale":3)",
         [](const App& a) {
             EXPECT_EQ(a.engine.comp.renderScale, 3);
             // Chosen, it is written back; left to Automatic (the default) it is not written.
             EXPECT_NE(showText(a.show).find("\n \"renderScale\": 3,\n"), std::string::npos);
         }},
        {"sizes, columns and tempo clamped", R"(,"width":10,"height":9000,"columns":100,"bpm":5,"videoVolume":3,
           "layers":[{"clips":[]}])",
         [](const App& a) {
             // Out-of-range values clamp: width 10 rises to 64, height 9000 falls to 8192, 100
             // columns fall to 64, BPM 5 rises to 20 and volume 3 falls to 1; the empty clip list
             // is padded to the 64 columns, as are the column names.
             const Composition& c = a.engine.comp;
             EXPECT_EQ(c.width, 64);
             EXPECT_EQ(c.height, 8192);
             EXPECT_EQ(c.columns, 64);
             EXPECT_EQ(c.layers.at(0).clips.size(), 64u);
             EXPECT_EQ(c.columnNames.size(), 64u);
             EXPECT_FLOAT_EQ(c.bpm, 20);
             EXPECT_FLOAT_EQ(c.videoVolume, 1);
         }},
        {"integers given as fractions are truncated", R"(,"columns":2.7,"layers":[{"side":1.9,"active":1.99}],
           "artnet":{"pixels":0.5,"inStart":600,"inProfile":7,"outUniverse":99999.5,"inUniverse":-5})",
         [](const App& a) {
             // Fractions are cut before clamping: 2.7 columns give 2, side 1.9 and active 1.99
             // give 1, pixels 0.5 give 0 and then rise to the minimum 1; inStart 600 falls to 505,
             // inProfile 7 to 1, outUniverse 99999.5 to 32767 and inUniverse -5 rises to 0.
             const Composition& c = a.engine.comp;
             EXPECT_EQ(c.columns, 2);
             EXPECT_EQ(c.layers.at(0).side, 1);
             EXPECT_EQ(c.layers.at(0).active, 1);
             EXPECT_EQ(c.artnet.pixels, 1);
             EXPECT_EQ(c.artnet.inStart, 505);
             EXPECT_EQ(c.artnet.inProfile, 1);
             EXPECT_EQ(c.artnet.outUniverse, 32767);
             EXPECT_EQ(c.artnet.inUniverse, 0);
         }},
        {"parameters: bare numbers and modulation modes",
         R"(,"master":0.25,"layers":[{"opacity":0.5},{"opacity":{"v":0.5,"mod":{"mode":9}}},
           {"opacity":{"v":0.5,"mod":{"mode":2.9,"depth":0.25,"beats":8}}},{"opacity":"full"},{"active":8}])",
         [](const App& a) {
             // A bare number is taken as the parameter's value with modulation off; mode 9 is
             // clamped to ModBeat and the missing depth and beats take 0.5 and 4; mode 2.9 is cut
             // to 2, ModSaw; the string "full" leaves the value at 1; active 8, one past the last
             // column index, becomes -1.
             const auto& l = a.engine.comp.layers;
             EXPECT_FLOAT_EQ(a.engine.comp.master.v, 0.25f);
             EXPECT_FLOAT_EQ(l.at(0).opacity.v, 0.5f);
             EXPECT_EQ(l[0].opacity.mode, ModOff);
             EXPECT_EQ(l.at(1).opacity.mode, ModBeat);
             EXPECT_FLOAT_EQ(l[1].opacity.depth, 0.5f);
             EXPECT_FLOAT_EQ(l[1].opacity.beats, 4);
             EXPECT_EQ(l.at(2).opacity.mode, ModSaw);
             EXPECT_FLOAT_EQ(l[2].opacity.beats, 8);
             EXPECT_FLOAT_EQ(l.at(3).opacity.v, 1);
             EXPECT_EQ(l.at(4).active, -1);  // beyond the 8 columns
         }},
        {"unknown names fall back", R"(,"layers":[{"blend":"Glow","clips":[
           {"kind":"generator","generator":"Nope"},{"kind":"text","generator":"Nope"},
           {"kind":"hologram","name":"X","effects":[{"effect":"Invert"}]},
           {"kind":"generator","generator":"Fire","effects":[{"effect":"Nope"},{"name":"Invert"},
             {"effect":"Colour correct","params":[0.5,2,0.25,9,9]}]}]}])",
         [](const App& a) {
             // An unknown blend gives BlendAlpha; an unknown generator gives generator 6, named
             // Plasma; a text clip with an unknown generator stays text with generator 2 and the
             // default text; an unknown kind gives an empty clip that drops its name and effects;
             // in Fire, values past the effect's three parameters are not read, leaving 0.
             const Layer& layer = a.engine.comp.layers.at(0);
             EXPECT_EQ(layer.blend, BlendAlpha);
             EXPECT_EQ(layer.clips.at(0).generator, 6);
             EXPECT_EQ(layer.clips[0].name, "Plasma");
             EXPECT_EQ(layer.clips.at(1).kind, KindText);
             EXPECT_EQ(layer.clips[1].generator, 2);
             EXPECT_EQ(layer.clips[1].text, "MERVOK");
             EXPECT_EQ(layer.clips.at(2).kind, KindEmpty);
             EXPECT_TRUE(layer.clips[2].name.empty());
             EXPECT_TRUE(layer.clips[2].effects.empty());
             const Clip& fire = layer.clips.at(3);
             EXPECT_EQ(fire.name, "Fire");
             ASSERT_EQ(fire.effects.size(), 1u);  // the unknown and the unnamed slot are left out
             EXPECT_FLOAT_EQ(fire.effects[0].params[0].v, 0.5f);
             EXPECT_FLOAT_EQ(fire.effects[0].params[2].v, 0.25f);
             EXPECT_FLOAT_EQ(fire.effects[0].params[3].v, 0);  // beyond the effect's three
         }},
        {"media clips clamp their options", R"(,"layers":[{"clips":[{"kind":"video","path":"/no/such.mp4",
           "in":-1,"out":5,"beatsLen":-3,"jumpBeats":100,"rotate":9,"fit":-1,"loop":3,"crop":[0.9,-1,"x"]}]}])",
         [](const App& a) {
             // Each option clamps into its range: in -1 to 0, out 5 to 1, beatsLen -3 to 0,
             // jumpBeats 100 to 64, rotate 9 to 3, fit -1 to 0, loop 3 to 2; crop's 0.9 falls to
             // 0.45, -1 rises to 0, and the string and the missing fourth value give 0; error is
             // set because the file does not exist.
             const Clip& c = firstClip(a);
             EXPECT_EQ(c.kind, KindVideo);
             EXPECT_EQ(c.path, "/no/such.mp4");
             EXPECT_TRUE(c.name.empty());  // a media clip has no name of its own
             EXPECT_FLOAT_EQ(c.in, 0);
             EXPECT_FLOAT_EQ(c.out, 1);
             EXPECT_FLOAT_EQ(c.beatsLen, 0);
             EXPECT_EQ(c.jumpBeats, 64);
             EXPECT_EQ(c.rotate, 3);
             EXPECT_EQ(c.fit, 0);
             EXPECT_EQ(c.loop, 2);
             EXPECT_EQ(c.crop, (std::array<float, 4>{0.45f, 0, 0, 0}));
             EXPECT_FALSE(c.error.empty());
         }},
        {"paths that are not local files are kept but never opened", R"(,"layers":[{"clips":[
           {"kind":"video","name":"Stream","path":"http://example.com/live.mp4"},
           {"kind":"video","path":"pipe:0"},{"kind":"image","path":"concat:/a.png|/b.png"}]}])",
         [](const App& a) {
             // A URL, a pipe and a concat list keep their paths and names in the show, but each
             // clip gets the error text and no player is made for it.
             const auto& clips = a.engine.comp.layers.at(0).clips;
             EXPECT_EQ(clips[0].path, "http://example.com/live.mp4");
             EXPECT_EQ(clips[0].name, "Stream");
             EXPECT_EQ(clips[1].path, "pipe:0");
             EXPECT_EQ(clips[2].kind, KindImage);
             for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(clips[i].error, "This file cannot be opened") << i;
                 EXPECT_EQ(clips[i].player, nullptr) << i;
             }
         }},
        {"grids with the wrong point count", R"(,"screens":[{"slices":[
           {"cols":4,"rows":3,"points":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]},
           {"cols":4,"rows":3,"points":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]},
           {"cols":40,"rows":1,"points":[]}]}])",
         [](const App& a) {
             // 4 by 3 points need 24 numbers: with 20 the grid falls back to the 2 by 2 unit
             // square, with 24 it is kept, and 40 by 1 with no points also falls back to 2 by 2.
             const auto& s = a.outputs.screens.at(0).slices;
             EXPECT_EQ(s.at(0).grid.cols, 2);
             EXPECT_EQ(s[0].grid.points, (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
             EXPECT_EQ(s.at(1).grid.cols, 4);
             EXPECT_EQ(s[1].grid.rows, 3);
             EXPECT_EQ(s[1].grid.points.size(), 24u);
             EXPECT_EQ(s.at(2).grid.cols, 2);
             EXPECT_EQ(s[2].grid.rows, 2);
         }},
        {"slice shapes, input and look", R"(,"screens":[{"slices":[
           {"shapeType":3,"shape":"Star","poly":[0,0,1,1]},{"input":[0.1,0.2,0.5,0.5],"round":3,"line":1,
            "tint":[3,-1],"saturation":9,"contrast":-1,"shapeType":7,"source":-9}]}])",
         [](const App& a) {
             const auto& s = a.outputs.screens.at(0).slices;
             EXPECT_EQ(s.at(0).shapeType, ShapeRect);
             EXPECT_EQ(s[0].shape, "Rectangle");
             EXPECT_EQ(s[0].name, "Slice");
             const Slice& b = s.at(1);
             const std::array<float, 8> quad{0.1f, 0.2f, 0.6f, 0.2f, 0.6f, 0.7f, 0.1f, 0.7f};
             for (int i = 0; i < 8; ++i) EXPECT_NEAR(b.inputQuad[i], quad[i], 1e-6) << i;
             EXPECT_FLOAT_EQ(b.round, 1);
             EXPECT_FLOAT_EQ(b.line, 0.2f);
             EXPECT_EQ(b.tint, (Rgb{2, 0, 1}));
             EXPECT_FLOAT_EQ(b.saturation, 3);
             EXPECT_FLOAT_EQ(b.contrast, 0);
             EXPECT_EQ(b.shapeType, ShapeRect);  // clamped to 3, then a polygon without points
             EXPECT_EQ(b.shape, "Rectangle");
             EXPECT_EQ(b.source, -1);
         }},
        {"screens: no slices, clamped blend", R"(,"screens":[{"slices":[],"blend":[0.9,-1],"blendGamma":9,
           "monitor":-4},{"name":"Two","enabled":true,"showNames":true}])",
         [](const App& a) {
             // A screen without a name is called Screen, and one with no slices gets a single
             // Slice 1 on the unit grid; blend 0.9 falls to 0.5 and -1 rises to 0, with the two
             // missing values at 0; blendGamma 9 falls to 4 and monitor -4 rises to -1; the second
             // screen keeps its booleans.
             ASSERT_EQ(a.outputs.screens.size(), 2u);
             const Screen& s = a.outputs.screens[0];
             EXPECT_EQ(s.name, "Screen");
             EXPECT_EQ(s.monitor, -1);
             EXPECT_EQ(s.blend, (std::array<float, 4>{0.5f, 0, 0, 0}));
             EXPECT_FLOAT_EQ(s.blendGamma, 4);
             ASSERT_EQ(s.slices.size(), 1u);
             EXPECT_EQ(s.slices[0].name, "Slice 1");
             EXPECT_EQ(s.slices[0].grid.points, (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
             EXPECT_TRUE(a.outputs.screens[1].enabled);
             EXPECT_TRUE(a.outputs.screens[1].showNames);
         }},
        {"MIDI links", R"(,"midi":[{"target":"","label":"gone"},{"target":"col/3"},
           {"label":"no target"},{"target":"master","channel":20,"number":300,"mode":-2,"cc":1}],
           "midiDevices":["Pads",3,"Keys"])",
         [](const App& a) {
             // Bindings with an empty or missing target are dropped and a missing label takes the
             // target; channel 20 falls to 15, number 300 to 127, mode -2 rises to 0, and cc given
             // as 1 is not read as true; the non-string device 3 is dropped.
             ASSERT_EQ(a.show.bindings.size(), 2u);
             EXPECT_EQ(a.show.bindings[0].label, "col/3");
             EXPECT_EQ(a.show.bindings[1].channel, 15);
             EXPECT_EQ(a.show.bindings[1].number, 127);
             EXPECT_EQ(a.show.bindings[1].mode, 0);
             EXPECT_FALSE(a.show.bindings[1].cc);  // booleans must be JSON booleans
             EXPECT_EQ(a.show.midiDevices, (std::vector<std::string>{"Pads", "Keys"}));
         }},
        {"values of the wrong type take their defaults", R"(,"name":7,"width":"wide","columnNames":"x",
           "layers":{"a":1},"screens":5,"midi":"x","artnet":[1],"effects":{},"crossfade":null)",
         [](const App& a) {
             // Each member of the wrong JSON type is ignored, so name, width, column names,
             // layers, screens, artnet and crossfade keep their defaults, here 32 pixels and a
             // crossfade of 0.5.
             const Composition& c = a.engine.comp;
             EXPECT_EQ(c.name, "Untitled");
             EXPECT_EQ(c.width, 1920);
             EXPECT_EQ(c.columnNames, std::vector<std::string>(8));
             EXPECT_TRUE(c.layers.empty());
             EXPECT_EQ(a.outputs.screens.size(), 1u);
             EXPECT_EQ(c.artnet.pixels, 32);
             EXPECT_FLOAT_EQ(c.crossfade, 0.5f);
         }},
        {"column names keep their columns", R"(,"columns":3,"columnNames":["A",5,"C","D"])",
         [](const App& a) { EXPECT_EQ(a.engine.comp.columnNames, (std::vector<std::string>{"A", "", "C"})); }},
        {"a show without OSC keeps it off", "",
         [](const App& a) {
             // Without an osc member, input and output stay off, with input on port 8000 and
             // output on port 9000 at the default address.
             const OscSettings& o = a.engine.comp.osc;
             EXPECT_FALSE(o.on);
             EXPECT_EQ(o.port, 8000);
             EXPECT_FALSE(o.outOn);
             EXPECT_EQ(o.outIp, "127.0.0.1");
             EXPECT_EQ(o.outPort, 9000);
         }},
        {"OSC ports are clamped, wrong types take the defaults",
         R"(,"osc":{"on":1,"port":70000,"outOn":true,"outIp":5,"outPort":0})",
         [](const App& a) {
             // on given as 1 is not a boolean and stays off, port 70000 falls to 65535, a numeric
             // outIp takes the default address, and outPort 0 rises to 1.
             const OscSettings& o = a.engine.comp.osc;
             EXPECT_FALSE(o.on);
             EXPECT_EQ(o.port, 65535);
             EXPECT_TRUE(o.outOn);
             EXPECT_EQ(o.outIp, "127.0.0.1");
             EXPECT_EQ(o.outPort, 1);
         }},
    };
    // Each row is written to the same case.zul.json and loaded into a fresh App, so no row sees
    // another's state; a refused load stops the row and prints err.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("case.zul.json", std::string(R"({"app":"Mervok Visual Engine")") +
                                                                c.members + "}");
        App app;
        std::string err;
        ASSERT_TRUE(loadShow(app, path, &err)) << err;
        c.check(app);
    }
}

// A refused file changes nothing at all: the show's text, its file name and the editor state.
TEST_F(ShowFile, RefusedFilesLeaveTheShowAsItWas) {
    // The fixture's own text; its first half makes the truncated document below.
    const std::string fixture = test::fileText(test::fixturePath("full_show.zul.json"));
    struct Refusal {
        const char* name;
        std::optional<std::string> contents;  // none: the file does not exist
        const char* message;
    };
    const char* notAShow = "This is not a Mervok Visual Engine show";
    // Only an absent file gives the open message; every other refusal is reported as not a show:
    // empty, cut in half, an array, no tag, a tag with other text, a numeric tag, or a comment,
    // which JSON does not allow.
    const std::vector<Refusal> refusals = {
        {"missing file", std::nullopt, "Could not open the file"},
        {"empty file", "", notAShow},
        {"truncated file", fixture.substr(0, fixture.size() / 2), notAShow},
        {"not an object", "[{\"app\":\"Mervok Visual Engine\"}]", notAShow},
        {"no tag", "{\"name\":\"x\"}", notAShow},
        {"another tag", "{\"app\":\"Mervok Visual Engine mapping\",\"screens\":[]}", notAShow},
        {"tag of the wrong type", "{\"app\":2}", notAShow},
        {"comments are not JSON", "{\"app\":\"Mervok Visual Engine\" /* x */}", notAShow},
    };
    // The App holds a loaded show plus editor state that a successful load would reset, so any
    // change made by a refused load would show in the checks.
    App app;
    ASSERT_TRUE(loadShow(app, test::fixturePath("full_show.zul.json"), nullptr));
    app.editSlice = 2;
    app.selectedPoints = {0, 2};
    app.history.undo = {"[]"};
    const std::string before = showText(app.show);
    const std::string pathBefore = app.showPath;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Each refusal with contents overwrites refused.zul.json; the missing one names a file
        // that is never created.
        const std::string path =
            r.contents ? dir.write("refused.zul.json", *r.contents) : dir.str() + "absent.zul.json";
        std::string err;
        EXPECT_FALSE(loadShow(app, path, &err));
        EXPECT_EQ(err, r.message);
        // Passing nullptr for err must not change the outcome.
        EXPECT_FALSE(loadShow(app, path, nullptr));  // no error text wanted: still refused
        EXPECT_EQ(showText(app.show), before);
        EXPECT_EQ(app.showPath, pathBefore);
        EXPECT_EQ(app.editSlice, 2);
        EXPECT_EQ(app.selectedPoints.size(), 2u);
        EXPECT_EQ(app.history.undo.size(), 1u);
    }
}

TEST_F(ShowFile, LoadingReplacesTheShowAsOneUnitAndResetsTheEditor) {
    // The App starts from a new show plus MIDI devices, a binding, selections, drawing modes, MIDI
    // values and history; loading the fixture must replace the show's parts and reset this editor
    // state.
    App app;
    newShow(app);
    app.show.midiDevices = {"Old pads"};
    app.show.bindings.emplace_back();
    app.show.bindings.back().target = "col/1";
    app.selLayer = 2;
    app.editScreen = 1;
    app.selectedOutlinePoints = {1};
    app.drawing = app.tracing = app.pointsMode = true;
    app.inspectorTab = 2;
    app.drawMask = true;
    app.midiValues["col/1"] = 1;
    app.history.committed = "[]";
    app.history.redo = {"[]"};
    app.outputs.screens[0].name = "Old";
    ASSERT_TRUE(loadShow(app, test::fixturePath("full_show.zul.json"), nullptr));
    EXPECT_EQ(app.show.midiDevices, (std::vector<std::string>{"Pad Controller", "Keys"}));
    EXPECT_EQ(app.show.bindings.size(), 3u);
    EXPECT_EQ(app.outputs.screens[0].name, "Main wall");
    EXPECT_EQ(app.selLayer, 0);
    EXPECT_EQ(app.editScreen, 0);
    EXPECT_TRUE(app.selectedOutlinePoints.empty());
    EXPECT_FALSE(app.drawing || app.tracing || app.pointsMode);
    EXPECT_TRUE(app.midiValues.empty());
    EXPECT_TRUE(app.history.committed.empty() && app.history.redo.empty());
    EXPECT_EQ(app.inspectorTab, 2);  // not part of the reset
    EXPECT_TRUE(app.drawMask);
}

TEST_F(ShowFile, NewShowKeepsTheMidiDevicesAndForgetsTheFile) {
    // After a loaded show, newShow rebuilds the composition with three layers of eight clips and
    // one screen, clears showPath, the bindings and the undo history, but keeps the two MIDI
    // devices the fixture listed.
    App app;
    ASSERT_TRUE(loadShow(app, test::fixturePath("full_show.zul.json"), nullptr));
    app.history.undo = {"[]"};
    newShow(app);
    const Composition& c = app.engine.comp;
    EXPECT_EQ(c.name, "Untitled");
    ASSERT_EQ(c.layers.size(), 3u);
    EXPECT_EQ(c.layers[2].clips.size(), 8u);
    EXPECT_EQ(c.artnet.outIp, "255.255.255.255");
    ASSERT_EQ(app.outputs.screens.size(), 1u);
    EXPECT_EQ(app.outputs.screens[0].name, "Screen 1");
    EXPECT_TRUE(app.showPath.empty());
    EXPECT_TRUE(app.show.bindings.empty());
    EXPECT_EQ(app.show.midiDevices.size(), 2u);
    EXPECT_TRUE(app.history.undo.empty());
}

TEST_F(ShowFile, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    App app;
    newShow(app);
    // Two bytes that cannot begin a UTF-8 character in the name, and a lead byte followed by "("
    // in the photo path.
    app.engine.comp.name = "Stage \xff\xfe name";
    app.outputs.screens[0].photo = "/photos/\xc3(.jpg";
    const std::string path = dir.str() + "odd.zul.json";
    std::string err;
    ASSERT_TRUE(saveShow(app.show, path, &err)) << err;
    const std::string text = test::fileText(path);
    // Each of the two bad bytes becomes a replacement character of its own.
    EXPECT_NE(text.find("\"Stage \xef\xbf\xbd\xef\xbf\xbd name\""), std::string::npos);
    // Exactly what the JSON library itself makes of the document.
    EXPECT_EQ(text, json::parse(text).dump(1, ' ', false, json::error_handler_t::replace));
    App again;
    // Loading reads the replaced characters back as written, so the original bytes do not return.
    ASSERT_TRUE(loadShow(again, path, &err)) << err;
    EXPECT_EQ(again.engine.comp.name, "Stage \xef\xbf\xbd\xef\xbf\xbd name");
}

// --- Failed and interrupted saves

TEST_F(ShowFile, SaveThatCannotWriteOrReplaceReportsAndTouchesNothing) {
    // Three saves that cannot happen: the folder does not exist, a plain file stands where a
    // folder is needed, and a folder sits at the destination.
    App app;
    newShow(app);
    std::string err;
    EXPECT_FALSE(saveShow(app.show, dir.str() + "missing/show.zul.json", &err));
    EXPECT_EQ(err, "Could not write the file");
    const std::string file = dir.write("plain.txt", "text");
    EXPECT_FALSE(saveShow(app.show, file + "/show.zul.json", &err));
    EXPECT_EQ(err, "Could not write the file");
    // The failed save leaves plain.txt untouched.
    EXPECT_EQ(test::fileText(file), "text");

    // A folder in the destination's place is not replaced by a file.
    std::filesystem::create_directories(dir.path / "taken.zul.json" / "inside");
    EXPECT_FALSE(saveShow(app.show, dir.str() + "taken.zul.json", &err));
    EXPECT_EQ(err, "This is not a file, so nothing was saved over it");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "taken.zul.json" / "inside"));
    // Only the two entries the test made remain, so no failed save left a temporary file behind.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"plain.txt", "taken.zul.json"}));
}

TEST_F(ShowFile, FullDiskLeavesTheOldFileByteForByte) {
    // The fixture's show is saved under a 4096-byte file-size limit, so its write fails midway;
    // the old, smaller file must survive unchanged.
    App app;
    newShow(app);
    const std::string path = dir.str() + "show.zul.json";
    ASSERT_TRUE(saveShow(app.show, path, nullptr));
    const std::string old = test::fileText(path);
    ASSERT_TRUE(loadShow(app, test::fixturePath("full_show.zul.json"), nullptr));  // a larger show

    // The limit is set in a forked child so it never reaches the test process; the child reports
    // through its exit status only, 0 meaning the save failed with the expected message.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past 4 KiB fails as it does on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string err;
        const bool saved = saveShow(app.show, path, &err);
        // _exit ends the child without running exit handlers or the destructors of its copy of the
        // test's state.
        _exit(!saved && err == "Could not write the file" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must have exited on its own, not died from a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::fileText(path), old);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"show.zul.json"});
}

// The process is killed in the middle of writing: a file-size limit with SIGXFSZ left at its
// default action ends it the moment the save's text reaches that size.
TEST_F(ShowFile, AKilledSaveLeavesTheOldFileOrTheNewOneNeverAMixture) {
    App app;
    newShow(app);
    const std::string path = dir.str() + "show.zul.json";
    ASSERT_TRUE(saveShow(app.show, path, nullptr));
    const std::string old = test::fileText(path);
    ASSERT_TRUE(loadShow(app, test::fixturePath("full_show.zul.json"), nullptr));
    // The text the next save writes must be longer than the old file, so each cut below falls
    // inside the new text.
    const std::string next = showText(app.show);
    ASSERT_GT(next.size(), old.size());

    // Cuts at 1 byte, at exactly the old file's size and one byte short of the new text kill the
    // save at its start, where the new text is as long as the old, and just before its end.
    for (const rlim_t cut : {rlim_t{1}, rlim_t(old.size()), rlim_t(next.size() - 1)}) {
        SCOPED_TRACE(cut);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // RLIMIT_CORE 0 keeps the killed child from writing a core file into the working
            // folder.
            const rlimit noCore{0, 0}, limit{cut, cut};
            setrlimit(RLIMIT_CORE, &noCore);
            setrlimit(RLIMIT_FSIZE, &limit);
            // Reaching _exit(0) means the save returned without being killed, which fails the
            // parent's WIFSIGNALED check.
            saveShow(app.show, path, nullptr);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Death by SIGXFSZ proves the save crossed the limit; the file at path must still hold the
        // old text.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        EXPECT_EQ(test::fileText(path), old);
    }
    // The next save that runs to its end replaces the file whole.
    std::string err;
    // The parent has no limit, so this save completes, writes the new text whole and leaves only
    // the show file in dir.
    ASSERT_TRUE(saveShow(app.show, path, &err)) << err;
    EXPECT_EQ(test::fileText(path), next);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"show.zul.json"});
}

}  // namespace
}  // namespace zul
