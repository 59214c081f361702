// The Mervok Mapper import: a hand-written show with every kind of surface compared member by
// member with the show it must give, the show without surfaces, refused files, pictures carried
// inside the file, and the hand-over from opening a show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <nlohmann/json.hpp>

#include "root/app.h"
#include "root/show_actions.h"
#include "core/png.h"
#include "files/mapper_import.h"
#include "files/show_file.h"
#include "ui/main_window.h"
#include "tests/files/files_test_support.h"
#include "tests/support/gl_context.h"
#include "tests/support/json_subset.h"
#include "tests/support/pulse_test_server.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class MapperImport : public ::testing::Test {
protected:
    test::NoDisplays noDisplays;
    test::TempDir dir;

    std::string pictures() const { return dir.str() + "imported/"; }
    // A fixture with "@DIR@" standing for the temporary folder (ending with "/") and "@PICTURES@"
    // for the folder of imported pictures.
    std::string filled(const std::string& fixture) const {
        return test::withPlaceholders(test::fileText(test::fixturePath(fixture)),
                                      {{"DIR", dir.str()}, {"PICTURES", pictures()}});
    }
    std::vector<fs::path> picturesWritten() const {
        std::vector<fs::path> files;
        if (fs::is_directory(pictures()))
            for (const auto& entry : fs::directory_iterator(pictures())) files.push_back(entry.path());
        return files;
    }
};

TEST_F(MapperImport, EverySurfaceKindGivesTheExpectedShow) {
    ZUL_REQUIRE_GL();  // pictures become textures
    const uint8_t red[4 * 2 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                    255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    std::string err;
    ASSERT_TRUE(writePng(dir.str() + "poster one.png", 4, 2, red, &err)) << err;
    const std::string path = dir.write("stage.json", filled("mapper_show.json"));

    App app;
    app.showPath = "/shows/before.zul.json";
    ASSERT_TRUE(importMapperShow(app, path, pictures(), &err)) << err;

    const json show = json::parse(showText(app.show));
    test::expectJsonSubset(json::parse(filled("mapper_show.expected.json")), show);
    EXPECT_EQ(show["layers"].size(), 12u);
    ASSERT_EQ(show["screens"].size(), 1u);
    EXPECT_EQ(show["screens"][0]["slices"].size(), 13u);

    // What the file does not hold.
    EXPECT_TRUE(app.showPath.empty());
    EXPECT_FLOAT_EQ(app.engine.micGain, 8);
    const auto& layers = app.engine.comp.layers;
    for (int i : {0, 1, 2}) {  // the two carried pictures and the file:/// one opened
        EXPECT_EQ(layers[i].clips[0].imageWidth, 4) << layers[i].name << ": " << layers[i].clips[0].error;
        EXPECT_EQ(layers[i].clips[0].imageHeight, 2) << layers[i].name;
    }
    for (int i : {3, 4, 5, 6}) EXPECT_FALSE(layers[i].clips[0].error.empty()) << layers[i].name;
    EXPECT_EQ(layers[5].clips[0].error, "This file cannot be opened");  // a network address is never opened

    // The carried pictures, byte for byte as long as the originals, plus the undecodable one.
    std::map<std::string, uintmax_t> sizes;
    for (const fs::path& p : picturesWritten()) sizes[p.extension().string() + p.stem().string().substr(0, 5)] = fs::file_size(p);
    EXPECT_EQ(sizes, (std::map<std::string, uintmax_t>{{".jpgFront", 225}, {".pngLogo-", 94}, {".pngBroke", 0}}));
}

TEST_F(MapperImport, ShowWithoutSurfacesGetsOneLayerAndOneFullFrameSlice) {
    App app;
    std::string err;
    ASSERT_TRUE(importMapperShow(app, dir.write("empty.json", R"({"app": "Mervok Mapper", "name": "Empty hall"})"),
                                 pictures(), &err))
        << err;
    test::expectJsonSubset(json::parse(R"({
        "name": "Empty hall", "master": {"v": 1.0}, "videoVolume": 0.0,
        "artnet": {"inOn": false, "inUniverse": 0, "inStart": 1, "inProfile": 1,
                   "outOn": false, "outIp": "255.255.255.255", "outUniverse": 1},
        "layers": [{"name": "Layer 1", "inComp": true, "clips": [{"kind": "empty"}, "..."]}],
        "screens": [{"slices": [{"name": "Slice 1", "source": -1, "mask": false, "cols": 2, "rows": 2,
                                 "points": [0, 0, 1, 0, 0, 1, 1, 1]}]}]})"),
                           json::parse(showText(app.show)));
    EXPECT_FLOAT_EQ(app.engine.micGain, 1);
    EXPECT_TRUE(picturesWritten().empty());

    ASSERT_TRUE(importMapperShow(app, dir.write("bare.json", R"({"app": "Mervok Mapper"})"), pictures(), &err));
    EXPECT_EQ(app.engine.comp.name, "Imported show");
}

