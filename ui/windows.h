// ui/windows.h: the editor's windows and bars, each drawn by its own file and called by drawUi in
// the order of the frame. Main thread, inside a Dear ImGui frame.
#pragma once

namespace zul {
struct App;
struct Screen;
namespace ui {

inline constexpr float kToolbarHeight = 56;   // times S
inline constexpr float kStatusBarHeight = 24;  // times S
inline constexpr double kMessageSeconds = 3.5;   // how long the status bar shows what was said
inline constexpr const char* kVersion = "0.4.0";

void toolbar(App& app, float height);          // ui/toolbar.cpp
void statusBar(App& app, float x, float y, float w, float h);  // ui/status_bar.cpp
void drawPreview(App& app);                    // ui/preview.cpp
void drawBrowser(App& app);                    // ui/browser.cpp
void drawArtNetWindow(App& app);               // ui/artnet_window.cpp
void drawDeck(App& app);                       // ui/deck.cpp
void drawInspector(App& app);                  // ui/inspector.cpp
void mappingWindow(App& app);                  // ui/mapping_window.cpp
void drawPerformance(App& app);                // ui/performance.cpp
// ui/first_steps.cpp: the first-run card over the Easy stage, after the stage's canvas was drawn.
void firstStepsCard(App& app, const Screen& screen);

// ui/missing_media.cpp: the "Missing media" window.
void drawMissingMedia(App& app);
// After a show opened: when some of its media files are missing, opens the window and says how many.
void noteMissingMedia(App& app);
// From the Show menu: the window with the show's missing media listed afresh (none, perhaps).
void openMissingMedia(App& app);

// ui/save_with_media.cpp: "Save with media...": asks for the show's name, then copies while the
// popup drawn by drawSaveWithMedia shows the bytes.
void startSaveWithMedia(App& app);
void drawSaveWithMedia(App& app);

}  // namespace ui
}  // namespace zul
