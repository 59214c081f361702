// mapping/history.cpp: see history.h. Snapshots use the show file's slice form (sliceJ, sliceR),
// so restoring applies the same defaults and clamps as opening a file.
#include "mapping/history.h"

#include <algorithm>

#include "core/show.h"
#include "files/show_json.h"
#include "files/show_limits.h"

namespace zul {

std::string mappingSnapshot(const Show& show) {
    JsonWriter w(false);
    w.beginArray();
    for (const Screen& screen : show.screens) {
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
static void mappingRestore(Show& show, const std::string& snapshot) {
    Json doc;
    std::string why;
    if (!parseDocument(snapshot, &doc, &why) || !doc.is_array() || !screensWithinLimits(doc, nullptr)) return;
    std::vector<Screen>& screens = show.screens;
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
}

void mappingCommit(MappingHistory& history, const Show& show) {
    std::string now = mappingSnapshot(show);
    if (history.committed.empty()) {
        history.committed = std::move(now);
        return;
    }
    if (now == history.committed) return;
    history.undo.push_back(std::move(history.committed));
    if (history.undo.size() > static_cast<size_t>(kMaxUndoSteps)) history.undo.erase(history.undo.begin());
    history.committed = std::move(now);
    history.redo.clear();
}

bool mappingUndo(MappingHistory& history, Show& show) {
    mappingCommit(history, show);
    if (history.undo.empty()) return false;
    history.redo.push_back(std::move(history.committed));
    history.committed = std::move(history.undo.back());
    history.undo.pop_back();
    mappingRestore(show, history.committed);
    return true;
}

bool mappingRedo(MappingHistory& history, Show& show) {
    mappingCommit(history, show);
    if (history.redo.empty()) return false;
    history.undo.push_back(std::move(history.committed));
    history.committed = std::move(history.redo.back());
    history.redo.pop_back();
    mappingRestore(show, history.committed);
    return true;
}

void mappingResetHistory(MappingHistory& history) {
    history.undo.clear();
    history.redo.clear();
    history.committed.clear();
}

}  // namespace zul
