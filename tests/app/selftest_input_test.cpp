// The self-test's hand: key names, and gestures spread over frames so that the interface sees
// every press and release.
#include <gtest/gtest.h>

#include <imgui.h>

#include "app/selftest_input.h"
#include "root/app.h"
#include "tests/support/ui_harness.h"

namespace zul {
namespace {

TEST(SelftestInput, KeyNamesAndModifiers) {
    struct Case {
        const char* combo;
        bool withKey;
        int mods, key;
        const char* error;  // empty when the combination is valid
    };
    const Case kCases[] = {
        {"ctrl+s", true, ImGuiMod_Ctrl, ImGuiKey_S, ""},
        {"ctrl+shift+z", true, ImGuiMod_Ctrl | ImGuiMod_Shift, ImGuiKey_Z, ""},
        {"alt+f4", true, ImGuiMod_Alt, ImGuiKey_F4, ""},
        {"f12", true, 0, ImGuiKey_F12, ""},
        {"0", true, 0, ImGuiKey_0, ""},
        {"9", true, 0, ImGuiKey_9, ""},
        {"keypad_enter", true, 0, ImGuiKey_KeypadEnter, ""},
        {"enter", true, 0, ImGuiKey_Enter, ""},
        {"shift+tab", true, ImGuiMod_Shift, ImGuiKey_Tab, ""},
        {"delete", true, 0, ImGuiKey_Delete, ""},
        {"end", true, 0, ImGuiKey_End, ""},
        {"left", true, 0, ImGuiKey_LeftArrow, ""},
        {"ctrl+shift", false, ImGuiMod_Ctrl | ImGuiMod_Shift, 0, ""},
        {"f13", true, 0, 0, "unknown key f13"},
        {"f0", true, 0, 0, "unknown key f0"},
        {"S", true, 0, 0, "unknown key S"},
        {"ctrl+", true, 0, 0, "unknown key "},
        {"", true, 0, 0, "unknown key "},
        {"super+s", true, 0, 0, "unknown modifier super"},
        {"ctrl+s", false, 0, 0, "unknown modifier s"},
    };
    for (const Case& c : kCases) {
        int mods = -1, key = -1;
        std::string err;
        const bool ok = parseKeys(c.combo, &mods, c.withKey ? &key : nullptr, &err);
        EXPECT_EQ(ok, c.error[0] == 0) << c.combo;
        EXPECT_EQ(err, c.error) << c.combo;
        if (!ok) continue;
        EXPECT_EQ(mods, c.mods) << c.combo;
        if (c.withKey) {
            EXPECT_EQ(key, c.key) << c.combo;
        }
    }
}

// The frames on which a button or key goes down (+1) or up (-1), in order.
std::vector<std::pair<int, int>> presses(const InputFrames& frames, InputEvent::Kind kind) {
    std::vector<std::pair<int, int>> out;
    for (size_t f = 0; f < frames.size(); ++f)
        for (const InputEvent& e : frames[f])
            if (e.kind == kind) out.push_back({static_cast<int>(f), e.down ? 1 : -1});
    return out;
}

TEST(SelftestInput, GesturesPressAndReleaseOnFramesOfTheirOwn) {
    // A click: pointer there first, then press, then release, each on its own frame.
    const InputFrames click = clickFrames(5, 6, 1, false, 0);
    ASSERT_EQ(click.size(), 3u);
    EXPECT_EQ(click[0][0].kind, InputEvent::Move);
    EXPECT_EQ(presses(click, InputEvent::Button), (std::vector<std::pair<int, int>>{{1, 1}, {2, -1}}));
    EXPECT_EQ(click[1][0].button, 1);

    // A double click: two presses 2 frames (1/30 s) apart, well within the double-click time;
    // modifiers held from the first frame until after the last release.
    const InputFrames twice = clickFrames(5, 6, 0, true, ImGuiMod_Ctrl);
    EXPECT_EQ(presses(twice, InputEvent::Button),
              (std::vector<std::pair<int, int>>{{1, 1}, {2, -1}, {3, 1}, {4, -1}}));
    EXPECT_EQ(presses(twice, InputEvent::Mods), (std::vector<std::pair<int, int>>{{0, 1}, {5, -1}}));

    // A drag asked for 2 frames still moves over 6, ending on its target before the release.
    const InputFrames drag = dragFrames(0, 0, 60, 30, 2, 0);
    const auto buttons = presses(drag, InputEvent::Button);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1].first - buttons[0].first, 7);
    const InputEvent& last = drag[buttons[1].first - 1][0];
    EXPECT_EQ(last.kind, InputEvent::Move);
    EXPECT_FLOAT_EQ(last.x, 60);
    EXPECT_FLOAT_EQ(last.y, 30);