// A show saved listening to the music listens to what the computer plays; without a sound server
// it still opens, silent.
TEST_F(MapperImport, MicrophoneOnListensToTheSystemSound) {
    const std::string path = dir.write("mic.json", R"({"app": "Mervok Mapper", "micOn": true})");
    std::string err;
    {
        test::PulseTestServer server;
        ASSERT_TRUE(server.ok) << server.failure;
        App app;
        ASSERT_TRUE(importMapperShow(app, path, pictures(), &err)) << err;
        EXPECT_TRUE(app.engine.audio.running);
        EXPECT_EQ(app.engine.audio.device, 0);
        App quiet;
        ASSERT_TRUE(importMapperShow(quiet, dir.write("off.json", R"({"app": "Mervok Mapper"})"), pictures(), &err));
        EXPECT_FALSE(quiet.engine.audio.running);
    }
    const char* before = std::getenv("PULSE_SERVER");
    const std::string previous = before ? before : "";
    setenv("PULSE_SERVER", ("unix:" + dir.str() + "no-server").c_str(), 1);
    App app;
    EXPECT_TRUE(importMapperShow(app, path, pictures(), &err)) << err;
    EXPECT_FALSE(app.engine.audio.running);
    if (before) setenv("PULSE_SERVER", previous.c_str(), 1); else unsetenv("PULSE_SERVER");
}

TEST_F(MapperImport, FilesThatAreNotMapperShowsChangeNothing) {
    App app;
    newShow(app);
    app.engine.comp.name = "Kept";
    app.showPath = "/shows/kept.zul.json";
    const std::string before = showText(app.show);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty object", "{}"},
        {"this program's show", R"({"app": "Mervok Visual Engine", "surfaces": []})"},
        {"tag in other case", R"({"app": "mervok mapper", "surfaces": []})"},
        {"array", R"([{"app": "Mervok Mapper"}])"},
        {"not JSON", "app: Mervok Mapper"},
        {"JSON with a comment", "{\"app\": \"Mervok Mapper\" /* no */}"},
    };
    for (const auto& [label, text] : cases) {
        std::string err;
        EXPECT_FALSE(importMapperShow(app, dir.write("doc.json", text), pictures(), &err)) << label;
        EXPECT_EQ(err, "This is not a Mervok Mapper show") << label;
    }
    std::string err;
    EXPECT_FALSE(importMapperShow(app, dir.str() + "missing.json", pictures(), &err));
    EXPECT_EQ(err, "This is not a Mervok Mapper show");
    EXPECT_EQ(showText(app.show), before);
    EXPECT_EQ(app.showPath, "/shows/kept.zul.json");
}

// Surfaces of one name carrying one picture, imported twice: every copy gets a file of its own.
// Forty in one import land within a few milliseconds, so their names collide and need the counter.
TEST_F(MapperImport, CarriedPicturesNeverReplaceAFile) {
    json doc = {{"app", "Mervok Mapper"}, {"surfaces", json::array()}};
    for (int i = 0; i < 40; ++i)  // "not a picture" in base64, with padding and a line break
        doc["surfaces"].push_back({{"name", "Same"}, {"mediaType", "IMAGE"},
                                   {"mediaUri", "data:image/png;base64,bm90IGEg\ncGljdHVyZQ=="}});
    const std::string path = dir.write("same.json", doc.dump());
    App app;
    std::string err;
    ASSERT_TRUE(importMapperShow(app, path, pictures(), &err)) << err;
    ASSERT_TRUE(importMapperShow(app, path, pictures(), &err)) << err;

    const std::vector<fs::path> files = picturesWritten();
    EXPECT_EQ(files.size(), 80u);
    for (const fs::path& p : files) {
        EXPECT_EQ(test::fileText(p.string()), "not a picture") << p;
        EXPECT_EQ(p.filename().string().rfind("Same-", 0), 0u) << p;
        EXPECT_EQ(p.extension(), ".png") << p;
    }
    std::set<std::string> paths;
    for (const Layer& layer : app.engine.comp.layers) {
        EXPECT_EQ(layer.clips[0].kind, KindImage);
        paths.insert(layer.clips[0].path);
    }
    EXPECT_EQ(paths.size(), 40u);  // the second import's clips, each on its own file
}

TEST_F(MapperImport, OpeningAMapperShowImportsIt) {
    const std::string mapper = dir.write("Club night.json", R"({"app": "Mervok Mapper", "surfaces": [
        {"name": "Bar", "effect": 43}, {"name": "Cut-out", "kind": "MASK"}]})");
    App app;
    app.showPath = "/shows/before.zul.json";
    std::string err;
    ASSERT_TRUE(loadShow(app, mapper, &err)) << err;
    EXPECT_TRUE(app.showPath.empty());
    ASSERT_EQ(app.engine.comp.layers.size(), 1u);
    EXPECT_EQ(app.engine.comp.layers[0].name, "Bar");
    EXPECT_EQ(app.engine.comp.layers[0].active, 0);
    EXPECT_EQ(app.outputs.screens[0].slices.size(), 2u);

    // The editor's Open says the show was imported, not opened: it has no file yet.
    App opened;
    ui::openShowFile(opened, mapper, " from Mervok Mapper. Save it to keep it.");
    EXPECT_EQ(opened.message, "Imported Club night from Mervok Mapper. Save it to keep it.");
    EXPECT_EQ(opened.engine.comp.layers[0].name, "Bar");
}

}  // namespace
}  // namespace zul
