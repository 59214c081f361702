// files/show_file.h: the show file (*.zul.json) and the autosave.
#pragma once

#include <string>

namespace zul {
struct App;

// Writes the show; false with a sentence in *err (when given) on failure.
bool saveShow(const App& app, const std::string& path, std::string* err);
// Reads a show and replaces the current one; on failure the current show is untouched.
bool loadShow(App& app, const std::string& path, std::string* err);

}  // namespace zul
