// The floors of the source: each folder includes only the folders below it (the README's layout
// table). The root (root/app.h) stands above the subsystems, so none of them can reach it, not even
// through another file: the floors below root/ only include each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace zul {
namespace {

namespace fs = std::filesystem;

// What each folder may include; a folder missing here may include nothing of ours.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"core", {"core"}},
    {"media", {"media", "core", "engine"}},
    {"engine", {"engine", "core", "media"}},
    {"control", {"control", "core"}},
    {"mapping", {"mapping", "core", "engine", "files"}},
    {"files", {"files", "core", "engine", "mapping"}},
    {"root", {"root", "core", "engine", "media", "mapping", "files", "control"}},
    {"ui", {"ui", "root", "core", "engine", "media", "mapping", "files", "control"}},
    {"app", {"app", "ui", "root", "core", "engine", "media", "mapping", "files", "control"}},
};

// "file: includes folder/name.h" for every include of ours that its folder may not make.
std::vector<std::string> layerFaults(const fs::path& top) {
    std::vector<std::string> faults;
    for (const auto& [folder, allowed] : kMayInclude) {
        if (!fs::is_directory(top / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                const std::string prefix = "#include \"";
                if (line.rfind(prefix, 0) != 0) continue;
                const std::string path = line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
                const size_t slash = path.find('/');
                if (slash == std::string::npos) continue;
                const std::string to = path.substr(0, slash);
                if (kMayInclude.count(to) && !allowed.count(to))
                    faults.push_back(fs::relative(entry.path(), top).string() + ": includes " + path);
            }
        }
    }
    return faults;
}

TEST(Layers, EveryFolderIncludesOnlyTheFloorsBelowIt) {
    const std::vector<std::string> faults = layerFaults(MERVOK_SOURCE_DIR);
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

TEST(Layers, AnIncludeUpwardsIsFound) {
    test::TempDir dir;
    fs::create_directories(fs::path(dir.str()) / "mapping");
    fs::create_directories(fs::path(dir.str()) / "ui");
    dir.write("mapping/history.cpp", "#include \"core/show.h\"\n#include \"root/app.h\"\n");
    dir.write("mapping/shape_ops.h", "#include <string>\n#include \"files/show_json.h\"\n");
    dir.write("ui/deck.cpp", "#include \"root/app.h\"\n#include \"app/main_frame.h\"\n");
    EXPECT_EQ(layerFaults(dir.str()),
              (std::vector<std::string>{"mapping/history.cpp: includes root/app.h", "ui/deck.cpp: includes app/main_frame.h"}));
}

}  // namespace
}  // namespace zul
