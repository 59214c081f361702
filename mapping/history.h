// mapping/history.h: undo and redo of mapping edits by whole snapshots of every screen's slices
// and edge blend, kept as compact JSON text. Clips, layers, screen names, displays, photos and the
// number of screens are not part of it. Takes the show, never the program's root. Main thread.
// Floor: mapping/; includes core/, engine/, files/, never root/ (it takes the Show, not the App).
#pragma once

#include <string>
#include <vector>

namespace zul {
struct Show;

inline constexpr int kMaxUndoSteps = 200;

struct MappingHistory {
    std::vector<std::string> undo, redo;  // snapshots, oldest first
    std::string committed;                // the snapshot of the last commit, empty after a reset
};

// The snapshot of the current mapping: the same mapping always gives the same text.
std::string mappingSnapshot(const Show& show);
// Records the mapping when it differs from the last commit. The first commit after a reset only
// stores the starting point.
void mappingCommit(MappingHistory& history, const Show& show);
// Commits, then steps back one snapshot; false when there is nothing to undo. The number of
// screens never changes.
bool mappingUndo(MappingHistory& history, Show& show);
// Commits, then steps forward one snapshot; false when there is nothing to redo.
bool mappingRedo(MappingHistory& history, Show& show);
// Forgets every snapshot (after a show or a mapping was loaded, or a new show).
void mappingResetHistory(MappingHistory& history);

}  // namespace zul
