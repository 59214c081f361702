// files/media_links.h: where a show's media files are: the files it uses, the ones missing, a
// bounded search of a folder that finds them again, paths relative to the show's folder, and a
// show collected with copies of its media (media_search.cpp, media_collect.cpp). Main thread;
// nothing here draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model.h"

namespace zul {

class Engine;

// Where one media path of a show lives: a deck clip (layer, column) or a screen's stage photo.
struct MediaRef {
    int layer = -1, column = -1;  // a clip when layer >= 0
    int screen = -1;              // a stage photo when layer < 0
    bool operator==(const MediaRef& o) const {
        return layer == o.layer && column == o.column && screen == o.screen;
    }
};

// One use of a media file.
struct MediaUse {
    MediaRef ref;
    std::string place;  // "Layer 2, column 3", "Shape Star", "Stage photo of Screen 1"
    std::string path;   // as the show holds it; may be empty or name nothing
    int64_t size = 0;   // bytes, as the show kept it; 0 unknown
};

// Every video and picture clip of the deck and every stage photo, in deck then screen order. Clips
// of a shape's own layer (Easy mode) are placed by the shape's name. Media clips without a path are
// listed too (their path is empty); screens without a photo are not.
std::vector<MediaUse> showMedia(const Composition& comp, const std::vector<Screen>& screens);
// The uses whose path names no regular file (an empty path included).
std::vector<MediaUse> missingMedia(const Composition& comp, const std::vector<Screen>& screens);
// The path field behind `ref`; null when the show no longer has it (the deck or screens changed).
std::string* mediaPath(Composition& comp, std::vector<Screen>& screens, const MediaRef& ref);
// "4 media files are missing", "1 media file is missing".
std::string missingSentence(size_t count);
// A path as it can be shown in one line: control characters become "?".
std::string printablePath(const std::string& path);
// The last part of a path, and the folder before it ("" when there is none).
std::string fileNameOf(const std::string& path);
std::string folderOf(const std::string& path);
// Size in bytes of a regular file, 0 when there is none.
int64_t fileSizeOf(const std::string& path);

// --- Relative paths

// `path` relative to `folder` when it lies inside it or below ("media/clip.mp4"), else "". Both
// are taken lexically ("a/../b" is "b"); a relative `path` is never inside.
std::string relativeInside(const std::string& path, const std::string& folder);
// The path a reader uses: `path` itself when it names a file; else `folder`/`relative` when that
// names one and `relative` is a plain relative path (no "..", no leading "/", no control
// characters, not empty); else `path` unchanged (the clip shows as missing).
std::string resolveMediaPath(const std::string& path, const std::string& relative, const std::string& folder);

// --- Find in folder

struct SearchLimits {
    int depth = 10;          // levels of subfolders below the chosen folder
    size_t entries = 100000; // folder entries read, all folders together
};

struct FolderSearch {
    std::vector<std::string> found;  // per wanted use: the file found, or ""
    int foundCount = 0;
    size_t entries = 0;        // folder entries read
    bool entryBound = false;   // stopped at SearchLimits::entries
    bool depthBound = false;   // folders below SearchLimits::depth were left unread
    int depthLimit = 0;        // SearchLimits::depth of the search
    int unreadable = 0;        // folders that could not be read
    bool noFolder = false;     // the chosen folder is not a readable folder
};

// Searches `root` and its subfolders for files named as the wanted paths, of the size the show
// kept where it kept one (when there are several, the first of that size; otherwise the shallowest,
// by name within a folder). Symbolic links are followed only where they stay inside `root`, and no
// folder is read twice, so a link loop ends. Stops early once every use is found.
FolderSearch findInFolder(const std::string& root, const std::vector<MediaUse>& wanted,
                          const SearchLimits& limits = {});
// "Found 4 media files; none is still missing." with what bounded the search.
std::string searchSentence(const FolderSearch& search, size_t wanted);

// Points each use at its new path and reopens it: clips through the engine (a playing clip starts
// again at its in point), stage photos at the next frame that draws them. Returns how many uses
// were relinked (uses the show no longer has are skipped).
int relinkMedia(Engine& engine, std::vector<Screen>& screens, const std::vector<MediaUse>& uses,
                const std::vector<std::string>& newPaths);

// --- Collect (media_collect.cpp)

struct CollectCopy {
    std::string from, to;  // `to` inside the new folder's "media/"
    int64_t bytes = 0;
};

struct CollectJob {
    std::string folder;    // the new folder, ending with "/"
    std::string showFile;  // inside `folder`, written last by the caller
    std::vector<CollectCopy> copies;
    std::vector<MediaUse> uses;      // every use with a file
    std::vector<std::string> newPaths;  // per use, the copy it will point at
    int64_t totalBytes = 0, copiedBytes = 0;
    size_t next = 0;  // the copy under way
    int in = -1, out = -1;  // descriptors of the copy under way
    std::vector<std::string> made;  // files this job created, removed again by cancelCollect
};

// Plans a collect of `uses` into a new folder for the show file `showFile` (its folder is made;
// it must not exist yet or be empty). One copy per different file; two files of the same name get
// "name.ext", "name-2.ext", ... A missing or unreadable file refuses the whole plan with a sentence.
bool planCollect(const std::vector<MediaUse>& uses, const std::string& showFile, CollectJob* job,
                 std::string* err);
enum class CollectState { Running, Done, Failed };
// Copies up to about `budgetBytes` more; Failed with "The disk is full ..." or "Could not read ..."
// (the copies made so far stay, without a show file).
CollectState collectStep(CollectJob& job, int64_t budgetBytes, std::string* err);
// Stops a job: closes its files and removes the copies it made (and its folders when left empty).
void cancelCollect(CollectJob& job);

}  // namespace zul
