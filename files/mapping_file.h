// files/mapping_file.h: the mapping file (*.zulmap): a venue's screens with their slices, masks,
// warp grids, edge blending and stage photos, without the show. Main thread.
#pragma once

#include <string>

namespace zul {
struct App;

// Writes every screen through a temporary file renamed over `path` in one step; false with
// "Could not write the file" or "Could not replace the file" in *err (when given).
bool saveMapping(const App& app, const std::string& path, std::string* err);
// Replaces every screen with the file's (all output windows closed) and starts a fresh mapping
// history; the deck, the MIDI links, the Art-Net settings and showPath stay. A file that cannot
// be read or is not a saved mapping changes nothing: false with "This is not a saved mapping".
bool loadMapping(App& app, const std::string& path, std::string* err);
// True when the file reads as JSON tagged as a saved mapping: how a file given to the program is
// told from a show, whatever its name.
bool isMappingFile(const std::string& path);

}  // namespace zul
