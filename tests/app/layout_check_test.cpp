// The layout check the self-test runs at each window size: controls missing, cut by their window
// or the editor's, and controls of two windows lying over each other.
#include <gtest/gtest.h>

#include "app/layout_check.h"

namespace zul {
namespace {

// Each case starts from this 1280 x 720 editor. Rects read as left, top, right, bottom. The
// Inspector spans x 0 to 640 and the Browser x 640 to 1280, both over y 400 to 696, and each of
// the three controls lies wholly inside its own window.
DrawnLayout twoWindows() {
    DrawnLayout d;
    d.width = 1280;
    d.height = 720;
    d.windowRects = {{"Inspector", {0, 400, 640, 696}}, {"Browser", {640, 400, 1280, 696}}};
    d.spotRects = {{"insp:Clip", {10, 410, 60, 430}}, {"insp:Layer", {70, 410, 120, 430}}, {"browser:search", {650, 410, 900, 430}}};
    d.spotWindows = {{"insp:Clip", "Inspector"}, {"insp:Layer", "Inspector"}, {"browser:search", "Browser"}};
    return d;
}

TEST(LayoutCheck, FindsMissingCutAndOverlappingControls) {
    struct Case {
        const char* what;
        std::vector<std::string> required;
        void (*change)(DrawnLayout&);
        // When not empty, the check must report exactly one problem, and this text only has to
        // appear somewhere in it.
        std::string problem;  // a piece of the one problem expected; empty: none
    };
    // A required entry ending in "*" is met by any drawn control with that prefix. "insp:*" passes
    // on insp:Clip alone, while "deck:*" matches nothing here.
    const Case cases[] = {
        {"a sound layout", {"insp:*", "browser:search"}, [](DrawnLayout&) {}, ""},
        {"a control not drawn", {"insp:Composition"}, [](DrawnLayout&) {}, "insp:Composition is not on screen"},
        {"no control of a prefix", {"deck:*"}, [](DrawnLayout&) {}, "deck:* is not on screen"},
        {"cut by its window", {"insp:*"}, [](DrawnLayout& d) { d.spotRects["insp:Layer"] = {600, 410, 650, 430}; },
         "insp:Layer [600, 410, 650, 430] is cut by its window Inspector"},
        {"beyond the editor's bottom", {"browser:search"},
         [](DrawnLayout& d) { d.spotRects["browser:search"] = {650, 700, 900, 724}; }, "reaches outside the editor's window"},
        {"two windows' controls over each other", {},
         [](DrawnLayout& d) {
             // This control belongs to a window with no rect in the layout, so it is not checked
             // for being cut. It shares x 650 to 700 and y 420 to 430 with browser:search, which
             // lies in the Browser.
             d.spotRects["status:message"] = {620, 420, 700, 440};
             d.spotWindows["status:message"] = "##status";
         },
         "overlap"},
        {"a pixel of rounding is no overlap", {},
         [](DrawnLayout& d) {
             // The only neighbour this touches is insp:Layer, whose right edge at 120 it crosses
             // by half a pixel. That must not count as an overlap.
             d.spotRects["status:message"] = {119.5f, 400, 200, 430};
             d.spotWindows["status:message"] = "##status";
         },
         ""},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's change from leaking into the next.
        DrawnLayout d = twoWindows();
        c.change(d);
        const std::vector<std::string> problems = layoutProblems(d, c.required);
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
        } else {
            // ASSERT stops the whole test at the first case whose problem count is wrong, so later
            // cases go unchecked.
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
        }
    }
}

}  // namespace
}  // namespace zul
