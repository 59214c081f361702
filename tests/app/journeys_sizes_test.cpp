// What a new user sees first, at the common screen sizes (1280 x 720, 1366 x 768, 1920 x 1080) in
// both looks: every window's main controls whole and inside their window, no window's controls
// under another's, and the first-run card. The scripts check the layouts in the running editor
// (their "layout" steps); these tests read what the reports and pictures say.
#include "core/paths.h"
#include "tests/app/journey_fixture.h"

namespace zul {
namespace {

using nlohmann::json;
using test::Journey;

TEST_F(Journey, EasyModeFitsEverySizeInBothLooks) {
    ASSERT_TRUE(travel("20_sizes_easy"));
    for (const char* size : {"1280x720", "1366x768", "1920x1080"})
        for (const char* look : {"", "_christmas"}) {
            const std::string name = std::string("easy") + look + "_" + size + ".png";
            EXPECT_TRUE(shot(name, {"ezaddshape", "ez:content", "golive", "status:fps"})) << name;
        }
    // The message of the added circle stood in the status bar, over none of the stage's controls.
    EXPECT_TRUE(shot("easy_message_1280x720.png", {"status:message"}));
}

TEST_F(Journey, ProModeFitsEverySizeInBothLooks) {
    ASSERT_TRUE(travel("21_sizes_pro"));
    for (const char* size : {"1280x720", "1366x768", "1920x1080"})
        for (const char* look : {"", "_christmas"}) {
            const std::string name = std::string("pro") + look + "_" + size + ".png";
            EXPECT_TRUE(shot(name, {"insp:Clip", "insp:name", "xfade", "preview:fps", "search", "cell:0/0"})) << name;
        }
}

// A new user's first start shows the three first steps over the stage; put away, the card stays
// away, and the settings remember it.
TEST_F(Journey, TheFirstStepsCardShowsOnceUntilPutAway) {
    const std::string data = dir.str() + "data";
    ASSERT_TRUE(makeFolders(data));
    ASSERT_TRUE(travel("22_first_steps", {}, {"--userdata", data}));
    EXPECT_TRUE(shot("first_steps.png", {"first:card", "first:gotit"}));
    EXPECT_TRUE(shot("first_steps_put_away.png", {"ezaddshape"}));
    EXPECT_FALSE(shows("first:card"));
    std::string settings;
    ASSERT_TRUE(readFile(data + "/settings.json", &settings));
    EXPECT_TRUE(json::parse(settings, nullptr, false).value("firstStepsSeen", false)) << settings;
}

}  // namespace
}  // namespace zul
