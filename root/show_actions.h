// root/show_actions.h: what replaces or reshapes the show on the editor's behalf: the show-level
// operations of files/ and mapping/ on the App's show, followed by the editor state they change
// (selections, tools, history, the show's path, the status line). Main thread.
// Floor: root/, above the subsystems; includes them, and only ui/ and app/ include it.
#pragma once

#include <string>
#include <vector>

#include "files/builtin_shows.h"
#include "files/mapper_import.h"
#include "files/mapping_file.h"
#include "files/show_file.h"
#include "mapping/history.h"
#include "mapping/shape_ops.h"
#include "mapping/shaped_slice.h"

namespace zul {
struct App;

// After the whole show was replaced: the selections, the point selections, the drawing and
// tracing tools, the MIDI gate values and the mapping history start afresh.
void resetEditor(App& app);
// loadShow on the App's show; sets showPath to `path` (empty after a Mervok Mapper import).
bool loadShow(App& app, const std::string& path, std::string* err);
// An empty show with no file.
void newShow(App& app);
// importMapperShow on the App's show; the result has no file yet (showPath is empty).
bool importMapperShow(App& app, const std::string& path, std::string* err);
bool importMapperShow(App& app, const std::string& path, const std::string& pictureDir, std::string* err);
// loadMapping on the App's screens, then the first slice of the first screen is edited and the
// mapping history starts afresh; showPath stays.
bool loadMapping(App& app, const std::string& path, std::string* err);
// The built-in shows, with no file.
void demoShow(App& app);
void christmasShow(App& app);
// The Christmas scene on the edited screen; its last shape is selected.
void addChristmasScene(App& app);

// The mapping history of the App's show. Undo and redo keep the edited slice in range and clear
// the point selections.
void mappingCommit(App& app);
bool mappingUndo(App& app);
bool mappingRedo(App& app);

// setShapeMedia on the App's show; the outcome is said in the status line.
bool setShapeMedia(App& app, Slice& slice, const std::string& path);
// addShapedSlice on the App's show, with content of its own in Easy mode; the new slice is
// selected and "<name> added" said.
void addShapedSlice(App& app, Screen& screen, const std::vector<float>& points, bool mask, const std::string& shape);

}  // namespace zul
