// ui/device_popups.h: the toolbar's "audio" and "midi" popups, which list and open devices.
#pragma once

namespace zul {
struct App;
namespace ui {

// Called when the toolbar's button is clicked: refresh what the popup lists, then open it.
void openAudioPopup(App& app);
void openMidiPopup(App& app);
// Draw the popups while open; call right after the button, every frame.
void audioPopup(App& app);
void midiPopup(App& app);

}  // namespace ui
}  // namespace zul
