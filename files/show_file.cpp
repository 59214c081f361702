// files/show_file.cpp: a new empty show and the editor reset that follows every change of the
// whole show. The writer is show_write.cpp, the reader show_read.cpp. Main thread.
#include "files/show_file.h"

#include <limits>

#include "core/app.h"
#include "files/show_json.h"
#include "mapping/history.h"

namespace zul {

void newShow(App& app) {
    app.outputs.replaceScreens({});
    Engine& engine = app.engine;
    engine.comp = Composition{};
    for (int i = 0; i < 3; ++i) engine.addLayer();
    engine.ensureGrid();
    app.showPath.clear();
    app.bindings.clear();  // midiDevices stay: the same controllers are still plugged in
    resetEditor(app);
}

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
    mappingResetHistory(app);
}

}  // namespace zul
