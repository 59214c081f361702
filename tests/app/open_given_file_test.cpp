// The program started with a file (`mervok FILE`, here through a script run that is given one):
// a show opens, a Mervok Mapper show is imported, a mapping loads into the show, each told apart
// by what the file holds; a file that cannot be opened leaves the show and says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/script_run.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

using nlohmann::json;

TEST(OpenGivenFile, ShowMapperShowMappingAndMissingFile) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::string fixtures = std::string(MERVOK_SOURCE_DIR) + "/tests/files/fixtures/";
    struct Row {
        std::string fixture;  // copied under a name that does not tell its kind
        std::string said, status, showName;
        size_t screens;
        std::string firstScreen;  // empty: not looked at
    };
    const std::vector<Row> rows = {
        {"projection_show.zul.json", "Opened given", "status:given", "Projection check", 1, "Wall"},
        {"mapper_show.json", "Imported given from Mervok Mapper. Save it to keep it.", "status:Not saved yet",
         "Stage front", 1},
        {"venue.zulmap", "Loaded the mapping given. Your clips and effects stay as they were.",
         "status:Not saved yet", "", 2, "Main wall"},
        {"", "given.show: Could not open the file", "status:Not saved yet", "", 1},
    };
    for (const Row& r : rows) {
        test::TempDir dir;
        const std::string file = dir.str() + "given.show";
        if (!r.fixture.empty()) std::filesystem::copy_file(fixtures + r.fixture, file);
        const test::ScriptRun run = test::runScript(dir, "open_given_file.json", {{"SAID", r.said}}, {}, 120, {file});
        ASSERT_TRUE(run.report.is_object()) << r.fixture << run.err;
        EXPECT_EQ(run.status, 0) << r.fixture << run.report["messages"].dump();
        EXPECT_TRUE(run.report["spots"].contains(r.status)) << r.fixture;
        const json saved = test::savedShow(dir, "saved.zul.json");
        ASSERT_TRUE(saved.is_object()) << r.fixture;
        if (!r.showName.empty()) {
            EXPECT_EQ(saved["name"], r.showName) << r.fixture;
        }
        ASSERT_EQ(saved["screens"].size(), r.screens) << r.fixture;
        if (!r.firstScreen.empty()) {
            EXPECT_EQ(saved["screens"][0]["name"], r.firstScreen) << r.fixture;
        }
    }
}

}  // namespace
}  // namespace zul
