// ui/main_window.cpp: the editor window's frame: toolbar, status bar, the Easy work area or the Pro
// dock space with its six windows, the keyboard shortcuts, dropped files, the MIDI-learn banner and
// the status message; and the show and media flows they share. Main thread, inside a UI frame.
// --- Frame  --- Dock layout  --- Shortcuts  --- Dropped files  --- Overlays  --- Show flows
#include "ui/main_window.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>

#include "root/app.h"
#include "root/show_actions.h"
#include "root/targets.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "engine/engine.h"
#include "engine/tempo.h"
#include "files/mapping_file.h"
#include "files/show_file.h"
#include "mapping/shape_ops.h"
#include "ui/common.h"
#include "ui/windows.h"

namespace zul {
namespace ui {

static constexpr double kMessageSeconds = 3.5;
static const char* const kDockName = "ZulDock2";

// --- Dock layout

// The first-run arrangement: Mapping and Deck tabbed top left, Inspector and Browser side by side
// below them, Preview over Art-Net on the right. Applied once per run, and only while the layout
// file holds no split of the dock space (the user's own arrangement wins).
// True when the layout was built afresh this frame.
static bool layOutDock(ImGuiID dock, const ImVec2& size) {
    static bool laidOut = false;
    if (laidOut) return false;
    laidOut = true;
    ImGuiDockNode* node = ImGui::DockBuilderGetNode(dock);
    if (node && node->IsSplitNode()) return false;
    ImGui::DockBuilderRemoveNode(dock);
    ImGui::DockBuilderAddNode(dock, ImGuiDockNodeFlags_DockSpace);
    ImGui::DockBuilderSetNodeSize(dock, size);
    ImGuiID left = 0, right = 0, top = 0, bottom = 0, bottomLeft = 0, bottomRight = 0, rightTop = 0, rightBottom = 0;
    ImGui::DockBuilderSplitNode(dock, ImGuiDir_Right, 0.33f, &right, &left);
    ImGui::DockBuilderSplitNode(left, ImGuiDir_Up, 0.56f, &top, &bottom);
    ImGui::DockBuilderSplitNode(bottom, ImGuiDir_Left, 0.5f, &bottomLeft, &bottomRight);
    ImGui::DockBuilderSplitNode(right, ImGuiDir_Up, 0.55f, &rightTop, &rightBottom);
    ImGui::DockBuilderDockWindow("Mapping", top);
    ImGui::DockBuilderDockWindow("Deck", top);
    ImGui::DockBuilderDockWindow("Inspector", bottomLeft);
    ImGui::DockBuilderDockWindow("Browser", bottomRight);
    ImGui::DockBuilderDockWindow("Preview", rightTop);
    ImGui::DockBuilderDockWindow("Art-Net", rightBottom);
    ImGui::DockBuilderFinish(dock);
    return true;
}

// True when the dock layout was built afresh this frame.
static bool dockHost(App& app) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const ImVec2 pos(app.workArea[0], app.workArea[1]), size(app.workArea[2], app.workArea[3]);
    ImGui::SetNextWindowPos(pos);
    ImGui::SetNextWindowSize(size);
    ImGui::SetNextWindowViewport(vp->ID);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4 * S, 4 * S));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.03f, 0.035f, 0.05f, 1));
    ImGui::Begin("##host", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoDocking);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    const ImGuiID dock = ImGui::GetID(kDockName);
    const bool fresh = layOutDock(dock, vp->Size);
    ImGui::DockSpace(dock, ImVec2(0, 0), ImGuiDockNodeFlags_PassthruCentralNode);
    // The middle of the dock space's outermost splitter, for the developer tools.
    const ImGuiDockNode* root = ImGui::DockBuilderGetNode(dock);
    if (root && root->IsSplitNode() && root->ChildNodes[0]) {
        const ImGuiDockNode* first = root->ChildNodes[0];
        const float half = ImGui::GetStyle().DockingSeparatorSize / 2;
        const bool across = root->SplitAxis == ImGuiAxis_X;
        app.spots["splitter"] = {across ? first->Pos.x + first->Size.x + half : first->Pos.x + first->Size.x / 2,
                                 across ? first->Pos.y + first->Size.y / 2 : first->Pos.y + first->Size.y + half};
    }
    ImGui::End();
    return fresh;
}

// --- Shortcuts

