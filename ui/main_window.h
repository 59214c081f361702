// ui/main_window.h: the whole editor window drawn once per frame, and the show and media flows
// that the toolbar, the shortcuts and dropped files share.
#pragma once

#include <string>

namespace zul {
struct App;

// Between the start and the end of a user-interface frame, after the engine rendered.
void drawUi(App& app);

namespace ui {

// The file-dialog filter of videos and pictures (name and patterns).
inline constexpr const char* kGenFilter = "Video and images";
inline constexpr const char* kMediaPatterns =
    "*.mp4;*.mov;*.mkv;*.avi;*.webm;*.m4v;*.wmv;*.mpg;*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tga";

// Saves the show; without `ask` and with a known showPath it saves there without asking.
void saveShowAs(App& app, bool ask);
// Asks for a show file (ours or a Mervok Mapper show) and opens it.
void openShow(App& app);
// Opens a show file and says what happened: "Opened <stem>", the import message, or the error.
// `importSuffix` ends the message of an imported mapper show.
void openShowFile(App& app, const std::string& path, const char* importSuffix);
// Loads a mapping file into the show and says what happened.
void loadMappingAndSay(App& app, const std::string& path);
// The file the program was started with, told apart by content: a mapping file loads into the
// show; anything else opens as a show (a Mervok Mapper show is imported). A file that cannot be
// opened leaves the show as it was and says "<file name>: <why>".
void openGivenFile(App& app, const std::string& path);
// Loads a video or picture into the selected slot and plays it; without a selected slot (a deck
// with no layers) it says so.
void loadIntoSelected(App& app, const std::string& path);
// The Browser's search test: true when the search text is empty or occurs in `name`, ignoring case.
bool matches(const std::string& name);
// The Browser's search text (63 characters at most).
std::string& browserFilter();
// The one test of a dropped file that every place a file can land asks: a document (a show, a
// Mervok Mapper show or a mapping) is a name ending in ".json" or ".zulmap", in any case, with
// something before the ending. A document dropped anywhere opens as a show or loads as the
// mapping, as a drop on the window does; the controls that take media (a deck slot, a shape, the
// canvas) leave it alone.
bool isDocumentDrop(const std::string& path);

}  // namespace ui
}  // namespace zul
