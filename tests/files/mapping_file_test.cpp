// The mapping file: its form, the round trip that keeps the show, refused files, the fresh start.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "root/app.h"
#include "root/show_actions.h"
#include "files/mapping_file.h"
#include "files/show_file.h"
#include "tests/files/files_test_support.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

using nlohmann::json;

// Each test starts from the full show fixture, which has two screens and three MIDI bindings.
class MappingFile : public ::testing::Test {
protected:
    test::NoDisplays noDisplays;
    test::TempDir dir;
    App app;
    void SetUp() override { ASSERT_TRUE(loadShow(app, test::fixturePath("full_show.zul.json"), nullptr)); }
    // The show without its screens.
    std::string showWithoutScreens() {
        // The show is serialized without its screens, so comparing two results checks everything a
        // mapping load must leave untouched.
        json doc = json::parse(showText(app.show));
        doc.erase("screens");
        return doc.dump();
    }
};

TEST_F(MappingFile, RoundTripKeepsScreensDeckAndMidiLinks) {
    const std::string path = dir.str() + "venue.zulmap";
    std::string err;
    ASSERT_TRUE(saveMapping(app.show, path, &err)) << err;
    const std::string saved = test::fileText(path);
    const json doc = json::parse(saved);
    // A mapping file holds only the app tag, the version and the screens.
    EXPECT_EQ(doc.size(), 3u);
    EXPECT_EQ(doc["app"], "Mervok Visual Engine mapping");
    EXPECT_EQ(doc["version"], 1);
    ASSERT_EQ(doc["screens"].size(), 2u);
    // Each saved screen has seven members, and whether the screen is enabled is not among them.
    EXPECT_EQ(doc["screens"][0].size(), 7u);
    EXPECT_FALSE(doc["screens"][0].contains("enabled"));
    EXPECT_EQ(saved, doc.dump(1, ' ', false, json::error_handler_t::replace));  // the library's own form

    // Another venue is set up, then the saved one comes back over it.
    const std::string show = showWithoutScreens();
    // The screens are captured before the lines below change the screens and all the editor state.
    // This proves the load replaces the screens and resets the editor.
    const std::string screensBefore = json::parse(showText(app.show))["screens"].dump();
    app.outputs.screens.resize(1);
    app.outputs.screens[0].slices[0].grid.points[0] = 0.3f;
    app.outputs.screens[0].name = "Elsewhere";
    app.showPath = "/shows/current.zul.json";
    app.editScreen = 1;
    app.editSlice = 3;
    app.selectedPoints = {2};
    app.history.undo = {"[]"};
    app.history.committed = "[]";
    ASSERT_TRUE(loadMapping(app, path, &err)) << err;

    ASSERT_EQ(app.outputs.screens.size(), 2u);
    json screens = json::parse(screensBefore);
    // A loaded screen gets enabled and showNames set to false, so the expected JSON gets them too.
    for (json& s : screens) s["enabled"] = s["showNames"] = false;  // outputs are closed after loading
    EXPECT_EQ(json::parse(showText(app.show))["screens"], screens);
    EXPECT_EQ(showWithoutScreens(), show);  // deck, MIDI links, devices and Art-Net untouched
    EXPECT_EQ(app.show.bindings.size(), 3u);
    EXPECT_EQ(app.showPath, "/shows/current.zul.json");
    // The selection goes back to the first screen and slice, with no points selected. Undo history
    // is dropped, while the show path stays.
    EXPECT_EQ(app.editScreen, 0);
    EXPECT_EQ(app.editSlice, 0);
    EXPECT_TRUE(app.selectedPoints.empty());
    EXPECT_TRUE(app.history.undo.empty() && app.history.committed.empty());

    ASSERT_TRUE(saveMapping(app.show, path, &err)) << err;
    // Saving the loaded mapping again gives the same bytes, so the round trip loses nothing.
    EXPECT_EQ(test::fileText(path), saved);
}

TEST_F(MappingFile, ShowFilesAndBrokenFilesAreRefused) {
    const std::string before = showText(app.show);
    // Cut after 300 characters, the show is no longer complete JSON.
    const std::string truncated = test::fileText(test::fixturePath("full_show.zul.json")).substr(0, 300);
    // The cases are a show file, a missing file, an empty file, cut JSON, an array holding the
    // tag, and an object whose tag differs only in case.
    const std::vector<std::string> paths = {
        test::fixturePath("full_show.zul.json"), dir.str() + "missing.zulmap", dir.write("empty.zulmap", ""),
        dir.write("cut.zulmap", truncated), dir.write("list.zulmap", "[\"Mervok Visual Engine mapping\"]"),
        dir.write("tag.zulmap", "{\"app\":\"Mervok Visual Engine Mapping\",\"screens\":[]}")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::string err;
        EXPECT_FALSE(loadMapping(app, path, &err));
        EXPECT_EQ(err, "This is not a saved mapping");
        // Every refused load leaves the show exactly as it was.
        EXPECT_EQ(showText(app.show), before);
    }
}

TEST_F(MappingFile, NoScreensGiveOneDefaultScreenWithAFullFrameSlice) {
    // An empty screens list is accepted, and the load builds a default screen in its place.
    const std::string path = dir.write("bare.zulmap", R"({"app":"Mervok Visual Engine mapping","screens":[]})");
    ASSERT_TRUE(loadMapping(app, path, nullptr));
    ASSERT_EQ(app.outputs.screens.size(), 1u);
    EXPECT_EQ(app.outputs.screens[0].name, "Screen 1");
    ASSERT_EQ(app.outputs.screens[0].slices.size(), 1u);
    EXPECT_EQ(app.outputs.screens[0].slices[0].grid.points, (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
}

TEST_F(MappingFile, AFailedSaveReportsAndKeepsTheOldFile) {
    std::string err;
    EXPECT_FALSE(saveMapping(app.show, dir.str() + "no/such/folder/venue.zulmap", &err));
    EXPECT_EQ(err, "Could not write the file");
    // A folder with a child stands where the file would go, so the save must refuse it and leave
    // the folder as it is.
    std::filesystem::create_directories(dir.path / "venue.zulmap" / "x");
    EXPECT_FALSE(saveMapping(app.show, dir.str() + "venue.zulmap", &err));
    EXPECT_EQ(err, "This is not a file, so nothing was saved over it");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "venue.zulmap" / "x"));
}

}  // namespace
}  // namespace zul
