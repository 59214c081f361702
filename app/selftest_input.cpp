// app/selftest_input.cpp: see selftest_input.h. Main thread, between the back ends' new frame and
// Dear ImGui's.
#include "app/selftest_input.h"

#include <imgui.h>

#include <algorithm>
#include <sstream>

#include "root/app.h"

namespace zul {

// Returns 0 for an unknown name; parseKeys treats 0 as the error, and no ImGuiMod_* flag is 0.
static int modifierFlag(const std::string& name) {
    if (name == "ctrl") return ImGuiMod_Ctrl;
    if (name == "shift") return ImGuiMod_Shift;
    if (name == "alt") return ImGuiMod_Alt;
    return 0;
}

// Returns 0, Dear ImGui's ImGuiKey_None, for a name it does not know; parseKeys reports that as an
// unknown key.
static int keyCode(const std::string& name) {
    struct Named {
        const char* name;
        ImGuiKey key;
    };
    static const Named kNamed[] = {
        {"enter", ImGuiKey_Enter},         {"keypad_enter", ImGuiKey_KeypadEnter},
        {"escape", ImGuiKey_Escape},       {"space", ImGuiKey_Space},
        {"tab", ImGuiKey_Tab},             {"backspace", ImGuiKey_Backspace},
        {"delete", ImGuiKey_Delete},       {"left", ImGuiKey_LeftArrow},
        {"right", ImGuiKey_RightArrow},    {"up", ImGuiKey_UpArrow},
        {"down", ImGuiKey_DownArrow},      {"home", ImGuiKey_Home},
        {"end", ImGuiKey_End},
    };
    for (const Named& n : kNamed)
        if (name == n.name) return n.key;
    // Relies on the letter and digit keys being consecutive in ImGuiKey: "c" gives ImGuiKey_A + 2,
    // and "7" gives ImGuiKey_0 + 7.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return ImGuiKey_A + (name[0] - 'a');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return ImGuiKey_0 + (name[0] - '0');
    // "f10" gives 10 and then ImGuiKey_F1 + 9. "f0", "f01", "f13" and "fx" all fall through to 0,
    // because name[1] != '0' rejects a leading zero and the range check rejects anything above 12.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
        std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // At most two digits reach stoi, so it cannot overflow or throw here.
        const int n = std::stoi(name.substr(1));
        if (n >= 1 && n <= 12 && name[1] != '0') return ImGuiKey_F1 + (n - 1);
    }
    return 0;
}

bool parseKeys(const std::string& combo, int* mods, int* key, std::string* err) {
    *mods = 0;
    if (key) *key = 0;
    std::vector<std::string> parts;
    std::stringstream in(combo);
    for (std::string part; std::getline(in, part, '+');) parts.push_back(part);
    // getline drops a trailing empty piece, so "ctrl+" would parse as the modifier "ctrl" alone.
    // The added empty part makes it fail as an unknown key instead, and an empty combo fails the
    // same way (or as an unknown modifier when key is null).
    if (combo.empty() || combo.back() == '+') parts.emplace_back();
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // Only the last part is a key, and only when key is given. Without key, "ctrl+shift" ors
        // both flags into mods.
        if (key && last) {
            *key = keyCode(parts[i]);
            if (*key == 0) {
                *err = "unknown key " + parts[i];
                return false;
            }
        } else {
            const int flag = modifierFlag(parts[i]);
            if (flag == 0) {
                *err = "unknown modifier " + parts[i];
                return false;
            }
            *mods |= flag;
        }
    }
    return true;
}

static InputEvent move(float x, float y) {
    InputEvent e;
    e.kind = InputEvent::Move;
    e.x = x;
    e.y = y;
    return e;
}

// Mods and Key events share the code field; only a Button uses button.
static InputEvent press(InputEvent::Kind kind, int codeOrButton, bool down) {
    InputEvent e;
    e.kind = kind;
    e.down = down;
    if (kind == InputEvent::Button) {
        e.button = codeOrButton;
    } else {
        e.code = codeOrButton;
    }
    return e;
}

// Modifiers go down with the first frame and come up on a frame of their own after the gesture.
static InputFrames withMods(InputFrames frames, int mods) {
    // Ctrl on a click gives [Mods down, Move], [Button down], [Button up], [Mods up]. The modifier
    // is already held when the pointer arrives.
    if (mods == 0) return frames;
    frames.front().insert(frames.front().begin(), press(InputEvent::Mods, mods, true));
    frames.push_back({press(InputEvent::Mods, mods, false)});
    return frames;
}

