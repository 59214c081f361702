// The interface foundation: the animate popup's cycle table, widths, looks, font fallbacks, the
// effect-chain actions and the parameter row driven through a headless interface.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <filesystem>

#include "root/app.h"
#include "engine/effects.h"
#include "files/show_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_harness.h"
#include "ui/common.h"

namespace zul {
namespace {

TEST(UiCommon, CycleEntryShownForBeats) {
    const struct {
        float beats;
        const char* shown;
    } rows[] = {{0.25f, "1/4 beat"}, {0.5f, "1/2 beat"}, {1, "1 beat"}, {4, "1 bar"},  {4.009f, "1 bar"},
                {32, "8 bars"},      {3, "1 bar"},       {5, "1 bar"},  {0.27f, "1 bar"}, {15.995f, "4 bars"}};
    for (const auto& r : rows) EXPECT_STREQ(ui::kCycleNames[ui::cycleIndex(r.beats)], r.shown) << r.beats;
}

// With no label, or an empty one, the width is 1.4 frame paddings plus the icon at 0.95 of the
// font size; a label adds the rest of the padding, a 6 × S gap and the text width.
TEST(UiCommon, ButtonWidthFollowsLabelAndPadding) {
    test::UiHarness ui;
    ui.frame([] {
        const float f = 0.95f * ImGui::GetFontSize();
        const float p = ImGui::GetStyle().FramePadding.x;
        EXPECT_FLOAT_EQ(ui::buttonWidth(nullptr), 1.4f * p + f);
        EXPECT_FLOAT_EQ(ui::buttonWidth(""), 1.4f * p + f);
        EXPECT_FLOAT_EQ(ui::buttonWidth("Show"), 2 * p + f + 6 * ui::S + ImGui::CalcTextSize("Show").x);
        // The button really takes that width.
        ui::iconButton("t", ui::IconTap, "Tap");
        // The drawn button's item rectangle matches buttonWidth for the same label, so a layout
        // can reserve that width before drawing the button.
        EXPECT_FLOAT_EQ(ImGui::GetItemRectSize().x, ui::buttonWidth("Tap"));
    });
}

TEST(UiCommon, ChristmasLookAndBackRestoresTheAccents) {
    test::UiHarness ui;
    App app;
    app.christmas = false;
    applyTheme(app);
    // These accents and the check-mark colour come from the normal look, and are compared again
    // after leaving the Christmas look.
    const uint32_t gold = ui::kGoldU, teal = ui::kTealU;
    const ImVec4 check = ImGui::GetStyle().Colors[ImGuiCol_CheckMark];
    EXPECT_EQ(gold, IM_COL32(245, 170, 31, 255));
    EXPECT_EQ(teal, IM_COL32(28, 198, 198, 255));
    app.christmas = true;
    applyTheme(app);
    EXPECT_EQ(ui::kGoldU, IM_COL32(222, 52, 58, 255));
    EXPECT_EQ(ui::kTealU, IM_COL32(46, 170, 90, 255));
    // In the Christmas look the check mark's green channel equals the teal accent's, so check
    // marks follow that accent.
    EXPECT_FLOAT_EQ(ImGui::GetStyle().Colors[ImGuiCol_CheckMark].y, ui::kTeal.g);  // green check marks
    app.christmas = false;
    applyTheme(app);
    // Going back must restore both the accent constants and the style colours, so applyTheme has
    // to reset them and not only overwrite them in the Christmas branch.
    EXPECT_EQ(ui::kGoldU, gold);
    EXPECT_EQ(ui::kTealU, teal);
    EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_CheckMark].x, check.x);
    EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_CheckMark].y, check.y);
}

// A slider's value is written over its grab wherever the grab stands: in both looks the text
// reads on the grab, idle or dragged, and on the frame.
TEST(UiCommon, SliderValuesReadOnTheirGrabInBothLooks) {
    test::UiHarness ui;
    App app;
    // Contrast ratio here is the WCAG measure: white on black reaches its maximum of 21, and 4.5
    // is the floor used for readable text below.
    EXPECT_NEAR(ui::contrastRatio(ImVec4(1, 1, 1, 1), ImVec4(0, 0, 0, 1)), 21, 0.01);
    EXPECT_LT(ui::contrastRatio(ImVec4(1, 1, 1, 1), ImVec4(245 / 255.0f, 170 / 255.0f, 31 / 255.0f, 1)), 4.5);  // the old grab
    for (bool christmas : {false, true}) {
        app.christmas = christmas;
        applyTheme(app);
        const ImVec4* c = ImGui::GetStyle().Colors;
        // Text must reach 4.5 against the idle and active grab and the idle and active frame, in
        // both looks.
        for (ImGuiCol under : {ImGuiCol_SliderGrab, ImGuiCol_SliderGrabActive, ImGuiCol_FrameBg, ImGuiCol_FrameBgActive})
            EXPECT_GE(ui::contrastRatio(c[ImGuiCol_Text], c[under]), 4.5) << "look " << christmas << ", colour " << under;
        // A lower floor of 2.0 keeps the grab itself visible against the frame.
        EXPECT_GE(ui::contrastRatio(c[ImGuiCol_SliderGrab], c[ImGuiCol_FrameBg]), 2.0) << "the grab must still show";
    }
    // applyTheme writes shared colours, so the normal look is put back for the tests that follow.
    app.christmas = false;
    applyTheme(app);
}

