// core/settings.h: the two remembered preferences (Easy mode, the Christmas look) in
// "settings.json" of the data folder. Main thread only; failures are silent.
#pragma once

#include <string>

namespace zul {

struct App;

// 10 to 30 November, all of December, 1 to 6 January. month 1..12, day 1..31.
bool christmasSeason(int month, int day);

// Sets `christmas` from today's date, then reads the settings file.
void loadSettings(App& app);
void saveSettings(const App& app);

// The same with the file and the date given.
void loadSettingsFrom(App& app, const std::string& path, int month, int day);
bool saveSettingsTo(const App& app, const std::string& path);

}  // namespace zul
