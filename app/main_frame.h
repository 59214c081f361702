// app/main_frame.h: one frame of the main loop as a flat list of steps, shared by the interactive
// loop and the self-test driver, which feeds its input between the two halves. Main thread.
#pragma once

struct GLFWwindow;

namespace zul {
struct App;
struct Target;

struct LoopState {
    double last = 0;           // seconds on the loop's clock at the previous frame
    double lastAutosave = 0;
    int swapInterval = 1;
    double step = 0;           // > 0: a steady clock advancing this many seconds per frame (the
                               // engine's and the interface's); 0: the wall clock
    bool autosave = true;      // tool runs never write the user's autosave
    bool saveFailureTold = false;  // a failed autosave is told once a run
    double lastWall = 0;       // wall-clock seconds at the previous frame, 0 before the first
    bool profiling = false;    // GPU pass times are measured whatever the Performance window does
    double interfaceSeconds = 0;  // CPU time of the last frame's interface, listed with the next frame's steps
    Target* uiTarget = nullptr;  // when set, the editor is drawn into it instead of the window
};

// SIGTERM and SIGINT ask the editor window to close at the next poll, so the normal shutdown
// (and its autosave) runs.
void installCloseSignals();
void pollEvents(GLFWwindow* window);

// Polls events, advances and renders the engine, serves Art-Net and the output windows, then
// starts the user-interface back ends' frame. Input for this frame may be queued into Dear
// ImGui's IO after it returns.
void beginFrame(App& app, LoopState& state);
// Draws the editor (and the fading splash), renders it into the window (swapped) or into
// `uiTarget`, and autosaves once a minute.
void endFrame(App& app, LoopState& state);

// Renders the finished user-interface frame into the window and swaps, or into `target` when
// given (left bound to no framebuffer afterwards).
void presentUi(GLFWwindow* window, Target* target);

}  // namespace zul
