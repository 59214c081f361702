// app/startup.h: the program from start to exit: start-up, the main loop and the ordered
// shutdown. Main thread; every OpenGL call of the program happens on it.
#pragma once

#include <string>

namespace zul {
struct App;

inline constexpr const char* kWindowSystemMessage =
    "Mervok Visual Engine could not start its window system.";
inline constexpr const char* kOpenGl33Message =
    "Mervok Visual Engine needs OpenGL 3.3, which every graphics card from about 2010 onwards "
    "supports.\n\nPlease install the latest graphics driver from NVIDIA, AMD or Intel, then try again.";
inline constexpr const char* kMissingFunctionsMessage = "Your graphics driver is missing OpenGL functions";
inline constexpr const char* kShaderMessage = "Mervok Visual Engine could not prepare its shaders:\n";
inline constexpr const char* kSoftwareDrawingMessage =
    "No graphics driver found: using software drawing, which is slower. Install your graphics "
    "driver for full speed.";

// Runs the program; returns the process exit status.
int runApp(int argc, char** argv);

// Opens "autosave.zul.json" of `dataDir`. An autosave that cannot be read is moved aside to
// "autosave.unreadable.zul.json", so the next autosave does not overwrite the user's last
// session, and the welcome demo takes its place. True when the autosave was opened.
// Without a data folder (empty dataDir) nothing is read and the demo opens. While `dataDir` has
// no autosave, the one an earlier version left in `oldDir` (when given) is opened instead, and
// left where it is.
bool restoreAutosave(App& app, const std::string& dataDir, const std::string& oldDir = "");
// Saves the show as "autosave.zul.json" of `dataDir`. False with the reason in *err, also when
// there is no data folder (empty dataDir): then nothing is written anywhere.
bool writeAutosave(const App& app, const std::string& dataDir, std::string* err);

// Tells the user that a save failed: in the status line and on standard error.
void tellSaveFailure(App& app, const std::string& why);

// A renderer that draws on the processor (Mesa's llvmpipe, softpipe, swrast and the like), by the
// name the driver gives.
bool softwareRenderer(const std::string& renderer);
// Sets how many pixels the generators draw for this run: on a software renderer the software mode
// (generators within 1280 x 720, told in the status line when `tell`), Automatic stepping to hold
// the frame rate, unless the user's full-quality setting or `fullQualityRun` (--full-quality and
// offline pictures) asks for full size. The show's own size is never changed.
void startQuality(App& app, const std::string& renderer, bool fullQualityRun, bool tell);

// The local time as "HH:MM".
std::string localClock();

}  // namespace zul
