// The main window's rules that need no window: the Browser's search, which drops are documents,
// and the tempo actions of the toolbar and the T key.
#include <gtest/gtest.h>

#include "root/app.h"
#include "engine/tempo.h"
#include "ui/main_window.h"

namespace zul {
namespace {

TEST(MainWindow, SearchMatchesAnywhereIgnoringCase) {
    // The filter is a reference to the Browser's own search text, so assigning it here changes
    // what `matches` sees.
    std::string& filter = ui::browserFilter();
    const struct {
        const char* filter;
        const char* name;
        bool found;
    } rows[] = {{"", "Plasma", true},     {"PLA", "Plasma", true}, {"asm", "Plasma", true},
                {"plasmas", "Plasma", false}, {"x", "Plasma", false}, {"TUN", "Warp tunnel", true}};
    for (const auto& r : rows) {
        filter = r.filter;
        EXPECT_EQ(ui::matches(r.name), r.found) << r.filter << " in " << r.name;
    }
    // Cleared so any later test starts with no search; the first row shows that an empty filter
    // matches every name.
    filter.clear();
}

// A name that is only an extension, such as ".json" or "/a/.zulmap", is no document, and neither
// is one where the extension is not last, such as "clip.JSON.mp4".
TEST(MainWindow, WhichDropsAreDocuments) {
    const struct {
        const char* path;
        bool document;
    } rows[] = {{"/a/b/show.zul.json", true}, {"SHOW.JSON", true},  {"a.json", true},
                {"/stage/venue.zulmap", true}, {"Venue.ZulMap", true}, {"hall.json", true},
                {".json", false},              {"/a/.json", false}, {"/a/.zulmap", false},
                {"x.mp4", false},              {"/v/clip.JSON.mp4", false}, {"venue.zulmap.png", false},
                {"json", false},               {"", false}};
    for (const auto& r : rows) EXPECT_EQ(ui::isDocumentDrop(r.path), r.document) << r.path;
}

// The rows put a bar at four beats: 5.9 goes back to 4 and 6.1 on to 8, whichever bar start is
// closer.
TEST(MainWindow, ResyncMovesToTheNearestBarStart) {
    const struct {
        double beat, after;
    } rows[] = {{5.9, 4}, {6.1, 8}, {1.9, 0}, {0, 0}, {9.99, 8}, {10.01, 12}};
    for (const auto& r : rows) {
        Clock c;
        c.beat = r.beat;
        resyncToBar(c);
        EXPECT_DOUBLE_EQ(c.beat, r.after) << r.beat;
    }
}

TEST(MainWindow, TapsSetTheCompositionTempo) {
    App app;
    for (int i = 0; i < 4; ++i) {
        // Four taps give three gaps of 0.5 seconds each.
        app.engine.time = 10 + 0.5 * i;  // 120 beats a minute
        tapTempo(app.engine);
    }
    EXPECT_NEAR(app.engine.comp.bpm, 120, 0.5);
    // The running clock takes the composition's new tempo too.
    EXPECT_NEAR(app.engine.clock.bpm, app.engine.comp.bpm, 1e-4);
}

}  // namespace
}  // namespace zul
