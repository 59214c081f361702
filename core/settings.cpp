// core/settings.cpp: see settings.h.
#include "core/settings.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "core/app.h"
#include "core/paths.h"

namespace zul {

bool christmasSeason(int month, int day) {
    return (month == 11 && day >= 10) || month == 12 || (month == 1 && day <= 6);
}

void loadSettingsFrom(App& app, const std::string& path, int month, int day) {
    bool season = christmasSeason(month, day);
    app.christmas = season;
    std::string text;
    // The file holds two flags; one far larger is not ours, and parsing it could take gigabytes.
    constexpr size_t kMaxSettingsBytes = 64 << 10;
    if (path.empty() || !readFile(path, &text) || text.size() > kMaxSettingsBytes) return;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return;
    auto flag = [&](const char* key, bool fallback) {
        auto it = doc.find(key);
        return it == doc.end() || !it->is_boolean() ? fallback : it->get<bool>();
    };
    app.easy = flag("easy", true);
    app.oscAllInterfaces = flag("oscAllInterfaces", false);
    app.linkOn = flag("link", false);
    app.fullQuality = flag("fullQuality", false);
    // Outside the season the look is always off, whatever the file says.
    if (season) app.christmas = flag("christmas", true);
}

bool saveSettingsTo(const App& app, const std::string& path, std::string* err) {
    nlohmann::json doc = {{"christmas", app.christmas}, {"easy", app.easy}, {"fullQuality", app.fullQuality},
                           {"link", app.linkOn},
                           {"oscAllInterfaces", app.oscAllInterfaces}};
    return replaceFile(path, doc.dump(1), err);
}

static constexpr const char* kSettingsName = "settings.json";

void loadSettings(App& app) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Without a data folder there is no file: only the season decides. A settings file that an
    // earlier version kept beside the program is read while the data folder has none.
    const std::string path = dataFileToRead(appDataDir(), oldDataDir(), kSettingsName);
    loadSettingsFrom(app, path, local.tm_mon + 1, local.tm_mday);
}

static bool gSettingsKept = false;
static std::string gSettingsInstead;

void keepSettingsFile(const std::string& instead) {
    gSettingsKept = true;
    gSettingsInstead = instead;
}

bool saveSettings(const App& app, std::string* err) {
    if (gSettingsKept) return gSettingsInstead.empty() || saveSettingsTo(app, gSettingsInstead, err);
    std::string path;
    if (!dataFile(appDataDir(), kSettingsName, &path, err)) return false;
    return saveSettingsTo(app, path, err);
}

}  // namespace zul
