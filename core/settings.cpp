// core/settings.cpp: see settings.h. Main thread.
#include "core/settings.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "core/paths.h"

namespace zul {

bool christmasSeason(int month, int day) {
    return (month == 11 && day >= 10) || month == 12 || (month == 1 && day <= 6);
}

Settings readSettingsFrom(const std::string& path, int month, int day) {
    Settings settings;
    const bool season = christmasSeason(month, day);
    settings.christmas = season;
    std::string text;
    // The file holds two flags; one far larger is not ours, and parsing it could take gigabytes.
    constexpr size_t kMaxSettingsBytes = 64 << 10;
    if (path.empty() || !readFile(path, &text) || text.size() > kMaxSettingsBytes) return settings;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return settings;
    auto flag = [&](const char* key, bool fallback) {
        auto it = doc.find(key);
        return it == doc.end() || !it->is_boolean() ? fallback : it->get<bool>();
    };
    settings.easy = flag("easy", true);
    settings.oscAllInterfaces = flag("oscAllInterfaces", false);
    settings.linkOn = flag("link", false);
    settings.fullQuality = flag("fullQuality", false);
    settings.firstStepsSeen = flag("firstStepsSeen", false);
    // Outside the season the look is always off, whatever the file says.
    if (season) settings.christmas = flag("christmas", true);
    return settings;
}

bool saveSettingsTo(const Settings& settings, const std::string& path, std::string* err) {
    nlohmann::json doc = {{"christmas", settings.christmas}, {"easy", settings.easy},
                           {"firstStepsSeen", settings.firstStepsSeen}, {"fullQuality", settings.fullQuality},
                           {"link", settings.linkOn},
                           {"oscAllInterfaces", settings.oscAllInterfaces}};
    return replaceFile(path, doc.dump(1), err);
}

static constexpr const char* kSettingsName = "settings.json";

Settings readSettings() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Without a data folder there is no file: only the season decides. A settings file that an
    // earlier version kept beside the program is read while the data folder has none.
    const std::string path = dataFileToRead(appDataDir(), oldDataDir(), kSettingsName);
    return readSettingsFrom(path, local.tm_mon + 1, local.tm_mday);
}

static bool gSettingsKept = false;
static std::string gSettingsInstead;

void keepSettingsFile(const std::string& instead) {
    gSettingsKept = true;
    gSettingsInstead = instead;
}

bool saveSettings(const Settings& settings, std::string* err) {
    if (gSettingsKept) return gSettingsInstead.empty() || saveSettingsTo(settings, gSettingsInstead, err);
    std::string path;
    if (!dataFile(appDataDir(), kSettingsName, &path, err)) return false;
    return saveSettingsTo(settings, path, err);
}

}  // namespace zul
