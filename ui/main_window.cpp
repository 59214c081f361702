// ui/main_window.cpp: the editor window's frame: toolbar, status bar, the Easy work area or the Pro
// dock space with its six windows, the keyboard shortcuts, dropped files and the MIDI-learn banner;
// and the show and media flows they share. Main thread, inside a UI frame.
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

static const char* const kDockName = "ZulDock2";

// --- Dock layout

DockPlan dockPlan(float width, float height) {
    DockPlan plan;
    if (width < 1400) plan.rightColumn = 0.3f;  // the deck's columns want the room more than the Preview
    if (height < kShortWorkArea) {
        plan.topRow = 0.5f;
        plan.artNetBesidePreview = true;
    }
    return plan;
}

// The first-run arrangement: Mapping and Deck tabbed top left, Inspector and Browser side by side
// below them, Preview over Art-Net on the right. On a short work area (a 1280 x 720 or 1366 x 768
// screen) the lower row gets half the height and Art-Net becomes a tab behind the Preview, which
// then has the whole right column. Applied once per run, and only while the layout file holds no
// split of the dock space (the user's own arrangement wins).
// True when the layout was built afresh this frame.
static bool layOutDock(ImGuiID dock, const ImVec2& size) {
    static bool laidOut = false;
    if (laidOut) return false;
    laidOut = true;
    ImGuiDockNode* node = ImGui::DockBuilderGetNode(dock);
    if (node && node->IsSplitNode()) return false;
    const DockPlan plan = dockPlan(size.x / S, size.y / S);
    ImGui::DockBuilderRemoveNode(dock);
    ImGui::DockBuilderAddNode(dock, ImGuiDockNodeFlags_DockSpace);
    ImGui::DockBuilderSetNodeSize(dock, size);
    ImGuiID left = 0, right = 0, top = 0, bottom = 0, bottomLeft = 0, bottomRight = 0, rightTop = 0, rightBottom = 0;
    ImGui::DockBuilderSplitNode(dock, ImGuiDir_Right, plan.rightColumn, &right, &left);
    ImGui::DockBuilderSplitNode(left, ImGuiDir_Up, plan.topRow, &top, &bottom);
    ImGui::DockBuilderSplitNode(bottom, ImGuiDir_Left, 0.5f, &bottomLeft, &bottomRight);
    if (plan.artNetBesidePreview)
        rightTop = rightBottom = right;
    else
        ImGui::DockBuilderSplitNode(right, ImGuiDir_Up, 0.55f, &rightTop, &rightBottom);
    ImGui::DockBuilderDockWindow("Mapping", top);
    ImGui::DockBuilderDockWindow("Deck", top);
    ImGui::DockBuilderDockWindow("Inspector", bottomLeft);
    ImGui::DockBuilderDockWindow("Browser", bottomRight);
    ImGui::DockBuilderDockWindow("Preview", rightTop);  // first: the tab shown when they share
    ImGui::DockBuilderDockWindow("Art-Net", rightBottom);
    ImGui::DockBuilderFinish(dock);
    return true;
}

// The dock keeps its proportions when the editor window changes size. Left alone, the node that
// holds the dock space's centre takes every pixel gained or lost, so shrinking the window
// squashed the lower row to its tab bars.
static void keepDockProportions(ImGuiID dock, const ImVec2& size) {
    static ImVec2 last(0, 0);
    ImGuiDockNode* root = ImGui::DockBuilderGetNode(dock);
    if (!root || last.x <= 0 || last.y <= 0 || (last.x == size.x && last.y == size.y)) {
        last = size;
        return;
    }
    const float fx = size.x / last.x, fy = size.y / last.y;
    last = size;
    std::vector<ImGuiDockNode*> nodes{root};
    while (!nodes.empty()) {
        ImGuiDockNode* n = nodes.back();
        nodes.pop_back();
        n->SizeRef.x *= fx;
        n->SizeRef.y *= fy;
        for (ImGuiDockNode* child : n->ChildNodes)
            if (child) nodes.push_back(child);
    }
}

// Where Art-Net shares the Preview's pane, the Preview is the tab in front: the windows join
// their pane over the first frames of a fresh layout, and then its tab is chosen.
static void showPreviewTab(bool freshLayout) {
    static int frames = 0;
    if (freshLayout) frames = 10;
    if (frames == 0) return;
    --frames;
    ImGuiWindow* preview = ImGui::FindWindowByName("Preview");
    if (preview && preview->DockNode && preview->DockNode->TabBar)
        preview->DockNode->TabBar->NextSelectedTabId = preview->TabId;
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
    const bool fresh = layOutDock(dock, size);
    if (!fresh) keepDockProportions(dock, size);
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
        showPreviewTab(freshLayout);
    }
    drawMissingMedia(app);
    drawSaveWithMedia(app);
    drawPerformance(app);
    shortcuts(app);
    takeDroppedFiles(app);
    learnBanner(app);
    // Whatever no control took this frame is let go, never loaded later into whatever slot the
    // pointer happens to pass.
    app.droppedFiles.clear();
}

}  // namespace zul
