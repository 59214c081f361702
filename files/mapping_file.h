// files/mapping_file.h: the mapping file (*.zulmap): a venue's screens with their slices, masks,
// warp grids, edge blending and stage photos, without the rest of the show. Main thread.
// Floor: files/; includes core/, engine/, mapping/, never root/ (it takes the Show, not the App).
#pragma once

#include <string>

namespace zul {
class Outputs;
struct Show;

// Writes every screen through a temporary file renamed over `path` in one step; false with
// "Could not write the file" or "Could not replace the file" in *err (when given).
bool saveMapping(const Show& show, const std::string& path, std::string* err);
// Replaces every screen of the show the outputs draw with the file's (all output windows closed);
// the deck, the MIDI links and the Art-Net settings stay. A file that cannot be read or is not a
// saved mapping changes nothing: false with "This is not a saved mapping".
bool loadMapping(Outputs& outputs, const std::string& path, std::string* err);
// True when the file reads as JSON tagged as a saved mapping: how a file given to the program is
// told from a show, whatever its name.
bool isMappingFile(const std::string& path);

}  // namespace zul
