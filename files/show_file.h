// files/show_file.h: the show file (*.zul.json, also the autosave) and a new empty show. They read
// and write the Show; `engine` and `outputs` are the ones playing and drawing it (they open its
// media and its output windows). Main thread.
// Floor: files/; includes core/, engine/, mapping/, never root/ (it takes the Show, not the App).
#pragma once

#include <string>

namespace zul {
class Engine;
class Outputs;
struct Show;

// Writes the show to `path` through a temporary file renamed over it in one step; false with
// "Could not write the file" or "Could not replace the file" in *err (when given). The show and
// an existing destination are left as they were on failure.
bool saveShow(const Show& show, const std::string& path, std::string* err);
// The text saveShow writes.
std::string showText(const Show& show);
// Reads a show and replaces the current one as one unit. A file that cannot be opened or is not
// a show of this program changes nothing and gives false with the reason in *err (when given). A
// Mervok Mapper show goes to its importer; *imported (when given) then says so.
bool loadShow(Show& show, Engine& engine, Outputs& outputs, const std::string& path, std::string* err,
              bool* imported = nullptr);
// Replaces the show with an empty one: one screen, three layers, no MIDI links. The MIDI devices
// stay: the same controllers are still plugged in.
void newShow(Show& show, Engine& engine, Outputs& outputs);

}  // namespace zul
