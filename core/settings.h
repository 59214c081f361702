// core/settings.h: the remembered preferences (Easy mode, the Christmas look, the shared tempo, OSC
// listening on every interface) in "settings.json" of the data folder. Main thread only. A settings file that
// cannot be read gives the defaults; saving says why it failed, also when there is no data folder.
#pragma once

#include <string>

namespace zul {

struct App;

// 10 to 30 November, all of December, 1 to 6 January. month 1..12, day 1..31.
bool christmasSeason(int month, int day);

// Sets `christmas` from today's date, then reads the settings file.
void loadSettings(App& app);
bool saveSettings(const App& app, std::string* err = nullptr);
// Tool runs: from now on saveSettings leaves the user's file alone; a run's mode switches are not
// the user's preferences. They go to `instead` when it is given (a self-test's own folder, so the
// test can read what would be remembered), else nowhere (and saving succeeds).
void keepSettingsFile(const std::string& instead = {});

// The same with the file (empty: none) and the date given.
void loadSettingsFrom(App& app, const std::string& path, int month, int day);
bool saveSettingsTo(const App& app, const std::string& path, std::string* err = nullptr);

}  // namespace zul
