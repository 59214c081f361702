// ui/mapping_window.cpp: the mapping window: Easy mode's stage or Pro mode's dockable "Mapping":
// header, slice chips, add/order/remove, tools, undo and redo, the canvas frame with its preview
// and drops, the side panel and the history commit check. The canvas's own edits are in
// mapping_canvas, the Displays popup and the Pro properties in files of their own. Main thread.
// --- Header  --- Slice list  --- Slice buttons  --- Tools  --- Undo  --- Canvas  --- Window
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "root/app.h"
#include "root/show_actions.h"
#include "core/paths.h"
#include "engine/gl_objects.h"
#include "engine/image_file.h"
#include "files/builtin_shows.h"
#include "mapping/canvas_geometry.h"
#include "mapping/history.h"
#include "mapping/shape_ops.h"
#include "mapping/shape_presets.h"
#include "ui/canvas_tools.h"
#include "ui/common.h"
#include "ui/easy_panel.h"
#include "ui/main_window.h"
#include "ui/mapping_actions.h"
#include "ui/mapping_canvas.h"
#include "ui/mapping_window.h"
#include "ui/show_room.h"
#include "ui/windows.h"

namespace zul::ui {

namespace {

// Tints handed to iconButton along with its lit flag; kClear goes with the buttons whose lit flag
// is always false here.
const Rgba kClear{0, 0, 0, 0};
const Rgba kOnColour{0.96f, 0.67f, 0.12f, 0.92f};
const Rgba kToggleTeal{0.11f, 0.78f, 0.78f, 0.45f};
const Rgba kToolTeal{0.11f, 0.78f, 0.78f, 0.55f};
const Rgba kDrawColour{0.96f, 0.67f, 0.12f, 0.8f};
const Rgba kMaskColour{0.96f, 0.25f, 0.37f, 0.8f};
const Rgba kXmasColour{0.86f, 0.2f, 0.22f, 0.92f};

// Returned as int so it compares directly with the int indices editSlice and the loop counters.
int sliceCount(const Screen& screen) { return static_cast<int>(screen.slices.size()); }

// Clears both kinds of point selection; several call sites below clear only selectedPoints.
void clearPointSelections(App& app) {
    app.selectedPoints.clear();
    app.selectedOutlinePoints.clear();
}

// Matches a checkbox's layout: a square as wide as the frame height, the inner spacing, then the
// label. flow gets the space the checkbox will take before it is drawn.
float checkboxWidth(const char* label) {
    return ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x + ImGui::CalcTextSize(label).x;
}

// --- Header

void screenChooser(App& app) {
    // Indexes with editScreen without a check; mappingFrame clamps it before header runs. Picking
    // a screen resets editSlice to 0 because the old index may not exist on the new screen.
    std::vector<Screen>& screens = app.outputs.screens;
    ImGui::SetNextItemWidth(140 * S);
    if (ImGui::BeginCombo("##screen", screens[app.editScreen].name.c_str())) {
        for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
            // The index ID keeps two screens with the same name apart.
            ImGui::PushID(i);
            if (ImGui::Selectable(screens[i].name.c_str(), i == app.editScreen)) {
                app.editScreen = i;
                app.editSlice = 0;
                app.selectedPoints.clear();
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    spot(app, "screen");
    tip("The output screen you are editing. Each screen is one projector or display.");
}

void displayChooser(App& app, Screen& screen, const std::vector<Monitor>& displays) {
    const float width = (app.easy ? 320 : 220) * S;
    flow(width);
    // An index past the end of the list, such as a display that was unplugged, shows the window
    // label. screen.monitor itself is left unchanged until the user picks an entry.
    const bool valid = screen.monitor >= 0 && screen.monitor < static_cast<int>(displays.size());
    const std::string preview = valid ? displayLabel(displays, screen.monitor, false) : "A window on this screen";
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo("##mon", preview.c_str())) {
        // -1 stands for the window entry, and any negative monitor marks it as selected.
        if (ImGui::Selectable("A window on this screen", screen.monitor < 0)) screen.monitor = -1;
        for (int i = 0; i < static_cast<int>(displays.size()); ++i) {
            ImGui::PushID(i);
            if (ImGui::Selectable(displayLabel(displays, i, true).c_str(), screen.monitor == i)) screen.monitor = i;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    spot(app, "mon");
    tip("Which display or projector this screen fills");
}

// One icon button that flips a flag; lit while the flag is set.
void toggleButton(const char* id, int icon, const char* label, bool& flag, const Rgba& colour, const char* tooltip) {
    flow(buttonWidth(label));
    if (iconButton(id, icon, label, flag, colour, tooltip)) flag = !flag;
}

// False when the window ends for this frame (a screen was added or removed).
bool header(App& app, const std::vector<Monitor>& displays) {
    std::vector<Screen>& screens = app.outputs.screens;
    // Pro always shows the screen chooser; Easy shows it only when there are two or more screens.
    const bool several = screens.size() >= 2;
    if (!app.easy || several) screenChooser(app);
    if (app.easy) {
        if (several) ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(vec4(kMuted), "Projector");
    } else {
        flow(buttonWidth("Screen"));
        // Thanks to the &&, roomForScreens is only asked after a click.
        if (iconButton("addscreen", IconPlus, "Screen", false, kClear, "Add another output screen") &&
            roomForScreens(app, 1)) {
            app.outputs.addScreen();
            // The new screen is taken to be the last one in the list.
            app.editScreen = static_cast<int>(screens.size()) - 1;
            app.editSlice = 0;
            app.selectedPoints.clear();
            // addScreen may have grown and moved the screens vector, so Screen references already
            // taken would dangle. mappingFrame stops for this frame.
            return false;
        }
        // The remove button only appears with two or more screens, so it can never empty the list.
        if (several) {
            flow(buttonWidth(nullptr));
            if (iconButton("rmscreen", IconTrash, nullptr, false, kClear, "Remove this screen")) {
                Screen& gone = screens[app.editScreen];
                if (gone.window) gone.enabled = false;
                app.outputs.closeAll();
                // The photo texture is released while gone still refers to a live element; after
                // the erase that reference is invalid.
                deleteTexture(gone.photoTexture);
                screens.erase(screens.begin() + app.editScreen);
                app.editScreen = app.editSlice = 0;
                return false;
            }
        }
    }
    Screen& screen = screens[app.editScreen];
    displayChooser(app, screen, displays);
    // The label follows the flag it toggles.
    toggleButton("onoff", IconLive, screen.enabled ? "On" : "Off", screen.enabled, kOnColour,
                 "Show this screen on its display (Esc on the output closes it)");
    toggleButton("test", IconGrid, "Test", screen.test, kToggleTeal, "Every shape shows a test grid, to line them up");
    toggleButton("names", IconInfo, "Names", screen.showNames, kToggleTeal,
                 "Each shape's name on the projector, to tell them apart while you map");
    if (!app.easy) {
        flow(checkboxWidth("Grid on output"));
        ImGui::Checkbox("Grid on output", &screen.gridOnOutput);
        spot(app, "gridout");
        tip("Shows the selected slice's warp grid on the projector while you fit it");
    }
    flow(buttonWidth("Displays"));
    if (iconButton("displays", IconDisplay, "Displays", false, kClear,
                   "See every display and projector, add outputs, identify them"))
        ImGui::OpenPopup("displays");
    // A true result from displaysPopup ends the window for this frame, just like the add and
    // remove paths above.
    return !displaysPopup(app, displays);
}

// --- Slice list

void selectSlice(App& app, const Screen& screen, int index) {
    // index must be valid for screen.slices. The Points tool can only be lit on a polygon, so
    // picking a non-polygon turns points mode off.
    app.editSlice = index;
    clearPointSelections(app);
    app.currentOutlinePoint = -1;
    if (screen.slices[index].shapeType != ShapePolygon) app.pointsMode = false;
}

void sliceList(App& app, Screen& screen) {
    const int n = sliceCount(screen);
    // The order of the two clamps matters: with no slices the first gives -1 and the second gives
    // 0. mappingFrame keeps at least one slice.
    if (app.editSlice >= n) app.editSlice = n - 1;
    if (app.editSlice < 0) app.editSlice = 0;
    std::vector<std::string> labels;
    std::vector<float> widths;
    for (const Slice& slice : screen.slices) {
        labels.push_back(chipLabel(slice));
        // Each chip is its text width plus 14*S of padding. The same width is used for wrapping
        // and for the Selectable.
        widths.push_back(ImGui::CalcTextSize(labels.back().c_str()).x + 14 * S);
    }
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // chipRows gives a row number for each chip, wrapping before contentRight() - 8*S.
    const std::vector<int> rows = chipRows(widths, ImGui::GetCursorScreenPos().x, spacing, contentRight() - 8 * S);
    const float chipH = ImGui::GetTextLineHeight() + 4 * S;
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
    for (int i = 0; i < n; ++i) {
        const Slice& slice = screen.slices[i];
        ImGui::PushID(i);
        // A chip joins the line of the previous chip only when both have the same row number.
        if (i > 0 && rows[i] == rows[i - 1]) ImGui::SameLine();
        // Mask chips get a red highlight and other chips amber.
        ImGui::PushStyleColor(ImGuiCol_Header, slice.mask ? ImVec4(0.96f, 0.25f, 0.37f, 0.3f) : ImVec4(0.96f, 0.67f, 0.12f, 0.25f));
        if (ImGui::Selectable(labels[i].c_str(), i == app.editSlice, 0, ImVec2(widths[i], chipH))) selectSlice(app, screen, i);
        ImGui::PopStyleColor();
        spot(app, "slice:" + std::to_string(i));
        // The MIDI key is built from positions: slice 2 of screen 0 is "slice/0/2". Reordering
        // slices therefore moves a binding onto whatever slice takes that place.
        midiSpot(app, "slice/" + std::to_string(app.editScreen) + "/" + std::to_string(i), "Shape " + slice.name, 0, 1);
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
}

// --- Slice buttons

// The Easy "Shape" popup: the Christmas scene and every preset a new shape can take.
void addShapePopup(App& app, Screen& screen) {
    if (!ImGui::BeginPopup("ezadd")) return;
    heading("CHRISTMAS");
    if (iconButton("ezxmas", IconWand, "Add the Christmas scene", true, kXmasColour,
                   "Snowfall, fairy lights, baubles, a tree, a wreath and gifts, each its own shape")) {
        if (roomForChristmasScene(app)) {
            addChristmasScene(app);
            app.say("Christmas scene added. Drag each shape onto your surfaces.");
        }
        ImGui::CloseCurrentPopup();
    }
    const ShapePreset* chosen = nullptr;
    // Two passes over the presets: Christmas presets first, under the heading drawn above, then
    // the ordinary ones under SHAPES.
    for (const bool christmas : {true, false}) {
        if (!christmas) heading("SHAPES");
        int inRow = 0;
        for (const ShapePreset& preset : shapePresets()) {
            if (!offeredForNewShape(preset, christmas)) continue;
            // Six buttons to a row. With inRow 0 there is no SameLine, 1 to 5 stay on the row, and
            // 6 starts the next one. inRow restarts with each pass.
            if (inRow++ % 6 != 0) ImGui::SameLine();
            ImGui::PushID(preset.name.c_str());
            if (shapeButton(preset, false)) chosen = &preset;
            spot(app, "ezshape:" + preset.name);
            ImGui::PopID();
        }
    }
    // A click is only remembered inside the loops and acted on here, so every button is still
    // submitted this frame.
    if (chosen) {
        // addShape can also return null, and then nothing is selected or said.
        Slice* added = roomForShapes(app, screen, 1) ? addShape(app.show, app.engine, screen, *chosen, app.outputs.aspect(screen)) : nullptr;
        if (added) {
            app.editSlice = sliceCount(screen) - 1;
            clearPointSelections(app);
            app.say(added->name + " added. Drag its corners onto your surface.");
        }
        ImGui::CloseCurrentPopup();
    }
    note("Or click Draw to click around an object, or Trace to find it in a photo.");
    ImGui::EndPopup();
}

void duplicate(App& app, Screen& screen) {
    // Easy also needs room for one more layer. There the result of duplicateShape is not checked,
    // while Pro stops when duplicateSlice fails.
    if (!roomForSlices(app, screen, 1)) return;
    if (app.easy) {
        if (!roomForLayers(app, 1)) return;
        duplicateShape(app.show, app.engine, screen, app.editSlice);
    } else if (!duplicateSlice(screen, app.editSlice)) {
        return;
    }
    // The copy is taken to sit right after the original. With 3 slices and editSlice 2, there are
    // 4 after the copy and editSlice becomes 3; min keeps the index inside the list.
    app.editSlice = std::min(app.editSlice + 1, sliceCount(screen) - 1);
    app.selectedPoints.clear();
}

// False when the window ends for this frame (a slice was removed).
bool sliceButtons(App& app, Screen& screen) {
    if (app.easy) {
        flow(buttonWidth("Shape"));
        if (iconButton("ezaddshape", IconPlus, "Shape", true, kOnColour, "Add a shape with its own effect, over the others"))
            ImGui::OpenPopup("ezadd");
        addShapePopup(app, screen);
    } else {
        flow(buttonWidth("Slice"));
        if (iconButton("addslice", IconPlus, "Slice", false, kClear, "Add a rectangle slice") &&
            roomForSlices(app, screen, 1)) {
            addRectSlice(screen);
            app.editSlice = sliceCount(screen) - 1;
            app.selectedPoints.clear();
        }
    }
    const float small = buttonWidth(nullptr);
    flow(small);
    if (iconButton("dup", IconCopy, nullptr, false, kClear, "Duplicate (Ctrl+D)")) duplicate(app, screen);
    flow(small);
    // moveSlice returns where the slice ended up, so the selection follows it. +1 means drawn
    // later, on top.
    if (iconButton("sup", IconUp, nullptr, false, kClear, "Bring forward (drawn later, on top)"))
        app.editSlice = moveSlice(screen, app.editSlice, +1);
    flow(small);
    if (iconButton("sdown", IconDown, nullptr, false, kClear, "Send backward"))
        app.editSlice = moveSlice(screen, app.editSlice, -1);
    flow(small);
    // Only offered to act with two or more slices, so a screen always keeps one.
    if (iconButton("srm", IconTrash, nullptr, false, kClear, "Remove this one (Ctrl+Z brings it back)") &&
        sliceCount(screen) >= 2) {
        if (app.easy)
            removeShape(screen, app.editSlice);
        else
            screen.slices.erase(screen.slices.begin() + app.editSlice);
        // The selection moves to the slice before the removed one: removing 3 selects 2, and
        // removing 0 keeps 0.
        app.editSlice = std::max(0, app.editSlice - 1);
        app.selectedPoints.clear();
        // The slices vector changed, so the window stops before anything uses a stale Slice
        // reference.
        return false;
    }
    return true;
}

// --- Tools

void tools(App& app, Screen& screen) {
    // editSlice is clamped by sliceList before this runs, and sliceButtons returns early on a
    // removal.
    Slice& slice = screen.slices[app.editSlice];
    flowDivider(buttonWidth("Draw"));
    // Draw and Draw mask share app.drawing; drawMask tells which of the two is lit.
    if (iconButton("draw", IconPencil, "Draw", app.drawing && !app.drawMask, kDrawColour,
                   "Click around an object to make a slice in exactly that shape"))
        toggleDraw(app, false);
    flow(buttonWidth("Draw mask"));
    if (iconButton("drawm", IconPencil, "Draw mask", app.drawing && app.drawMask, kMaskColour,
                   "Click around an area to black it out (windows, doors, spill)"))
        toggleDraw(app, true);
    flow(buttonWidth("Trace"));
    if (iconButton("trace", IconWand, "Trace", app.tracing, kToolTeal,
                   "Edge detection: click an object in the photo and its outline becomes a shape")) {
        if (app.tracing)
            app.tracing = false;
        else
            startTrace(app, screen, false);
    }
    flow(buttonWidth("Points"));
    // A non-polygon slice never shows Points as lit, even with pointsMode set.
    const bool pointsLit = app.pointsMode && slice.shapeType == ShapePolygon;
    if (iconButton("pointsmode", IconPoints, "Points", pointsLit, kToolTeal,
                   "Move the points of any shape, circles too: one at a time, or Shift-drag around several and "
                   "resize them together")) {
        if (pointsLit) {
            app.pointsMode = false;
        } else if (makeEditable(slice)) {
            app.pointsMode = true;
            // Points mode, Trace and Draw exclude one another.
            app.tracing = app.drawing = false;
            app.selectedOutlinePoints.clear();
        } else {
            app.say("A ring has a hole, so it bends with its corner points. Cut it to Circle to move points around its edge.");
        }
    }
    if (!app.easy) {
        flow(buttonWidth("Input"));
        // The lit state is passed in so that toggleInputStage flips it.
        const bool lit = inputStageShown(app);
        if (iconButton("inputstage", IconQuad, "Input", lit, kToolTeal,
                       "Input: choose the part of the picture each slice shows by dragging its four corners. Click "
                       "again to go back to the output."))
            toggleInputStage(app, lit);
    }
}

// --- Undo

void undo(App& app) {
    if (!mappingUndo(app)) return;
    // Called only when the undo succeeded, so a drag already under way does not keep editing the
    // restored mapping.
    resetCanvasDrag();
    app.say("Undone");
}

void redo(App& app) {
    if (!mappingRedo(app)) return;
    resetCanvasDrag();
    app.say("Redone");
}

void undoButtons(App& app) {
    const float small = buttonWidth(nullptr);
    flowDivider(small);
    // Undo stays enabled while history.committed holds something, even when history.undo is empty.
    ImGui::BeginDisabled(app.history.undo.empty() && app.history.committed.empty());
    if (iconButton("undo", IconUndo, nullptr, false, kClear, "Undo a mapping change (Ctrl+Z)")) undo(app);
    ImGui::EndDisabled();
    flow(small);
    ImGui::BeginDisabled(app.history.redo.empty());
    if (iconButton("redo", IconRedo, nullptr, false, kClear, "Redo (Ctrl+Y)")) redo(app);
    ImGui::EndDisabled();
}

// Ctrl+Z, Ctrl+Y, Shift+Ctrl+Z and Ctrl+D while this window or a child of it has the focus.
void keys(App& app, Screen& screen) {
    const ImGuiIO& io = ImGui::GetIO();
    // Nothing fires while a text field takes the keys or focus is outside this window tree.
    if (!io.KeyCtrl || io.WantTextInput || !ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) return;
    // With repeat off, holding Ctrl+D makes one copy, not one per key repeat.
    if (ImGui::IsKeyPressed(ImGuiKey_D, false)) duplicate(app, screen);
    if (ImGui::IsKeyPressed(ImGuiKey_Z, false) && !io.KeyShift) undo(app);
    // Shift decides between undo and redo for Z, so Ctrl+Z and Ctrl+Shift+Z never both fire.
    if (ImGui::IsKeyPressed(ImGuiKey_Y, false) || (ImGui::IsKeyPressed(ImGuiKey_Z, false) && io.KeyShift)) redo(app);
}

// --- Canvas

// Stage photos being read, by path; a failed read stays listed (without its pixels) so that its
// failure is said once. Main thread.
struct PhotoRead {
    std::string path;
    std::shared_ptr<PictureJob> job;
    // Set once the read has failed; the entry then stays listed without a job.
    bool failed = false;
};
// File-scope list shared by every screen, keyed by path.
static std::vector<PhotoRead> gPhotoReads;

// Loads the screen's photo when its path changed, on a thread: a large photo arrives with a later
// frame and never holds the editor up for long. A failure is said once per change.
void syncPhoto(App& app, Screen& screen) {
    if (screen.photo != screen.photoLoaded) {
        deleteTexture(screen.photoTexture);
        // A read of the photo given up is not waited for, and a photo chosen again is read again.
        std::erase_if(gPhotoReads, [&](const PhotoRead& r) {
            return (r.path == screen.photoLoaded && !r.failed) || (r.path == screen.photo && r.failed);
        });
        // Until the path changes again, this branch is skipped and only the read below is polled.
        screen.photoLoaded = screen.photo;
    }
    // Nothing to do without a photo path or once its texture is loaded.
    if (screen.photoLoaded.empty() || screen.photoTexture) return;
    auto read = std::find_if(gPhotoReads.begin(), gPhotoReads.end(),
                             [&](const PhotoRead& r) { return r.path == screen.photoLoaded; });
    // Starts a read for a path not yet listed; read then points at the new entry.
    if (read == gPhotoReads.end()) {
        gPhotoReads.push_back({screen.photoLoaded, startPictureRead(screen.photoLoaded, 1.0)});
        read = gPhotoReads.end() - 1;
    }
    std::string err;
    // A failed entry returns here on every later frame, which keeps its message to one. When
    // takePictureRead returns false the entry is asked again next frame.
    if (read->failed || !takePictureRead(*read->job, &screen.photoTexture, nullptr, nullptr, &err)) return;
    // A texture means success, and the entry is dropped. Without one, the error is said and the
    // entry stays, marked failed, with its job released.
    if (screen.photoTexture) {
        gPhotoReads.erase(read);
    } else {
        app.say("Could not load the photo: " + err);
        read->failed = true;
        read->job.reset();
    }
}

void drawPreview(App& app, Screen& screen, const ImVec2& a, const ImVec2& b, bool inputView) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    GLname picture = 0;
    if (inputView) {
        // The input stage shows the composition the slices take their pictures from.
        if (app.engine.output) picture = app.engine.output->tex;
    } else {
        Target& target = app.previewTarget;
        // Rounds the canvas size and clamps it to 64 to 1920 by 36 to 1080. A canvas 800.4 wide
        // renders at 800, and one 40 wide still renders at 64.
        target.ensure(std::clamp(static_cast<int>(b.x - a.x + 0.5f), 64, 1920),
                      std::clamp(static_cast<int>(b.y - a.y + 0.5f), 36, 1080));
        // The warp grid is hidden while a tool owns the canvas.
        const bool showGrid = !app.drawing && !app.pointsMode && !app.tracing;
        app.outputs.renderTo(screen, target, app.engine.sources(), app.editSlice, app.selectedPoints, showGrid);
        picture = target.tex;
    }
    uint32_t tint = IM_COL32_WHITE;
    // The photo is drawn first, and the preview over it at alpha 1 - photoOpacity. An opacity of
    // 0.3 leaves the preview at 70%.
    if (screen.photoTexture) {
        dl->AddImage(static_cast<ImTextureID>(screen.photoTexture), a, b);
        tint = ImGui::GetColorU32(ImVec4(1, 1, 1, 1 - screen.photoOpacity));
    }
    // Render targets keep their bottom row first.
    if (picture) dl->AddImage(static_cast<ImTextureID>(picture), a, b, ImVec2(0, 1), ImVec2(1, 0), tint);
    // The edge overlay only shows if ensureEdges succeeds: strong while tracing (200), faint while
    // drawing with snap (90).
    if ((app.tracing || (app.drawing && app.snapToEdges)) && app.showEdges && ensureEdges(app, screen))
        dl->AddImage(static_cast<ImTextureID>(app.edgeOverlayTexture), a, b, ImVec2(0, 0), ImVec2(1, 1),
                     IM_COL32(255, 255, 255, app.tracing ? 200 : 90));
}

// The topmost shape that is not a mask under the output point (x, y), or -1.
int shapeUnder(const App& app, const Screen& screen, float x, float y) {
    // The search runs from the last slice because later slices are drawn on top. x and y are
    // fractions of the canvas, as canvasDrops computes them.
    const float aspect = app.outputs.aspect(screen);
    for (int i = sliceCount(screen) - 1; i >= 0; --i) {
        const Slice& slice = screen.slices[i];
        if (!slice.mask && insidePoly(sliceOutline(slice, aspect), x, y)) return i;
    }
    return -1;
}

// Files dropped on the canvas. In Easy mode a shape under the pointer takes a media file; a
// picture dropped anywhere else becomes the screen's photo. Documents (shows, mappings), and
// anything else, are left to the main window.
void canvasDrops(App& app, Screen& screen, bool hovered) {
    // Only the first dropped file is looked at. A file not taken here stays in droppedFiles for
    // the main window.
    if (!hovered || app.droppedFiles.empty()) return;
    const std::string path = app.droppedFiles.front();
    if (isDocumentDrop(path)) return;
    if (app.easy) {
        const ImVec2 m = ImGui::GetMousePos();
        const auto& r = app.canvasRect;
        // With canvasRect {100, 50, 800, 450} and the mouse at (500, 275), the point tested is
        // (0.5, 0.5).
        const int k = shapeUnder(app, screen, (m.x - r[0]) / r[2], (m.y - r[1]) / r[3]);
        if (k >= 0) {
            app.droppedFiles.clear();
            app.editSlice = k;
            setShapeMedia(app, screen.slices[k], path);
            return;
        }
    }
    // Only image files become the photo; other files are left untouched.
    if (!isImagePath(path)) return;
    app.droppedFiles.clear();
    screen.photo = path;
    app.say("Photo of the stage set. Use Trace to find shapes in it.");
}

void canvas(App& app, Screen& screen) {
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const bool inputView = inputStageShown(app);
    const Composition& comp = app.engine.comp;
    // The input view uses the composition's aspect; max(height, 1) avoids a division by zero.
    const float aspect = inputView ? static_cast<float>(comp.width) / std::max(comp.height, 1) : app.outputs.aspect(screen);
    const CanvasSize size = canvasSize(avail.x, avail.y, (app.easy ? 380 : 300) * S, aspect, S);
    const ImVec2 a = ImGui::GetCursorScreenPos(), b(a.x + size.w, a.y + size.h);
    // Stored before mappingCanvas runs, since that function works in this rectangle.
    app.canvasRect = {a.x, a.y, size.w, size.h};
    drawPreview(app, screen, a, b, inputView);

    // The canvas's keys are its own: it never takes the keyboard navigation's focus.
    ImGui::PushItemFlag(ImGuiItemFlags_NoNav, true);
    // Takes both mouse buttons, so right-clicks reach the canvas edits too.
    ImGui::InvisibleButton("canvas", ImVec2(size.w, size.h), ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight | ImGuiButtonFlags_NoNavFocus);
    ImGui::PopItemFlag();
    // The wheel over the canvas goes to the canvas rather than scrolling the window.
    ImGui::SetItemKeyOwner(ImGuiKey_MouseWheelY);
    // Read right after the button, while it is still the last item. No item is submitted between
    // it and mappingCanvas.
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PushClipRect(a, b, true);
    if (inputView)
        inputCanvas(app, screen, a.x, a.y, size.w, size.h);
    else
        mappingCanvas(app, screen);
    ImGui::PopClipRect();
    // The border is drawn after the clip is popped, so it sits on top of the preview and outlines.
    ImGui::GetWindowDrawList()->AddRect(a, b, IM_COL32(48, 55, 70, 255));
    // Drops are handled after the canvas edits of this frame.
    canvasDrops(app, screen, hovered);
}

void sidePanel(App& app, Screen& screen) {
    // Placed beside the canvas on the same line.
    ImGui::SameLine();
    if (ImGui::BeginChild("##slice", ImVec2(0, 0))) {
        if (app.tracing)
            tracePanel(app, screen);
        else if (app.easy)
            easyPanel(app, screen, std::clamp(app.editSlice, 0, sliceCount(screen) - 1));
        else
            sliceProperties(app, screen);
    }
    // EndChild is called whatever BeginChild returned, as Dear ImGui requires.
    ImGui::EndChild();
}

// Commits the mapping once the user has let go: after a release or a wheel turn, else every 0.6 s.
void commitCheck(App& app) {
    // Shared across frames: the time after which an idle commit is due.
    static double nextCheck = 0;
    // No commits happen while tracing.
    if (app.tracing) return;
    const ImGuiIO& io = ImGui::GetIO();
    // While a button is held or a widget such as a slider is active, the edit is still going on.
    if (ImGui::IsMouseDown(ImGuiMouseButton_Left) || ImGui::IsMouseDown(ImGuiMouseButton_Right) || ImGui::IsAnyItemActive())
        return;
    const bool released = ImGui::IsMouseReleased(ImGuiMouseButton_Left) || ImGui::IsMouseReleased(ImGuiMouseButton_Right);
    // A commit happens on a release or a wheel turn, or else on a timer. After a commit at time
    // 10.0, the next timed check comes after 10.6.
    if (!released && io.MouseWheel == 0 && io.MouseWheelH == 0 && app.engine.time <= nextCheck) return;
    nextCheck = app.engine.time + 0.6;
    mappingCommit(app);
}

// --- Window

bool beginMappingWindow(App& app) {
    if (app.easy) {
        // Easy has no dock to focus, so the request is dropped.
        app.focusMapping = false;
        ImGui::SetNextWindowPos(ImVec2(app.workArea[0], app.workArea[1]));
        ImGui::SetNextWindowSize(ImVec2(app.workArea[2], app.workArea[3]));
        // Easy's stage fills the work area with a fixed, undockable, untitled window.
        return ImGui::Begin("##easystage", nullptr,
                            ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoDocking);
    }
    if (app.focusMapping) {
        // Pro takes the focus request once, then clears it.
        ImGui::SetNextWindowFocus();
        app.focusMapping = false;
    }
    return beginWindow(app, "Mapping");
}

void mappingFrame(App& app) {
    std::vector<Screen>& screens = app.outputs.screens;
    // There is always at least one screen to edit.
    if (screens.empty()) app.outputs.addScreen();
    app.editScreen = std::clamp(app.editScreen, 0, static_cast<int>(screens.size()) - 1);
    // The display list is queried every frame, so displays plugged in or out show up at once.
    const std::vector<Monitor> displays = Outputs::monitors();
    if (!header(app, displays)) return;
    Screen& screen = screens[app.editScreen];
    if (screen.slices.empty()) screen.slices.emplace_back();  // a screen always keeps one slice
    sliceList(app, screen);
    if (!sliceButtons(app, screen)) return;
    tools(app, screen);
    undoButtons(app);
    keys(app, screen);
    // Clamped again because duplicate, undo or redo in keys may have changed the slice count since
    // sliceList.
    if (app.editSlice >= sliceCount(screen)) app.editSlice = sliceCount(screen) - 1;
    // Polled before the canvas, so a photo that finished reading this frame is drawn this frame.
    syncPhoto(app, screen);
    canvas(app, screen);
    sidePanel(app, screen);
    // Runs last, after every edit of this frame.
    commitCheck(app);
}

}  // namespace

// --- Tool switches

void toggleDraw(App& app, bool mask) {
    // Pressing the lit tool turns drawing off, and pressing the other tool switches to it. While
    // drawing a mask, Draw leaves drawing on with drawMask false.
    app.drawing = !(app.drawing && app.drawMask == mask);
    app.drawMask = mask;
    app.pointsMode = false;
    // A half-drawn outline is dropped on every switch.
    app.drawnPoints.clear();
    app.tracing = false;
}

bool inputStageShown(const App& app) {
    // Pro only. A tool in use hides the input stage without clearing inputStage, so the stage
    // comes back when the tool ends.
    return !app.easy && app.inputStage && !app.drawing && !app.tracing && !app.pointsMode;
}

void toggleInputStage(App& app, bool lit) {
    app.inputStage = !lit;
    // Turning the stage on ends Points, Trace and Draw; turning it off leaves them as they were.
    if (!lit) app.pointsMode = app.tracing = app.drawing = false;
    // The canvas switches between inputCanvas and mappingCanvas, so a drag from one must not carry
    // over to the other.
    resetCanvasDrag();
}

void mappingWindow(App& app) {
    app.canvasRect = {};  // until the canvas is drawn this frame
    if (beginMappingWindow(app)) mappingFrame(app);
    // End is called even when Begin returned false, as Dear ImGui requires.
    ImGui::End();
}

}  // namespace zul::ui
