// files/show_file.h: the show file (*.zul.json, also the autosave), a new empty show, and the
// editor reset that follows every change of the whole show. Main thread.
#pragma once

#include <string>

namespace zul {
struct App;

// Writes the show to `path` through a temporary file renamed over it in one step; false with
// "Could not write the file" or "Could not replace the file" in *err (when given). The app and
// an existing destination are left as they were on failure.
bool saveShow(const App& app, const std::string& path, std::string* err);
struct CollectJob;
// The last step of a collect whose copies are all made: the show takes the copies' paths and is
// saved as job.showFile, so its media are written relative to it. On failure the show keeps its
// old paths and false comes with the writer's sentence.
bool saveCollectedShow(App& app, const CollectJob& job, std::string* err);
// The text saveShow writes. Media inside `folder` (absolute, ending with "/"; empty for none) are
// also written relative to it.
std::string showText(const App& app, const std::string& folder = {});
// The absolute folder of a show file, ending with "/".
std::string showFolder(const std::string& path);
// Reads a show and replaces the current one as one unit. A file that cannot be opened or is not
// a show of this program (a Mervok Mapper show goes to its importer) changes nothing and gives
// false with the reason in *err (when given). Sets showPath to `path`.
bool loadShow(App& app, const std::string& path, std::string* err);
// Replaces the show with an empty one: one screen, three layers, no MIDI links, no file.
void newShow(App& app);
// After the whole show was replaced: the selections, the point selections, the drawing and
// tracing tools, the MIDI gate values and the mapping history start afresh.
void resetEditor(App& app);

}  // namespace zul
