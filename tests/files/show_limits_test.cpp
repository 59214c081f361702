// Hostile shows, mappings and Mervok Mapper shows: counts beyond the limits, files that are not
// files, documents with bytes after them. Each is refused whole with its sentence and the current
// show stays exactly as it was; the files are in tests/files/hostile/ (see its README).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "root/app.h"
#include "root/show_actions.h"
#include "files/mapper_import.h"
#include "files/mapping_file.h"
#include "files/show_file.h"
#include "files/show_limits.h"
#include "mapping/history.h"
#include "tests/files/files_test_support.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

using nlohmann::json;

std::string hostile(const std::string& name) {
    return std::string(MERVOK_SOURCE_DIR) + "/tests/files/hostile/" + name;
}

struct Refusal {
    std::string path;
    std::string message;
};

class ShowLimits : public ::testing::Test {
protected:
    test::NoDisplays noDisplays;
    test::TempDir dir;
    App app;
    std::string before, pathBefore;
    void SetUp() override {
        ASSERT_TRUE(loadShow(app, test::fixturePath("full_show.zul.json"), nullptr));
        before = showText(app.show);
        pathBefore = app.showPath;
    }
    void expectUnchanged() const {
        EXPECT_EQ(showText(app.show), before);
        EXPECT_EQ(app.showPath, pathBefore);
    }
    // Each file is refused by `open` with its sentence, and the show stays as it was.
    void expectRefused(const std::vector<Refusal>& refusals,
                       const std::function<bool(const std::string&, std::string*)>& open) const {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.path);
            std::string err;
            EXPECT_FALSE(open(r.path, &err));
            EXPECT_EQ(err, r.message);
            expectUnchanged();
        }
    }
    // A FIFO without a writer, a folder and a file one byte over the size limit (sparse), made here.
    std::string fifo() const {
        const std::string path = dir.str() + "fifo.zul.json";
        if (!std::filesystem::exists(path)) mkfifo(path.c_str(), 0600);
        return path;
    }
    std::string folder() const {
        std::filesystem::create_directories(dir.path / "folder.zul.json");
        return dir.str() + "folder.zul.json";
    }
    std::string oversized() const {
        const std::string path = dir.write("big.zul.json", "");
        std::filesystem::resize_file(path, kMaxFileBytes + 1);
        return path;
    }
};


TEST_F(ShowLimits, ShowsBeyondTheLimitsOrNotFilesAreRefusedWholeAndChangeNothing) {
    const std::string notAShow = "This is not a Mervok Visual Engine show";
    // Millions of values that the reader would ignore still cost memory to parse: refused before.
    std::string bomb = R"({"app":"Mervok Visual Engine","ignored":[)";
    for (int i = 0; i < 4'000'000; ++i) bomb += "{},";
    bomb += "{}]}";
    const std::vector<Refusal> refusals = {
        {hostile("layers_100000.zul.json"), "This show is too large: 100000 layers (at most 256)"},
        {hostile("screens_100000.zul.json"), "This show is too large: 100000 screens (at most 64)"},
        {hostile("slices_100000.zul.json"), "This show is too large: 100000 slices in a screen (at most 256)"},
        {hostile("clips_20000.zul.json"), "This show is too large: 20000 clips in a layer (at most 256)"},
        {hostile("chain_1000.zul.json"), "This show is too large: 1000 effects in a chain (at most 64)"},
        {hostile("effects_16640.zul.json"), "This show is too large: 16640 effects (at most 16384)"},
        {hostile("midi_20000.zul.json"), "This show is too large: 20000 MIDI links (at most 16384)"},
        {hostile("column_names_20000.zul.json"), "This show is too large: 20000 column names (at most 256)"},
        {hostile("nul_then_garbage.zul.json"), notAShow},
        {hostile("trailing_garbage.zul.json"), notAShow},
        {dir.write("bomb.zul.json", bomb), "This file is too large: its contents would need more than 256 MB of memory"},
        {oversized(), "This file is too large: 65 MB (at most 64 MB)"},
        {"/dev/zero", "This is not a file"},
        {fifo(), "This is not a file"},
        {folder(), "This is not a file"},
    };
    expectRefused(refusals, [&](const std::string& path, std::string* err) { return loadShow(app, path, err); });
}

