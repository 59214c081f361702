// root/show_actions.cpp: see show_actions.h. Main thread.
#include "root/show_actions.h"

#include <algorithm>
#include <limits>

#include "root/app.h"

namespace zul {

// Run after the whole show was replaced: the layer, clip, screen and slice indexes go back to 0
// and the point lists, tools, MIDI values and history are emptied, so nothing the editor holds
// points into the old show.
void resetEditor(App& app) {
    // No tempo of this show was given to the shared tempo session: the session step tells it from
    // one the user set, and keeps the session's.
    app.linkBpm = std::numeric_limits<float>::quiet_NaN();
    app.selLayer = app.selClip = 0;
    app.editScreen = app.editSlice = 0;
    app.selectedPoints.clear();
    app.selectedOutlinePoints.clear();
    app.drawing = app.tracing = app.pointsMode = false;
    app.midiValues.clear();
    mappingResetHistory(app.history);
}

// The editor is reset only after the load succeeded; on failure it returns first and the
// selections stay as they were.
bool loadShow(App& app, const std::string& path, std::string* err) {
    bool imported = false;
    if (!loadShow(app.show, app.engine, app.outputs, path, err, &imported)) return false;
    resetEditor(app);
    // An imported file leaves showPath empty, so the show counts as one with no file of its own.
    app.showPath = imported ? std::string() : path;
    return true;
}

void newShow(App& app) {
    newShow(app.show, app.engine, app.outputs);
    app.showPath.clear();
    resetEditor(app);
}

// As with loadShow, a failed import returns before resetEditor; a successful one always leaves
// showPath empty.
bool importMapperShow(App& app, const std::string& path, std::string* err) {
    if (!importMapperShow(app.show, app.engine, app.outputs, path, err)) return false;
    resetEditor(app);
    app.showPath.clear();
    return true;
}

bool importMapperShow(App& app, const std::string& path, const std::string& pictureDir, std::string* err) {
    if (!importMapperShow(app.show, app.engine, app.outputs, path, pictureDir, err)) return false;
    resetEditor(app);
    app.showPath.clear();
    return true;
}

// Only the screens change here, so only the screen and slice selection, the point selection and
// the history are reset; layer and clip selections, tools and showPath stay.
bool loadMapping(App& app, const std::string& path, std::string* err) {
    if (!loadMapping(app.outputs, path, err)) return false;
    app.editScreen = app.editSlice = 0;
    app.selectedPoints.clear();
    mappingResetHistory(app.history);
    return true;
}

void demoShow(App& app) {
    demoShow(app.show, app.engine, app.outputs);
    app.showPath.clear();
    resetEditor(app);
}

void christmasShow(App& app) {
    christmasShow(app.show, app.engine, app.outputs);
    app.showPath.clear();
    resetEditor(app);
    // resetEditor set editSlice to 0; this moves it to the last slice of the first screen, e.g. 4
    // when it has 5 slices. at(0) throws when the show has no screens.
    app.editSlice = static_cast<int>(app.show.screens.at(0).slices.size()) - 1;
}

void addChristmasScene(App& app) {
    // editScreen is assigned first because the next line looks its slices up by it.
    app.editScreen = addChristmasScene(app.show, app.engine, app.outputs, app.editScreen);
    app.editSlice = static_cast<int>(app.show.screens[app.editScreen].slices.size()) - 1;
}

void mappingCommit(App& app) { mappingCommit(app.history, app.show); }

// After a snapshot was put back: the edited slice stays in range and no point stays selected.
static void afterRestore(App& app) {
    const std::vector<Screen>& screens = app.show.screens;
    const int screenCount = static_cast<int>(screens.size());
    if (screenCount > 0) {
        // The clamp only picks the screen to measure; editScreen itself is kept. Example: 3
        // screens, editScreen 5, editSlice 4 and a third screen of 2 slices gives editSlice 1.
        const Screen& edited = screens[std::clamp(app.editScreen, 0, screenCount - 1)];
        app.editSlice = std::min(app.editSlice, static_cast<int>(edited.slices.size()) - 1);
    }
    // Raises -1 to 0 when the measured screen has no slices, and covers a show with no screens.
    app.editSlice = std::max(app.editSlice, 0);
    app.selectedPoints.clear();
    app.selectedOutlinePoints.clear();
}

// When the history has no step to undo, the editor state is not touched.
bool mappingUndo(App& app) {
    if (!mappingUndo(app.history, app.show)) return false;
    afterRestore(app);
    return true;
}

bool mappingRedo(App& app) {
    if (!mappingRedo(app.history, app.show)) return false;
    afterRestore(app);
    return true;
}

bool setShapeMedia(App& app, Slice& slice, const std::string& path) {
    std::string said;
    const bool ok = setShapeMedia(app.show, app.engine, slice, path, &said);
    app.say(said);
    return ok;
}

void addShapedSlice(App& app, Screen& screen, const std::vector<float>& points, bool mask, const std::string& shape) {
    Slice* added = addShapedSlice(app.show, app.engine, screen, points, mask, shape, app.easy);
    if (!added) return;
    // The new slice is taken to be the last of screen.slices.
    app.editSlice = static_cast<int>(screen.slices.size()) - 1;
    app.selectedPoints.clear();
    app.say(added->name + " added");
}

}  // namespace zul
