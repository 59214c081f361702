// app/selftest_input.h: the self-test's hand on the editor: key names, and clicks, drags, keys,
// wheel turns, typing and file drops spread over frames as a user makes them, fed to Dear ImGui's
// IO the way the GLFW back end feeds it. Main thread.
#pragma once

#include <string>
#include <vector>

namespace zul {
struct App;

// One input event; key codes and modifier flags are Dear ImGui's (ImGuiKey, ImGuiMod_*).
struct InputEvent {
    enum Kind { Move, Button, Wheel, Mods, Key, Text, Drop };
    Kind kind = Move;
    float x = 0, y = 0;       // Move: window pixels; Wheel: the turn (y > 0 away from the user)
    int button = 0;           // Button: 0 left, 1 right
    bool down = false;        // Button, Mods, Key
    int code = 0;             // Mods: ImGuiMod_* flags ored; Key: the key
    std::string text;         // Text, UTF-8
    std::vector<std::string> paths;  // Drop
};
// The events fed before each frame, one entry per frame (an empty entry: a frame without input).
using InputFrames = std::vector<std::vector<InputEvent>>;

// "ctrl+shift+s": the ImGuiMod_* flags of the modifiers (ctrl, shift, alt) and the key (a..z,
// 0..9, f1..f12, enter, keypad_enter, escape, space, tab, backspace, delete, left, right, up,
// down, home, end). Without `key` every part must be a modifier. False with a sentence on an
// unknown name.
bool parseKeys(const std::string& combo, int* mods, int* key, std::string* err);

// Press and release on frames of their own, so the interface sees both. A double click is two
// clicks well within the double-click time; a drag moves over `steps` frames (at least 6).
InputFrames moveFrames(float x, float y);
InputFrames clickFrames(float x, float y, int button, bool twice, int mods);
InputFrames dragFrames(float x0, float y0, float x1, float y1, int steps, int mods);
InputFrames keyFrames(int mods, int key);
InputFrames typeFrames(const std::string& text);
InputFrames wheelFrames(float x, float y, float amount, int mods);
InputFrames dropFrames(float x, float y, const std::vector<std::string>& paths);

// Queues one frame's events into Dear ImGui's IO (after the back ends' new frame, before
// ImGui's) and dropped paths into the App's droppedFiles, where the window's drop callback puts them.
void feedInput(App& app, const std::vector<InputEvent>& events);

}  // namespace zul