// Exactly at every limit a show still opens.
TEST_F(ShowLimits, ShowsAtTheLimitsOpen) {
    json doc = {{"app", "Mervok Visual Engine"}, {"columns", 64}};
    doc["layers"] = json::array();
    for (int i = 0; i < kMaxLayers; ++i) doc["layers"].push_back({{"name", "L"}});
    doc["layers"][0]["clips"] = json::array();
    for (int i = 0; i < kMaxClipsPerLayer; ++i) doc["layers"][0]["clips"].push_back({{"kind", "empty"}});
    doc["columnNames"] = std::vector<std::string>(kMaxColumnNames, "c");
    doc["effects"] = json::array();
    for (int i = 0; i < kMaxEffectsPerChain; ++i) doc["effects"].push_back({{"effect", "Blur"}});
    doc["screens"] = json::array();
    for (int i = 0; i < kMaxScreens; ++i) doc["screens"].push_back(json::object());
    doc["screens"][0]["slices"] = std::vector<json>(kMaxSlicesPerScreen, json::object());
    doc["midi"] = std::vector<json>(kMaxMidiLinks, {{"target", "master"}});
    doc["midiDevices"] = std::vector<std::string>(kMaxMidiDevices, "pads");
    std::string err;
    ASSERT_TRUE(loadShow(app, dir.write("limits.zul.json", doc.dump()), &err)) << err;
    EXPECT_EQ(app.engine.comp.layers.size(), static_cast<size_t>(kMaxLayers));
    EXPECT_EQ(app.engine.comp.effects.size(), static_cast<size_t>(kMaxEffectsPerChain));
    EXPECT_EQ(app.outputs.screens.size(), static_cast<size_t>(kMaxScreens));
    EXPECT_EQ(app.outputs.screens[0].slices.size(), static_cast<size_t>(kMaxSlicesPerScreen));
    EXPECT_EQ(app.show.bindings.size(), static_cast<size_t>(kMaxMidiLinks));
}

TEST_F(ShowLimits, MappingsAndMapperShowsBeyondTheLimitsChangeNothing) {
    const std::vector<Refusal> mappings = {
        {hostile("mapping_screens_100000.zulmap"), "This mapping is too large: 100000 screens (at most 64)"},
        {fifo(), "This is not a file"},
        {oversized(), "This file is too large: 65 MB (at most 64 MB)"},
        {dir.str() + "missing.zulmap", "This is not a saved mapping"},
    };
    expectRefused(mappings, [&](const std::string& path, std::string* err) { return loadMapping(app, path, err); });
    const std::vector<Refusal> mapperShows = {
        {hostile("mapper_surfaces_100000.json"), "This show is too large: 100000 surfaces (at most 256)"},
        {"/dev/zero", "This is not a file"},
        {folder(), "This is not a file"},
    };
    expectRefused(mapperShows,
                  [&](const std::string& path, std::string* err) { return importMapperShow(app, path, "", err); });
    // Through "Open": the show reader hands the Mervok Mapper show on and passes its refusal back.
    expectRefused({mapperShows[0]}, [&](const std::string& path, std::string* err) { return loadShow(app, path, err); });
}

// A polygon list that is not valid for its slice is not kept, so it never grows later saves.
TEST_F(ShowLimits, OverlongPolygonsAreNotCarriedAlong) {
    std::string err;
    ASSERT_TRUE(loadShow(app, hostile("polygon_10000.zul.json"), &err)) << err;
    const std::vector<Slice>& slices = app.outputs.screens.at(0).slices;
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0].shapeType, ShapeRect);
    EXPECT_EQ(slices[0].shape, "Rectangle");
    EXPECT_TRUE(slices[0].poly.empty());
    EXPECT_EQ(slices[1].shapeType, ShapeCircle);
    EXPECT_TRUE(slices[1].poly.empty());
    EXPECT_LT(showText(app.show).size(), 20000u);

    // The mapper import applies the same rule.
    json mapper = {{"app", "Mervok Mapper"}, {"surfaces", {{{"shape", "POLY"}, {"poly", std::vector<float>(200, 0.5f)}}}}};
    ASSERT_TRUE(importMapperShow(app, dir.write("poly.json", mapper.dump()), "", &err)) << err;
    EXPECT_EQ(app.outputs.screens.at(0).slices.at(0).shapeType, ShapeRect);
    EXPECT_TRUE(app.outputs.screens.at(0).slices.at(0).poly.empty());
}

// An undo step whose snapshot holds more slices than a show may have changes nothing.
TEST_F(ShowLimits, HistorySnapshotsKeepTheSameLimits) {
    newShow(app);
    auto undoTo = [&](size_t slices) {
        mappingResetHistory(app.history);
        mappingCommit(app);
        const json snapshot = json::array({{{"slices", std::vector<json>(slices, json::object())}}});
        app.history.undo.push_back(snapshot.dump());
        return mappingUndo(app);
    };
    EXPECT_TRUE(undoTo(3));
    EXPECT_EQ(app.outputs.screens[0].slices.size(), 3u);
    const std::string mapping = mappingSnapshot(app.show);
    EXPECT_TRUE(undoTo(kMaxSlicesPerScreen + 1));
    EXPECT_EQ(mappingSnapshot(app.show), mapping);
}

}  // namespace
}  // namespace zul
