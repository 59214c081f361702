// tests/support/ui_harness.h: a Dear ImGui context without a window or renderer, for testing the
// editor's widgets: frames are drawn and thrown away; the mouse is fed through ImGui's IO.
#pragma once

#include <functional>

namespace zul::test {

class UiHarness {
public:
    // Sets the interface up as the program does (fonts from the build's assets, the look).
    explicit UiHarness(float width = 1280, float height = 800);
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    // One frame of 1/60 s in which `draw` submits widgets inside a fixed window at (0, 0).
    void frame(const std::function<void()>& draw);
    void mouseTo(float x, float y);
    void mouseButton(bool down, int button = 0);
    // Presses or releases the named modifiers as the window library reports them: the flag and
    // the left-hand key. Seen from the next frame on.
    void modifiers(bool shift, bool ctrl, bool alt, bool down);
    // Moves, presses and releases over (x, y), one frame each, drawing `draw` every frame.
    void click(float x, float y, const std::function<void()>& draw, int button = 0);
};

}  // namespace zul::test