static void shortcuts(App& app) {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput) return;
    const bool ctrl = io.KeyCtrl;
    Composition& comp = app.engine.comp;
    if (ctrl && ImGui::IsKeyPressed(ImGuiKey_S)) saveShowAs(app, io.KeyShift);
    if (ctrl && ImGui::IsKeyPressed(ImGuiKey_O)) openShow(app);
    if (!ctrl && ImGui::IsKeyPressed(ImGuiKey_T)) tapTempo(app.engine);
    if (!ctrl && ImGui::IsKeyPressed(ImGuiKey_B)) comp.blackout = !comp.blackout;
    for (int i = 0; i < 9; ++i)
        if (!ctrl && ImGui::IsKeyPressed(static_cast<ImGuiKey>(ImGuiKey_1 + i)) && comp.columns > i)
            fireColumn(app, i);
    const bool mappingBusy = app.drawing || app.pointsMode || app.tracing;
    if (!app.easy && !mappingBusy && ImGui::IsKeyPressed(ImGuiKey_Delete)) {
        if (Clip* clip = app.selectedClip()) {
            if (app.engine.comp.layers[app.selLayer].active == app.selClip) app.engine.stopLayer(app.selLayer);
            app.engine.clearClip(*clip);
        }
    }
    if (app.midiLearn && ImGui::IsKeyPressed(ImGuiKey_Escape)) {
        app.midiLearn = false;
        app.learnTarget.clear();
    }
}

// --- Dropped files

// A dropped document: a mapping file loads into the show, anything else opens as a show (a Mervok
// Mapper show is imported).
static void openDroppedDocument(App& app, const std::string& path) {
    if (isMappingFile(path)) {
        loadMappingAndSay(app, path);
        return;
    }
    openShowFile(app, path, ". Save it to keep it.");
}

// What the controls drawn this frame left: every control that takes files (a deck slot, a shape on
// the stage, the canvas for a photo) took its drop while it was drawn and left documents alone.
static void takeDroppedFiles(App& app) {
    if (app.droppedFiles.empty()) return;
    const std::string path = app.droppedFiles.front();
    app.droppedFiles.clear();
    if (isDocumentDrop(path)) {
        openDroppedDocument(app, path);
        return;
    }
    if (!app.easy) {
        // Wherever it fell (the canvas, the crossfader, a Browser tile), media goes to the selected slot.
        loadIntoSelected(app, path);
        return;
    }
    // A drop that no shape on the stage took goes to the selected shape.
    auto& screens = app.outputs.screens;
    Screen* screen = screens.empty() ? nullptr : &screens[std::clamp(app.editScreen, 0, static_cast<int>(screens.size()) - 1)];
    if (!screen || screen->slices.empty()) {
        app.say("Add a shape first, then drop the file onto it");
        return;
    }
    const int slice = std::clamp(app.editSlice, 0, static_cast<int>(screen->slices.size()) - 1);
    setShapeMedia(app, screen->slices[slice], path);
}

// --- Overlays