    // A key chord: modifiers and key down together, up together on the next frame.
    const InputFrames chord = keyFrames(ImGuiMod_Ctrl, ImGuiKey_S);
    EXPECT_EQ(presses(chord, InputEvent::Key), (std::vector<std::pair<int, int>>{{0, 1}, {1, -1}}));
    EXPECT_EQ(presses(chord, InputEvent::Mods), (std::vector<std::pair<int, int>>{{0, 1}, {1, -1}}));

    // A wheel turn with modifiers: they come up two frames after the turn, once the queue that
    // holds the move back a frame has delivered it.
    const InputFrames wheel = wheelFrames(3, 4, 1, ImGuiMod_Shift);
    ASSERT_EQ(wheel.size(), 4u);
    EXPECT_EQ(wheel[1][0].kind, InputEvent::Wheel);
    EXPECT_EQ(presses(wheel, InputEvent::Mods), (std::vector<std::pair<int, int>>{{0, 1}, {3, -1}}));

    // A drop lands after the pointer reached its place.
    const InputFrames drop = dropFrames(3, 4, {"a.png", "b.mp4"});
    ASSERT_EQ(drop.size(), 2u);
    EXPECT_EQ(drop[0][0].kind, InputEvent::Move);
    EXPECT_EQ(drop[1][0].paths, (std::vector<std::string>{"a.png", "b.mp4"}));
}

// Fed to the interface as the script driver feeds it: an Alt-drag and then Ctrl+Z. The drag's Alt
// is up before the key goes down, so the interface sees Ctrl+Z, never Ctrl+Alt+Z; and it was down
// for the whole drag.
TEST(SelftestInput, ADragsModifiersAreUpBeforeTheNextKey) {
    test::UiHarness ui;
    App app;
    InputFrames frames = dragFrames(100, 100, 300, 200, 6, ImGuiMod_Alt);
    const InputFrames undo = keyFrames(ImGuiMod_Ctrl, ImGuiKey_Z);
    frames.insert(frames.end(), undo.begin(), undo.end());
    int undos = 0, withAlt = 0, altWhileDragging = 0, dragFramesSeen = 0;
    for (size_t f = 0; f < frames.size(); ++f) {
        feedInput(app, frames[f]);
        ui.frame([&] {
            const ImGuiIO& io = ImGui::GetIO();
            if (ImGui::IsKeyPressed(ImGuiKey_Z, false)) {
                ++undos;
                withAlt += io.KeyAlt || ImGui::IsKeyDown(ImGuiKey_LeftAlt);
                EXPECT_TRUE(io.KeyCtrl);
                EXPECT_TRUE(ImGui::IsKeyChordPressed(ImGuiMod_Ctrl | ImGuiKey_Z));
            }
            if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
                ++dragFramesSeen;
                altWhileDragging += io.KeyAlt;
            }
        });
    }
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(withAlt, 0) << "Ctrl+Z arrived as Ctrl+Alt+Z";
    EXPECT_GT(dragFramesSeen, 6);
    EXPECT_EQ(altWhileDragging, dragFramesSeen);
}

}  // namespace
}  // namespace zul
