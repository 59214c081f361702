// core/settings.h: the remembered preferences (Easy mode, the Christmas look, the shared tempo, OSC
// listening on every interface) in "settings.json" of the data folder, read into a Settings that
// the program's root applies (root/app.h). Main thread only. A settings file that cannot be read
// gives the defaults; saving says why it failed, also when there is no data folder.
// Floor: core/, the ground; includes core/ alone.
#pragma once

#include <string>

namespace zul {

struct Settings {
    bool easy = true;               // Easy mode, else Pro
    bool christmas = false;         // the Christmas look
    bool linkOn = false;            // tempo shared over the network
    bool oscAllInterfaces = false;  // OSC listens beyond 127.0.0.1
    bool fullQuality = false;       // never lower the render scale to keep the frame rate
    bool firstStepsSeen = false;    // the first-run card was put away
};

// 10 to 30 November, all of December, 1 to 6 January. month 1..12, day 1..31.
bool christmasSeason(int month, int day);

// The settings file's preferences; `christmas` from today's date (and the file, in the season).
Settings readSettings();
bool saveSettings(const Settings& settings, std::string* err = nullptr);
// Tool runs: from now on saveSettings leaves the user's file alone; a run's mode switches are not
// the user's preferences. They go to `instead` when it is given (a self-test's own folder, so the
// test can read what would be remembered), else nowhere (and saving succeeds).
void keepSettingsFile(const std::string& instead = {});

// The same with the file (empty: none) and the date given.
Settings readSettingsFrom(const std::string& path, int month, int day);
bool saveSettingsTo(const Settings& settings, const std::string& path, std::string* err = nullptr);

}  // namespace zul
