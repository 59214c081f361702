// The MIDI popup and the learn spots driven through a headless interface: learn on and off, the
// quick links, and a control learned from a posted controller message.
#include <gtest/gtest.h>
#include <imgui.h>

#include "root/midi_bindings.h"
#include "root/app.h"
#include "tests/support/ui_harness.h"
#include "ui/common.h"
#include "ui/device_popups.h"

namespace zul {
namespace {

struct MidiPopup : ::testing::Test {
    test::UiHarness ui;
    App app;
    bool opened = false;
    // One frame: the popup (opened on the first), and a slider that carries the crossfader's spot.
    std::function<void()> draw = [this] {
        ImGui::SetCursorPos(ImVec2(900, 700));
        ImGui::SetNextItemWidth(200);
        ImGui::SliderFloat("##xfade", &app.engine.comp.crossfade, 0, 1);
        ui::midiSpot(app, "xfade", "Crossfader", 0, 1);
        if (!opened) ui::openMidiPopup(app);
        opened = true;
        ui::midiPopup(app);
    };
    // Clicks a control where it is once the popup has settled to its new size.
    void click(const std::string& spot) {
        ui.frame(draw);
        ui.frame(draw);
        ASSERT_TRUE(app.spots.count(spot)) << spot;
        const auto at = app.spots.at(spot);
        ui.click(at[0], at[1], draw);
    }
};

TEST_F(MidiPopup, LearnQuickLinksAndTheLearnedControl) {
    app.midiScanTime = 0;  // no device scan in midiTick
    ui.frame(draw);
    ui.frame(draw);
    ui.frame(draw);
    for (const char* s : {"midi:learn", "midi:rescan", "midi:qshapes", "midi:qcols"}) EXPECT_TRUE(app.spots.count(s)) << s;
    EXPECT_FALSE(app.spots.count("learn:xfade")) << "spots are outlined only while learning";

    click("midi:qcols");
    ASSERT_EQ(app.show.bindings.size(), 8u);
    EXPECT_EQ(app.message, "Columns now fire from the keys, starting at C2");

    click("midi:learn");
    EXPECT_TRUE(app.midiLearn);
    ui.frame(draw);
    click("learn:xfade");
    EXPECT_FALSE(ImGui::IsPopupOpen("midi", ImGuiPopupFlags_AnyPopupId)) << "the click beside the popup closed it";
    EXPECT_EQ(app.learnTarget, "xfade");
    EXPECT_EQ(app.learnLabel, "Crossfader");

    app.midi.post({176, 7, 64});
    midiTick(app, 1 / 60.0);
    ASSERT_EQ(app.show.bindings.size(), 9u);
    EXPECT_EQ(app.show.bindings.back().target, "xfade");
    EXPECT_EQ(app.message, "Crossfader now follows CC 7");
    ui.frame(draw);
    EXPECT_EQ(ui::midiFor(app, "xfade"), "CC 7");

    opened = false;  // the toolbar's button again
    click("midi:learn");
    EXPECT_FALSE(app.midiLearn);
    app.midi.post({176, 7, 127});
    midiTick(app, 1 / 60.0);
    EXPECT_FLOAT_EQ(app.engine.comp.crossfade, 1);
}

}  // namespace
}  // namespace zul
