// ui/record_popup.cpp: see record_popup.h. The popup keeps the choices being made in a
// function-local draft until Start hands them to the recording. Main thread, inside a UI frame.
#include <imgui.h>

#include <cstdio>
#include <string>

#include "core/dialogs.h"
#include "core/paths.h"
#include "root/app.h"
#include "root/recording.h"
#include "ui/common.h"
#include "ui/record_popup.h"

namespace zul::ui {

// This red fills the button while a recording runs and colours the dot when none does.
static const Rgba kRecordFill{0.93f, 0.22f, 0.26f, 0.9f};

namespace {

// The popup's choices. They live between frames and between openings, and are kept until Start
// succeeds.
struct Draft {
    RecordRequest request;
    bool chosen = false;  // the user picked the file; else a new default name at each opening
};

// A function-local static: one draft for the whole program, made on first use.
Draft& draft() {
    static Draft d;
    return d;
}

// Replaces the extension only when the last dot lies inside the file name and isn't its first
// character. Otherwise the extension is appended. "/v/show.mp4" becomes "/v/show" plus the new
// one; "/v/.hidden" and "a.b/c" keep their whole text.
std::string withExtension(const std::string& path, VideoFormat f) {
    const size_t slash = path.rfind('/'), dot = path.rfind('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExt ? path.substr(0, dot) : path) + formatExtension(f);
}

// Whole seconds as minutes and two-digit seconds, the fraction dropped: 125.7 gives "2:05".
// Minutes have no upper bound.
std::string clockText(double seconds) {
    const long s = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// Unless the user picked a file, each opening makes a fresh default path for the format in the
// draft.
void openRecordPopup() {
    Draft& d = draft();
    if (!d.chosen) d.request.path = defaultRecordingPath(d.request.format);
    ImGui::OpenPopup("record");
}

void whatRows(App& app, RecordRequest& r) {
    heading("RECORD");
    // A negative screen means the composition; choosing it stores -1.
    if (ImGui::RadioButton("The composition", r.screen < 0)) r.screen = -1;
    spot(app, "record:composition");
    for (int i = 0; i < static_cast<int>(app.outputs.screens.size()); ++i) {
        // The ID keeps buttons apart when two screens share a name.
        ImGui::PushID(i);
        const std::string label = app.outputs.screens[i].name + ", as its projector shows it";
        if (ImGui::RadioButton(label.c_str(), r.screen == i)) r.screen = i;
        spot(app, "record:screen:" + std::to_string(i));
        ImGui::PopID();
    }
}

void fileRows(App& app, Draft& d) {
    RecordRequest& r = d.request;
    heading("FILE");
    ImGui::TextUnformatted(r.path.c_str());
    if (ImGui::Button("Choose...")) {
        // The dialog suggests the current file's stem with the extension of the current format.
        const std::string name = fileStem(r.path) + formatExtension(r.format);
        // The +1 hands the dialog the extension without its first character.
        const std::string chosen = saveFileDialog(app.window, name, formatLabel(r.format), formatExtension(r.format) + 1);
        if (!chosen.empty()) {
            r.path = chosen;
            // After a choice the format follows the chosen file's extension, so the path and the
            // format agree.
            r.format = formatForPath(chosen);
            d.chosen = true;
        }
    }
    spot(app, "record:choose");
    heading("FORMAT");
    for (VideoFormat f : {VideoFormat::Mp4H264, VideoFormat::MkvFfv1}) {
        // The second test keeps a click on the format already set from rewriting the path.
        if (ImGui::RadioButton(formatLabel(f), r.format == f) && r.format != f) {
            r.format = f;
            r.path = withExtension(r.path, f);
        }
        spot(app, f == VideoFormat::Mp4H264 ? "record:mp4" : "record:mkv");
    }
    if (!formatAvailable(r.format)) note("This build of the video library lacks this format's encoder: the other is used.");
    if (ImGui::RadioButton("30 pictures a second", r.fps == 30)) r.fps = 30;
    spot(app, "record:30");
    ImGui::SameLine();
    if (ImGui::RadioButton("60", r.fps == 60)) r.fps = 60;
    spot(app, "record:60");
}

// One popup, two faces, picked each frame from the recording status: Stop while a recording runs,
// otherwise the draft's choices and Start.
void recordPopup(App& app) {
    if (!ImGui::BeginPopup("record")) return;
    Draft& d = draft();
    const RecordingStatus status = recordingStatus();
    if (status.on) {
        heading("RECORDING");
        ImGui::Text("%s  (%lld pictures dropped)", clockText(status.seconds).c_str(), static_cast<long long>(status.dropped));
        ImGui::TextUnformatted(status.path.c_str());
        if (ImGui::Button("Stop")) {
            stopRecording(app);
            ImGui::CloseCurrentPopup();
        }
        spot(app, "record:stop");
    } else {
        whatRows(app, d.request);
        fileRows(app, d);
        ImGui::Separator();
        if (ImGui::Button("Start")) {
            // The default place is made when needed; a folder the user chose must exist.
            if (!d.chosen) makeFolders(videosFolder());
            std::string err;
            if (startRecording(app, d.request, &err)) {
                // On success the draft forgets the chosen file, so the next opening proposes a new
                // default name. On failure the popup stays open with the draft as it was, and the
                // error goes to the status bar.
                d.chosen = false;
                ImGui::CloseCurrentPopup();
            } else {
                app.say(err);
            }
        }
        spot(app, "record:start");
    }
    // Must run before EndPopup, while the popup is still the current window.
    keepPopupOnScreen();
    ImGui::EndPopup();
}

}  // namespace

// Drawn every frame. The popup is begun here, in the same ID scope where openRecordPopup opened
// it, so the name "record" refers to the same popup.
void recordButton(App& app, bool narrow) {
    const RecordingStatus status = recordingStatus();
    // Narrow: the dot alone (the status bar tells the time recorded).
    const std::string label = narrow ? "" : status.on ? "Rec " + clockText(status.seconds) : "Record";
    // The running state lights the button with kRecordFill.
    if (iconButton("record", IconNone, label.c_str(), status.on, kRecordFill,
                   "Record the composition or a screen's picture, with its sound, to a video file"))
        openRecordPopup();
    // The button's icon: a dot, red, or white on the red of a running recording.
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    // The dot's radius is 0.3 times this size. Its centre sits half this size past the left
    // padding, and the padding shrinks to 0.7 of FramePadding.x when there is no label.
    const float f = 0.95f * ImGui::GetFontSize();
    const float pad = label.empty() ? 0.7f * ImGui::GetStyle().FramePadding.x : ImGui::GetStyle().FramePadding.x;
    // White on the red of a running recording, red otherwise.
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(a.x + pad + f / 2, (a.y + b.y) / 2), 0.3f * f,
                                                status.on ? IM_COL32(255, 255, 255, 255) : packed(kRecordFill, 1));
    recordPopup(app);
}

}  // namespace zul::ui
