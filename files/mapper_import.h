// files/mapper_import.h: shows of the sibling mapper, opened as layers and slices of the Show that
// `engine` plays and `outputs` draw. Main thread.
// Floor: files/; includes core/, engine/, mapping/, never root/ (it takes the Show, not the App).
#pragma once

#include <string>

namespace zul {
class Engine;
class Outputs;
struct Show;

// Replaces the show with the converted Mervok Mapper show: every content surface a layer of its
// own, left out of the composition and playing column 0, shown by a slice of the first screen;
// every mask surface a mask slice. Pictures carried inside the file are written to "imported/"
// in the data folder. The result has no file of its own yet. A file that cannot be read,
// is not JSON or is not tagged as such a show changes nothing and gives false with
// "This is not a Mervok Mapper show" in *err (when given).
bool importMapperShow(Show& show, Engine& engine, Outputs& outputs, const std::string& path, std::string* err);
// The same, writing carried pictures into `pictureDir` (ending with "/", made when missing; empty:
// pictures are not written and their clips report the missing file).
bool importMapperShow(Show& show, Engine& engine, Outputs& outputs, const std::string& path,
                      const std::string& pictureDir, std::string* err);

}  // namespace zul
