// mapping/history.cpp: see history.h. Snapshots use the show file's slice form (sliceJ, sliceR),
// so restoring applies the same defaults and clamps as opening a file.
#include "mapping/history.h"

#include <algorithm>

#include "core/app.h"
#include "files/show_json.h"
#include "files/show_limits.h"

namespace zul {

std::string mappingSnapshot(const App& app) {
    JsonWriter w(false);
    w.beginArray();
    for (const Screen& screen : app.outputs.screens) {
        w.beginObject();
        w.key("blend").numbers(screen.blend.data(), screen.blend.size());
        w.key("gamma").number(screen.blendGamma);
        w.key("slices").beginArray();
        for (const Slice& s : screen.slices) sliceJ(w, s);
        w.endArray();
        w.endObject();
    }
    w.endArray();
    return w.take();
}

// Writes a snapshot back into the screens that exist; the number of screens never changes. Text
// that is not a JSON array, or holds more screens or slices than a show may have, changes nothing.
static void mappingRestore(App& app, const std::string& snapshot) {
    Json doc;
    std::string why;
    if (!parseDocument(snapshot, &doc, &why) || !doc.is_array() || !screensWithinLimits(doc, nullptr)) return;
    std::vector<Screen>& screens = app.outputs.screens;
    const size_t n = std::min(doc.size(), screens.size());
    for (size_t i = 0; i < n; ++i) {
        const Json& entry = doc[i];
        Screen& screen = screens[i];
        screen.slices = slicesR(member(entry, "slices"));
        const Json& blend = member(entry, "blend");
        if (blend.is_array())
            for (size_t k = 0; k < 4 && k < blend.size(); ++k)
                if (blend[k].is_number()) screen.blend[k] = readFloat(blend[k], screen.blend[k]);
        screen.blendGamma = readFloat(member(entry, "gamma"), 2.2f);
    }
    const int screenCount = static_cast<int>(screens.size());
    if (screenCount > 0) {
        const Screen& edited = screens[std::clamp(app.editScreen, 0, screenCount - 1)];
        app.editSlice = std::min(app.editSlice, static_cast<int>(edited.slices.size()) - 1);
    }
    app.editSlice = std::max(app.editSlice, 0);
    app.selectedPoints.clear();
    app.selectedOutlinePoints.clear();
}

void mappingCommit(App& app) {
    std::string now = mappingSnapshot(app);
    if (app.committedSnapshot.empty()) {
        app.committedSnapshot = std::move(now);
        return;
    }
    if (now == app.committedSnapshot) return;
    app.undoStack.push_back(std::move(app.committedSnapshot));
    if (app.undoStack.size() > static_cast<size_t>(kMaxUndoSteps)) app.undoStack.erase(app.undoStack.begin());
    app.committedSnapshot = std::move(now);
    app.redoStack.clear();
}

bool mappingUndo(App& app) {
    mappingCommit(app);
    if (app.undoStack.empty()) return false;
    app.redoStack.push_back(std::move(app.committedSnapshot));
    app.committedSnapshot = std::move(app.undoStack.back());
    app.undoStack.pop_back();
    mappingRestore(app, app.committedSnapshot);
    return true;
}

bool mappingRedo(App& app) {
    mappingCommit(app);
    if (app.redoStack.empty()) return false;
    app.undoStack.push_back(std::move(app.committedSnapshot));
    app.committedSnapshot = std::move(app.redoStack.back());
    app.redoStack.pop_back();
    mappingRestore(app, app.committedSnapshot);
    return true;
}

void mappingResetHistory(App& app) {
    app.undoStack.clear();
    app.redoStack.clear();
    app.committedSnapshot.clear();
}

}  // namespace zul
