// ui/save_with_media.cpp: "Save with media...": the show saved into a new folder beside a "media"
// folder holding a copy of every file it uses; the popup shows the bytes copied and can stop it.
// The copying runs a slice per frame; the show file is written after the last copy. Main thread.
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "root/app.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "files/media_links.h"
#include "files/show_file.h"
#include "ui/common.h"
#include "ui/windows.h"

namespace zul::ui {

namespace {

constexpr const char* kPopup = "Save with media";
constexpr double kFrameBudgetSeconds = 0.012;  // copying time per frame, so the show keeps playing
constexpr int64_t kSliceBytes = int64_t{1} << 20;

struct CollectUi {
    bool running = false;
    bool openPopup = false;
    CollectJob job;
};

CollectUi& state() {
    static CollectUi s;
    return s;
}

std::string megabytes(int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

void finish(App& app) {
    const CollectJob& job = state().job;
    std::string err;
    if (!saveCollectedShow(app.show, job, &err)) {
        app.say(err + ". The folder " + printablePath(job.folder) + " is incomplete: it holds no show.");
        return;
    }
    app.showPath = job.showFile;
    app.showChanged = false;
    app.say("Saved " + fileStem(job.showFile) + " with " + std::to_string(job.copies.size()) +
            (job.copies.size() == 1 ? " media file" : " media files") + " in its folder");
}

void stop(App& app, const std::string& why) {
    CollectUi& s = state();
    s.running = false;
    s.job = CollectJob{};
    app.say(why);
}

// One frame of copying.
void copySlice(App& app) {
    CollectUi& s = state();
    const auto start = std::chrono::steady_clock::now();
    std::string err;
    CollectState result = CollectState::Running;
    do {
        result = collectStep(s.job, kSliceBytes, &err);
    } while (result == CollectState::Running &&
             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kFrameBudgetSeconds);
    if (result == CollectState::Failed) {
        stop(app, err + ". The folder " + printablePath(s.job.folder) + " is incomplete: it holds no show.");
    } else if (result == CollectState::Done) {
        finish(app);
        s.running = false;
        s.job = CollectJob{};
    }
}

}  // namespace

void startSaveWithMedia(App& app) {
    CollectUi& s = state();
    if (s.running) return;
    const std::string chosen =
        saveFileDialog(app.window, app.engine.comp.name + ".zul", "Mervok Visual Engine show", "zul.json");
    if (chosen.empty()) return;
    // The show goes into a new folder named after it, beside where the dialog pointed.
    std::string name = fileNameOf(chosen), stem = name;
    if (const size_t dot = stem.find('.'); dot != std::string::npos && dot > 0) stem = stem.substr(0, dot);
    const std::string showFile = folderOf(chosen) + stem + "/" + name;
    std::string err;
    CollectJob job;
    if (!planCollect(showMedia(app.engine.comp, app.outputs.screens), showFile, &job, &err)) {
        app.say(err);
        return;
    }
    s.job = std::move(job);
    s.running = s.openPopup = true;
}

void drawSaveWithMedia(App& app) {
    CollectUi& s = state();
    if (s.openPopup) {
        ImGui::OpenPopup(kPopup);
        s.openPopup = false;
    }
    if (!ImGui::BeginPopupModal(kPopup, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings))
        return;
    if (!s.running) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const CollectJob& job = s.job;
    const std::string where = "Into " + printablePath(job.folder);
    ImGui::TextUnformatted(where.c_str());
    const int64_t total = std::max<int64_t>(job.totalBytes, 1);
    const float fraction = std::min(1.0f, static_cast<float>(static_cast<double>(job.copiedBytes) / total));
    const std::string progress = megabytes(std::min(job.copiedBytes, job.totalBytes)) + " of " + megabytes(job.totalBytes);
    ImGui::ProgressBar(fraction, ImVec2(420 * S, 0), progress.c_str());
    spot(app, "collect:progress");
    const bool cancel = iconButton("collect:cancel", IconNone, "Cancel");
    ImGui::EndPopup();
    if (cancel) {
        cancelCollect(s.job);
        stop(app, "Save with media stopped: nothing was saved");
        return;
    }
    copySlice(app);
}

}  // namespace zul::ui