static void learnBanner(App& app) {
    // While a popup is open (the MIDI popup, whose learn button says the same) the banner waits:
    // drawn over everything, it would cover the popup's text in a narrow window.
    if (!app.midiLearn || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) return;
    const char* text = app.learnTarget.empty()
                           ? "MIDI learn: click anything outlined in teal, then press a key or move a knob.  Esc to finish."
                           : "Now press a key or move a knob for it.  Esc to finish.";
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImVec2 ts = ImGui::CalcTextSize(text);
    const ImVec2 tp(vp->Pos.x + (vp->Size.x - ts.x) / 2, vp->Pos.y + kToolbarHeight * S + 6 * S);
    const ImVec2 a(tp.x - 14 * S, tp.y - 5 * S), b(tp.x + ts.x + 14 * S, tp.y + ts.y + 5 * S);
    dl->AddRectFilled(a, b, IM_COL32(40, 30, 8, 235), 12 * S);
    dl->AddRect(a, b, kGoldU, 12 * S, 1.2f * S);
    dl->AddText(tp, IM_COL32(255, 214, 140, 255), text);
    app.spots[app.learnTarget.empty() ? "banner:learn" : "banner:waiting"] = {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

static void statusMessage(App& app) {
    const double age = app.engine.time - app.messageTime;
    if (app.message.empty() || age < 0 || age > kMessageSeconds) return;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    ImGui::PushFont(fBody, 15);
    const ImVec2 ts = ImGui::CalcTextSize(app.message.c_str());
    const float slide = (1 - std::min(6 * static_cast<float>(age), 1.0f)) * 14 * S;
    const ImVec2 tp(vp->Pos.x + vp->Size.x - ts.x - 40 * S,
                    vp->Pos.y + vp->Size.y - ts.y - kStatusBarHeight * S - 26 * S + slide);
    const float a = std::clamp(2 * (static_cast<float>(kMessageSeconds - age)), 0.0f, 1.0f);
    const ImVec2 b0(tp.x - 26 * S, tp.y - 11 * S), b1(tp.x + ts.x + 14 * S, tp.y + ts.y + 11 * S);
    dl->AddRectFilled(b0, b1, ImGui::GetColorU32(ImVec4(20 / 255.0f, 24 / 255.0f, 32 / 255.0f, 0.97f * a)), 10 * S);
    const uint32_t gold = ImGui::GetColorU32(ImVec4(245 / 255.0f, 170 / 255.0f, 31 / 255.0f, a));
    dl->AddRect(b0, b1, gold, 10 * S, 1.2f * S);
    dl->AddCircleFilled(ImVec2(tp.x - 13 * S, tp.y + ts.y / 2), 4 * S, gold);
    dl->AddText(tp, ImGui::GetColorU32(ImVec4(232 / 255.0f, 236 / 255.0f, 241 / 255.0f, a)), app.message.c_str());
    ImGui::PopFont();
}

// --- Show flows

bool isDocumentDrop(const std::string& path) {
    auto endsWith = [&path](const char* end) {
        const size_t n = std::char_traits<char>::length(end);
        if (path.size() <= n || path[path.size() - n - 1] == '/') return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != end[i]) return false;
        return true;
    };
    return endsWith(".json") || endsWith(".zulmap");
}

// Opens the show and says so; false with the reason in *err (nothing said).
static bool openShowQuietly(App& app, const std::string& path, const char* importSuffix, std::string* err) {
    if (!loadShow(app, path, err)) return false;
    // A Mervok Mapper show is imported and leaves no path: saving it asks for a name.
    if (!app.showPath.empty()) {
        app.say("Opened " + fileStem(path));
    } else {
        app.say("Imported " + fileStem(path) + importSuffix);
    }
    noteMissingMedia(app);
    return true;
}

void openShowFile(App& app, const std::string& path, const char* importSuffix) {
    std::string err;
    if (!openShowQuietly(app, path, importSuffix, &err)) app.say(err);
}

void loadMappingAndSay(App& app, const std::string& path) {
    std::string err;
    app.say(loadMapping(app, path, &err)
                ? "Loaded the mapping " + fileStem(path) + ". Your clips and effects stay as they were."
                : err);
}

void openGivenFile(App& app, const std::string& path) {
    if (isMappingFile(path)) {
        loadMappingAndSay(app, path);
        return;
    }
    std::string err;
    if (openShowQuietly(app, path, " from Mervok Mapper. Save it to keep it.", &err)) return;
    const size_t slash = path.find_last_of('/');
    app.say((slash == std::string::npos ? path : path.substr(slash + 1)) + ": " + err);
}

void saveShowAs(App& app, bool ask) {
    std::string path = app.showPath;
    if (ask || path.empty()) {
        path = saveFileDialog(app.window, app.engine.comp.name + ".zul", "Mervok Visual Engine show", "zul.json");
        if (path.empty()) return;
    }
    std::string err;
    if (saveShow(app.show, path, &err)) {
        app.showPath = path;
        app.showChanged = false;
        app.say("Saved " + fileStem(path));
    } else {
        app.say(err);
    }
}

void openShow(App& app) {
    const std::string path =
        openFileDialog(app.window, {{"Shows (Mervok Visual Engine or Mervok Mapper)", "*.zul.json;*.json"}});
    if (path.empty()) return;
    openShowFile(app, path, " from Mervok Mapper. Save it to keep it.");
}

void loadIntoSelected(App& app, const std::string& path) {
    Clip* clip = app.selectedClip();
    if (!clip) {
        app.say("Add a layer to the deck first, then load the file into one of its slots");
        return;
    }
    if (app.engine.setMedia(*clip, path)) {
        app.engine.trigger(app.selLayer, app.selClip);
        app.say("Loaded " + clip->name);
    } else {
        app.say(clip->name + ": " + clip->error);
    }
}

std::string& browserFilter() {
    static std::string filter;
    return filter;
}

bool matches(const std::string& name) {
    const std::string& filter = browserFilter();
    if (filter.empty()) return true;
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    return lower(name).find(lower(filter)) != std::string::npos;
}

}  // namespace ui

// --- Frame

void drawUi(App& app) {
    using namespace ui;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float barH = kToolbarHeight * S, statusH = kStatusBarHeight * S;
    app.workArea = {vp->Pos.x, vp->Pos.y + barH, vp->Size.x, vp->Size.y - barH - statusH};
    const float statusY = vp->Pos.y + vp->Size.y - statusH;

    toolbar(app, barH);
    if (app.easy) {
        statusBar(app, vp->Pos.x, statusY, vp->Size.x, statusH);
        mappingWindow(app);
    } else {
        const bool freshLayout = dockHost(app);
        statusBar(app, vp->Pos.x, statusY, vp->Size.x, statusH);
        // Tabs take their order from the first frame a window appears in: Mapping comes before
        // Deck, although the Deck is drawn first every frame.
        if (freshLayout) {
            ImGui::Begin("Mapping");
            ImGui::End();
        }
        drawDeck(app);
        drawPreview(app);
        drawInspector(app);
        drawBrowser(app);
        mappingWindow(app);
        drawArtNetWindow(app);
    }
    drawMissingMedia(app);
    drawSaveWithMedia(app);
    drawPerformance(app);
    shortcuts(app);
    takeDroppedFiles(app);
    learnBanner(app);
    statusMessage(app);
    // Whatever no control took this frame is let go, never loaded later into whatever slot the
    // pointer happens to pass.
    app.droppedFiles.clear();
}

}  // namespace zul