TEST(UiCommon, MissingFontsFallBack) {
    namespace fs = std::filesystem;
    const std::string fonts = MERVOK_BUILD_DIR "/assets/fonts/";
    test::TempDir none;
    test::TempDir noBrand;
    fs::copy_file(fonts + "inter_tight_500.ttf", noBrand.str() + "inter_tight_500.ttf");
    fs::copy_file(fonts + "inter_tight_700.ttf", noBrand.str() + "inter_tight_700.ttf");
    // The first run has no font files at all; the second has only the 500 and 700 weights.
    for (const bool all : {false, true}) {
        // Each run builds and destroys its own context, so fonts loaded in one run are not carried
        // into the next.
        ImGui::CreateContext();
        ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
        App app;
        setupUiFrom(app, 1, all ? noBrand.str() : none.str());
        ImGui::GetIO().IniFilename = nullptr;
        // fontsFromFiles reports false in both runs, even when the two copied weights are found.
        EXPECT_FALSE(ui::fontsFromFiles());
        ASSERT_NE(ui::fBody, nullptr);
        // With both weights, bold is a separate face and the brand face falls back to it; with
        // none, every face falls back to the body face.
        if (all) {
            EXPECT_NE(ui::fBold, ui::fBody);
            EXPECT_EQ(ui::fBrand, ui::fBold);  // titles use the bold face
        } else {
            EXPECT_EQ(ui::fBold, ui::fBody);
            EXPECT_EQ(ui::fBrand, ui::fBody);
        }
        // The interface still draws a frame with text in every face.
        ImGui::GetIO().DisplaySize = ImVec2(400, 300);
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::PushFont(ui::fBrand, 17);
        ImGui::Text("Mervok Visual Engine");
        ImGui::PopFont();
        ui::heading("HEADING");
        ImGui::Render();
        ImGui::DestroyContext();
    }
}

TEST(UiCommon, ChainActions) {
    App app;
    // Each slot's effect index equals its position, so the effect values show where each slot has
    // moved.
    auto chain = [&](int n) {
        std::vector<FxSlot> c;
        for (int i = 0; i < n; ++i) c.push_back(app.engine.newFx(i));
        return c;
    };
    std::vector<FxSlot> c = chain(3);
    ui::applyChainAction(c, 0, ui::ChainMoveUp);  // the first cannot move up
    EXPECT_EQ(c[0].effect, 0);
    ui::applyChainAction(c, 2, ui::ChainMoveUp);
    EXPECT_EQ(c[1].effect, 2);
    EXPECT_EQ(c[2].effect, 1);
    c[1].params[0].v = 0.77f;
    c[1].on = false;
    // The copy goes right after the original and keeps its on flag and parameter values.
    ui::applyChainAction(c, 1, ui::ChainDuplicate);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[2].effect, 2);
    EXPECT_FALSE(c[2].on);
    EXPECT_FLOAT_EQ(c[2].params[0].v, 0.77f);
    std::vector<FxSlot> one = chain(1);
    ui::applyChainAction(one, 0, ui::ChainRemove);
    EXPECT_TRUE(one.empty());
    // Removing from an empty chain is ignored instead of indexing past the end.
    ui::applyChainAction(one, 0, ui::ChainRemove);  // nothing left to remove: no harm
    EXPECT_TRUE(one.empty());
}

TEST(UiCommon, WholeNumberRowNeverHoldsAFraction) {
    test::UiHarness ui;
    App app;
    Param p{3};
    auto draw = [&] { ui::paramRow(app, "Count", p, 0, 10, true); };
    ui.frame(draw);
    // The slider starts 112 px into the row; drag across it in uneven steps.
    const float y = ImGui::GetStyle().WindowPadding.y + ImGui::GetFrameHeight() / 2;
    ui.mouseTo(200, y);
    ui.frame(draw);
    ui.mouseButton(true);
    // Uneven 37 px steps land between whole-number positions, so every frame checks that the value
    // is snapped.
    for (float x = 200; x < 700; x += 37) {
        ui.mouseTo(x, y);
        ui.frame(draw);
        EXPECT_EQ(p.v, std::round(p.v)) << x;
    }
    ui.mouseButton(false);
    ui.frame(draw);
    // Ending above 3 shows that the drag really moved the value.
    EXPECT_GT(p.v, 3);
    EXPECT_EQ(p.v, std::round(p.v));
}

TEST(UiCommon, AnimatePopupSetsTheModeThatTheShowSaves) {
    test::UiHarness ui;
    App app;
    // paramRow and the popup read gApp, which is cleared at the end so no later test sees this
    // destroyed App.
    gApp = &app;
    Param& master = app.engine.comp.master;
    auto draw = [&] { ui::paramRow(app, "Master", master, 0, 1); };
    ui.frame(draw);
    ASSERT_TRUE(app.spots.count("anim:Master"));
    const auto tilde = app.spots["anim:Master"];
    ui.click(tilde[0], tilde[1], draw);
    // The extra frame lets the open popup draw and record its spots before one of them is clicked.
    ui.frame(draw);
    ASSERT_TRUE(app.spots.count("mod:Sine (BPM)")) << "the animate popup did not open";
    const auto sine = app.spots["mod:Sine (BPM)"];
    ui.click(sine[0], sine[1], draw);
    EXPECT_EQ(master.mode, ModSine);
    // The show text must carry a "mod" key, so the chosen mode reaches the saved show.
    const std::string text = showText(app.show);
    EXPECT_NE(text.find("\"mod\""), std::string::npos);
    gApp = nullptr;
}

}  // namespace
}  // namespace zul