InputFrames moveFrames(float x, float y) { return {{move(x, y)}}; }

InputFrames clickFrames(float x, float y, int button, bool twice, int mods) {
    InputFrames frames = {{move(x, y)}};
    // A single click takes 3 frames and a double click 5, all at one position.
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        frames.push_back({press(InputEvent::Button, button, true)});
        frames.push_back({press(InputEvent::Button, button, false)});
    }
    return withMods(std::move(frames), mods);
}

InputFrames dragFrames(float x0, float y0, float x1, float y1, int steps, int mods) {
    // Ten steps from (0,0) to (100,0) move through x = 10, 20 … 100. The drag then takes steps + 3
    // frames: the move, the press, the steps and the release.
    steps = std::max(steps, 6);
    InputFrames frames = {{move(x0, y0)}, {press(InputEvent::Button, 0, true)}};
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        frames.push_back({move(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)});
    }
    frames.push_back({press(InputEvent::Button, 0, false)});
    return withMods(std::move(frames), mods);
}

InputFrames keyFrames(int mods, int key) {
    InputFrames frames = {{press(InputEvent::Key, key, true)}, {press(InputEvent::Key, key, false)}};
    if (mods == 0) return frames;
    // The modifiers are held around the key, as a hand does; they come up with it.
    frames[0].insert(frames[0].begin(), press(InputEvent::Mods, mods, true));
    // Unlike withMods, the release shares the key-up frame rather than taking a frame of its own.
    frames[1].push_back(press(InputEvent::Mods, mods, false));
    return frames;
}

InputFrames typeFrames(const std::string& text) {
    InputEvent e;
    e.kind = InputEvent::Text;
    e.text = text;
    return {{e}};
}

InputFrames wheelFrames(float x, float y, float amount, int mods) {
    InputEvent turn;
    turn.kind = InputEvent::Wheel;
    // x stays 0, so a wheel turn here is always vertical.
    turn.y = amount;
    // Modifiers that go down with the move make Dear ImGui's queue hold the move back a frame, and
    // the turn behind it; the empty frame keeps their release off the turn's frame, where nothing
    // would hold it back.
    return withMods({{move(x, y)}, {turn}, {}}, mods);
}

InputFrames dropFrames(float x, float y, const std::vector<std::string>& paths) {
    InputEvent drop;
    drop.kind = InputEvent::Drop;
    drop.paths = paths;
    // The pointer reaches the drop position a frame before the paths arrive.
    return {{move(x, y)}, {drop}};
}

// The modifier keys the GLFW back end reports with each modifier flag: the flag, then the key.
static void feedMods(ImGuiIO& io, int mods, bool down) {
    static const struct {
        int flag;
        ImGuiKey key;
    } kMods[] = {{ImGuiMod_Ctrl, ImGuiKey_LeftCtrl}, {ImGuiMod_Shift, ImGuiKey_LeftShift},
                 {ImGuiMod_Alt, ImGuiKey_LeftAlt}};
    for (const auto& m : kMods) {
        if (!(mods & m.flag)) continue;
        // The ImGuiMod_* flag is fed as a key event of its own, then the left-hand key; the
        // right-hand modifier keys are never fed.
        io.AddKeyEvent(static_cast<ImGuiKey>(m.flag), down);
        io.AddKeyEvent(m.key, down);
    }
}

void feedInput(App& app, const std::vector<InputEvent>& events) {
    ImGuiIO& io = ImGui::GetIO();
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case InputEvent::Move: io.AddMousePosEvent(e.x, e.y); break;
        case InputEvent::Button: io.AddMouseButtonEvent(e.button, e.down); break;
        // e.x is the horizontal turn; wheelFrames always leaves it 0.
        case InputEvent::Wheel: io.AddMouseWheelEvent(e.x, e.y); break;
        case InputEvent::Mods: feedMods(io, e.code, e.down); break;
        case InputEvent::Key: io.AddKeyEvent(static_cast<ImGuiKey>(e.code), e.down); break;
        case InputEvent::Text: io.AddInputCharactersUTF8(e.text.c_str()); break;
        case InputEvent::Drop:
            // Appended, so paths dropped earlier and not yet taken stay in front of these.
            app.droppedFiles.insert(app.droppedFiles.end(), e.paths.begin(), e.paths.end());
            break;
        }
    }
}

}  // namespace zul
