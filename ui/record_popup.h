// ui/record_popup.h: the toolbar's Record button and its popup (what to record, the file, the
// format, the frame rate, Start and Stop). The recording itself is root/recording.h's.
#pragma once

namespace zul {
struct App;
namespace ui {

// The button, then its popup while open; in the toolbar's line, after Go live. `narrow`: the
// toolbar's short labels.
void recordButton(App& app, bool narrow);

}  // namespace ui
}  // namespace zul
