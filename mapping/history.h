// mapping/history.h: undo and redo of mapping edits by whole snapshots of every screen's slices
// and edge blend, kept as compact JSON text in the App (undoStack, redoStack, committedSnapshot).
// Clips, layers, screen names, displays, photos and the number of screens are not part of it.
// Main thread.
#pragma once

#include <string>

namespace zul {
struct App;

inline constexpr int kMaxUndoSteps = 200;

// The snapshot of the current mapping: the same mapping always gives the same text.
std::string mappingSnapshot(const App& app);
// Records the mapping when it differs from the last commit. The first commit after a reset only
// stores the starting point.
void mappingCommit(App& app);
// Commits, then steps back one snapshot; false when there is nothing to undo.
bool mappingUndo(App& app);
// Commits, then steps forward one snapshot; false when there is nothing to redo.
bool mappingRedo(App& app);
// Forgets every snapshot (after a show or a mapping was loaded, or a new show).
void mappingResetHistory(App& app);

}  // namespace zul
