// files/media_search.cpp: "Find in folder": a bounded, breadth-first search of a folder for files
// of the names (and sizes) a show is missing. Reads folders only; changes nothing. Main thread.
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "files/media_links.h"

namespace zul {

namespace {

std::string realPathOf(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// A plain prefix test would call "/data/clips2" inside "/data/clips"; adding '/' first prevents
// that, and a root of "/" is used as is so every absolute path is inside it.
bool inside(const std::string& path, const std::string& root) {
    if (path == root) return true;
    const std::string prefix = root == "/" ? root : root + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

// byName maps each wanted file name to the uses still waiting for it, and open counts those uses
// so the walk stops as soon as it reaches 0.
struct Search {
    const std::vector<MediaUse>* wanted = nullptr;
    std::map<std::string, std::vector<size_t>> byName;  // file name -> wanted uses not yet found
    FolderSearch result;
    size_t open = 0;  // wanted uses not yet found
};

// A file named as some wanted uses: it answers each of them whose kept size it has, or that kept
// none.
void offer(Search& s, const std::string& name, const std::string& path, int64_t size) {
    auto it = s.byName.find(name);
    if (it == s.byName.end()) return;
    std::vector<size_t>& waiting = it->second;
    // k advances only past a use this file cannot answer; after an erase the next use has moved
    // into slot k. Example: uses kept 100, 0 and 200 bytes, file of 200: the first stays, the
    // other two are answered.
    for (size_t k = 0; k < waiting.size();) {
        const size_t i = waiting[k];
        const int64_t kept = (*s.wanted)[i].size;
        if (kept > 0 && kept != size) {
            ++k;
            continue;
        }
        s.result.found[i] = path;
        ++s.result.foundCount;
        --s.open;
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (waiting.empty()) s.byName.erase(it);
}

}  // namespace

FolderSearch findInFolder(const std::string& root, const std::vector<MediaUse>& wanted, const SearchLimits& limits) {
    Search s;
    s.wanted = &wanted;
    s.result.found.assign(wanted.size(), std::string());
    s.result.depthLimit = limits.depth;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const std::string name = fileNameOf(wanted[i].path);
        if (name.empty()) continue;  // a use without a file name can only be pointed at by hand
        s.byName[name].push_back(i);
        ++s.open;
    }
    // The walk runs on the resolved root, so the paths it builds and the inside test for links
    // compare resolved forms.
    const std::string realRoot = realPathOf(root);
    struct stat st {};
    if (realRoot.empty() || stat(realRoot.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        s.result.noFolder = true;
        return s.result;
    }
    // Folders are marked by device and inode, the root first, so a folder reached again through a
    // link is not queued twice.
    std::set<std::pair<dev_t, ino_t>> seen{{st.st_dev, st.st_ino}};
    // Reading a queue of (folder, depth) front first gives breadth-first order: all of depth 1
    // before depth 2, so the first match for a name is the shallowest.
    std::deque<std::pair<std::string, int>> folders{{realRoot, 0}};
    while (!folders.empty() && s.open > 0) {
        const auto [folder, depth] = folders.front();
        folders.pop_front();
        DIR* dir = opendir(folder.c_str());
        if (!dir) {
            if (depth == 0) s.result.noFolder = true;
            else ++s.result.unreadable;
            continue;
        }
        std::vector<std::pair<std::string, unsigned char>> entries;
        while (const dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            // The counter goes one past the limit on the entry that stops the search; the entries
            // already gathered from this folder are still checked below.
            if (++s.result.entries > limits.entries) {
                s.result.entryBound = true;
                break;
            }
            entries.emplace_back(name, e->d_type);
        }
        closedir(dir);
        // Sorting by name makes the choice among same-named matches in one folder independent of
        // readdir's order.
        std::sort(entries.begin(), entries.end());
        const std::string base = folder == "/" ? folder : folder + "/";
        for (const auto& [name, type] : entries) {
            std::string path = base + name;
            bool isDir = type == DT_DIR, isFile = type == DT_REG;
            // Links, and entries whose type the file system did not report, are stat-ed to learn
            // what they lead to; a link is first resolved and dropped when it dangles or leaves
            // the root.
            if (type == DT_LNK || type == DT_UNKNOWN) {
                if (type == DT_LNK) {
                    const std::string target = realPathOf(path);
                    if (target.empty() || !inside(target, realRoot)) continue;  // dangling, or leads out
                }
                struct stat t {};
                if (stat(path.c_str(), &t) != 0) continue;
                isDir = S_ISDIR(t.st_mode);
                isFile = S_ISREG(t.st_mode);
            }
            if (isFile) {
                if (s.byName.count(name)) offer(s, name, path, fileSizeOf(path));
                continue;
            }
            if (!isDir) continue;
            // The root is depth 0: with the default of 10, folders at depth 10 are read but their
            // subfolders are only noted as left out.
            if (depth + 1 > limits.depth) {
                s.result.depthBound = true;
                continue;
            }
            struct stat d {};
            if (stat(path.c_str(), &d) != 0 || !seen.insert({d.st_dev, d.st_ino}).second) continue;  // a loop
            folders.emplace_back(std::move(path), depth + 1);
        }
        if (s.result.entryBound) break;
    }
    return s.result;
}

std::string searchSentence(const FolderSearch& search, size_t wanted) {
    if (search.noFolder) return "This folder cannot be read";
    const size_t found = static_cast<size_t>(search.foundCount), left = wanted - std::min(wanted, found);
    std::string text = "Found " + std::to_string(found) + (found == 1 ? " media file; " : " media files; ");
    text += left == 0 ? "none is still missing." : std::to_string(left) + " still missing.";
    // entries is one past the limit when entryBound is set, so 100001 counted reports "100000
    // entries"; this message takes precedence over the depth one.
    if (search.entryBound)
        text += " The search stopped after " + std::to_string(search.entries - 1) + " entries: choose a smaller folder.";
    else if (search.depthBound)
        text += " Folders more than " + std::to_string(search.depthLimit) + " levels down were not searched.";
    if (search.unreadable > 0)
        text += " " + std::to_string(search.unreadable) +
                (search.unreadable == 1 ? " folder could not be read." : " folders could not be read.");
    return text;
}

}  // namespace zul
