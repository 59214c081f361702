// ui/missing_media.cpp: the "Missing media" window: the show's clips and stage photos whose files
// are gone, found again in a folder at once or pointed at a file one by one. Nothing is relinked
// without a click here. Main thread, inside a UI frame.
#include <imgui.h>

#include <algorithm>

#include "root/app.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "files/media_links.h"
#include "ui/common.h"
#include "ui/main_window.h"
#include "ui/windows.h"

namespace zul::ui {

namespace {

// State of the one Missing media window, reached only through state() and shared by every function
// here.
struct MissingState {
    bool open = false;
    bool place = false;  // centre the window when it next appears
    // Snapshot from the last refresh. dropStaleRows prunes it each frame, and a successful relink
    // rebuilds it.
    std::vector<MediaUse> rows;
};

// Function-local static: built on first use and kept for the whole run.
MissingState& state() {
    static MissingState s;
    return s;
}

void refresh(App& app) {
    state().rows = missingMedia(app.engine.comp, app.outputs.screens);
}

// Rows whose place no longer holds the path they showed (the clip was cleared, loaded again or
// moved) leave the list: they are no longer this window's to fix.
void dropStaleRows(App& app) {
    std::vector<MediaUse>& rows = state().rows;
    // The index moves on only when a row is kept, so an erase never skips the row that slides into
    // its place.
    for (size_t i = 0; i < rows.size();) {
        // A null path means the reference no longer points at anything, and the row is dropped.
        const std::string* path = mediaPath(app.engine.comp, app.outputs.screens, rows[i].ref);
        if (path && *path == rows[i].path) {
            ++i;
        } else {
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void relinked(App& app, int count) {
    // Nothing relinked leaves the show unchanged and the rows as they are. Otherwise the show is
    // marked changed and the list is rebuilt, so relinked rows leave it.
    if (count <= 0) return;
    app.showChanged = true;
    refresh(app);
}

void findInChosenFolder(App& app) {
    const std::string folder = folderDialog(app.window, "Find the missing media in a folder");
    // An empty folder means the dialog was cancelled.
    if (folder.empty()) return;
    std::vector<MediaUse>& rows = state().rows;
    // The count is taken before relinking because relinked may refresh the list. rows refers to
    // state().rows and would then show the new contents.
    const size_t wanted = rows.size();
    const FolderSearch search = findInFolder(folder, rows);
    relinked(app, relinkMedia(app.engine, app.outputs.screens, rows, search.found));
    app.say(searchSentence(search, wanted));
}

void pointRowAtFile(App& app, size_t index) {
    // A copy, not a reference: relinked can rebuild the rows before use.place is read for the
    // message.
    const MediaUse use = state().rows[index];
    // Rows with a non-negative layer get the media filter; the others can only be pointed at the
    // listed photo types.
    const std::string path = use.ref.layer >= 0
                                 ? openFileDialog(app.window, {{kGenFilter, kMediaPatterns}})
                                 : openFileDialog(app.window, {{"Photos", "*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tga"}});
    if (path.empty()) return;
    const std::vector<MediaUse> uses(1, use);
    const std::vector<std::string> paths(1, path);
    relinked(app, relinkMedia(app.engine, app.outputs.screens, uses, paths));
    app.say(use.place + " now uses " + printablePath(fileNameOf(path)));
}

void rowsTable(App& app) {
    std::vector<MediaUse>& rows = state().rows;
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH |
                                  ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingStretchProp;
    // One row per file plus 1.5 for the header, capped at 12: 3 rows give 4.5 frame heights, 20
    // rows give 12 and the rest scroll.
    const float height = std::min(12.0f, static_cast<float>(rows.size()) + 1.5f) * ImGui::GetFrameHeightWithSpacing();
    if (!ImGui::BeginTable("##missing", 4, flags, ImVec2(0, height))) return;
    // The header row stays in place while the table scrolls.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("Where", ImGuiTableColumnFlags_WidthStretch, 1.1f);
    ImGui::TableSetupColumn("File", ImGuiTableColumnFlags_WidthStretch, 1.2f);
    ImGui::TableSetupColumn("Was in", ImGuiTableColumnFlags_WidthStretch, 1.7f);
    ImGui::TableSetupColumn("##pick", ImGuiTableColumnFlags_WidthFixed, buttonWidth("Choose a file..."));
    ImGui::TableHeadersRow();
    // rows.size() stands for no click. The dialog opens after EndTable, because pointRowAtFile can
    // rebuild rows, which would leave row dangling inside the loop.
    size_t pick = rows.size();
    for (size_t i = 0; i < rows.size(); ++i) {
        const MediaUse& row = rows[i];
        ImGui::PushID(static_cast<int>(i));
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(row.place.c_str());
        ImGui::TableNextColumn();
        const std::string name = row.path.empty() ? "(no file named)" : printablePath(fileNameOf(row.path));
        ImGui::TextUnformatted(name.c_str());
        ImGui::TableNextColumn();
        const std::string folder = printablePath(folderOf(row.path));
        ImGui::TextColored(vec4(kMuted), "%s", folder.c_str());
        // The folder column can be cut short, so the full folder is also given as a tooltip.
        if (!folder.empty()) tip(folder.c_str());
        ImGui::TableNextColumn();
        const std::string id = "missing:row:" + std::to_string(i);
        if (iconButton(id.c_str(), IconFolder, "Choose a file...")) pick = i;
        ImGui::PopID();
    }
    ImGui::EndTable();
    if (pick < rows.size()) pointRowAtFile(app, pick);
}

}  // namespace

// Opens the window and says the count only when something is missing; openMissingMedia below opens
// it even when nothing is.
void noteMissingMedia(App& app) {
    refresh(app);
    if (state().rows.empty()) return;
    state().open = state().place = true;
    app.say(missingSentence(state().rows.size()));
}

void openMissingMedia(App& app) {
    refresh(app);
    state().open = state().place = true;
}

void drawMissingMedia(App& app) {
    MissingState& s = state();
    if (!s.open) return;
    // Pruned before drawing, so a clip changed elsewhere leaves the list on the next frame.
    dropStaleRows(app);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // place is set only when the window is opened, so it is centred and focused once and can be
    // moved freely after that.
    if (s.place) {
        ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2), ImGuiCond_Always,
                                ImVec2(0.5f, 0.5f));
        ImGui::SetNextWindowFocus();
        s.place = false;
    }
    // The width is set each time the window appears; a height of 0 lets AlwaysAutoResize follow
    // the row count.
    ImGui::SetNextWindowSize(ImVec2(760 * S, 0), ImGuiCond_Appearing);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDocking | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
    // Begin returns false when the window is not drawn this frame; ImGui still needs the matching
    // End.
    if (!ImGui::Begin("Missing media", &s.open, flags)) {
        ImGui::End();
        return;
    }
    if (s.rows.empty()) {
        note("Every video, picture and stage photo of this show is where the show says.");
    } else {
        const std::string sentence = missingSentence(s.rows.size()) + ". Find them in a folder (its subfolders are "
                                                                      "searched too), or choose each file.";
        note(sentence.c_str());
        ImGui::Dummy(ImVec2(0, 4 * S));
        if (iconButton("missing:find", IconFolder, "Find in folder...", true, kTeal,
                       "Looks for files of the same names (and sizes) in a folder and its subfolders"))
            findInChosenFolder(app);
        ImGui::Dummy(ImVec2(0, 4 * S));
        rowsTable(app);
    }
    ImGui::Dummy(ImVec2(0, 4 * S));
    // Does the same as the title bar's close button: both clear s.open.
    if (iconButton("missing:close", IconNone, "Close")) s.open = false;
    ImGui::End();
}

}  // namespace zul::ui
