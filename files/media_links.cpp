// files/media_links.cpp: the media a show uses, which of it is missing, relative paths and
// relinking. The folder search is media_search.cpp, collecting media_collect.cpp. Main thread.
#include "files/media_links.h"

#include <sys/stat.h>

#include <filesystem>

#include "core/paths.h"
#include "engine/engine.h"

namespace zul {

namespace fs = std::filesystem;

// Only video and picture clips carry a media file; other kinds are skipped by showMedia and give
// null from mediaPath.
static bool isMediaClip(const Clip& c) { return c.kind == KindVideo || c.kind == KindImage; }

// The shape that owns a layer in Easy mode: not a mask, shows that layer alone, and the layer is
// not mixed into the composition.
static const Slice* ownerOf(const Composition& comp, const std::vector<Screen>& screens, int layer) {
    // A layer mixed into the composition is never credited to a shape, even when a slice shows it;
    // otherwise the first non-mask slice naming the layer, across all screens in order, wins.
    if (comp.layers[layer].inComp) return nullptr;
    for (const Screen& screen : screens)
        for (const Slice& slice : screen.slices)
            if (!slice.mask && slice.source == layer) return &slice;
    return nullptr;
}

std::vector<MediaUse> showMedia(const Composition& comp, const std::vector<Screen>& screens) {
    std::vector<MediaUse> uses;
    // Clips come first, layer by layer and column by column, so the list keeps deck order; each
    // clip's ref has layer and column set and screen left at -1.
    for (int l = 0; l < static_cast<int>(comp.layers.size()); ++l) {
        const Layer& layer = comp.layers[l];
        for (int c = 0; c < static_cast<int>(layer.clips.size()); ++c) {
            const Clip& clip = layer.clips[c];
            if (!isMediaClip(clip)) continue;
            MediaUse use;
            use.ref.layer = l;
            use.ref.column = c;
            const Slice* owner = ownerOf(comp, screens, l);
            // Column numbers are shown from 1: the clip at index 2 of a layer named "Layer 2"
            // reads "Layer 2, column 3".
            use.place = owner ? "Shape " + owner->name
                              : layer.name + ", column " + std::to_string(c + 1);
            use.path = clip.path;
            use.size = clip.fileSize;
            uses.push_back(std::move(use));
        }
    }
    for (int s = 0; s < static_cast<int>(screens.size()); ++s) {
        const Screen& screen = screens[s];
        // A photo's ref has screen set and layer left at -1, which is how mediaPath and
        // relinkMedia tell the two kinds apart.
        if (screen.photo.empty()) continue;
        MediaUse use;
        use.ref.screen = s;
        use.place = "Stage photo of " + screen.name;
        use.path = screen.photo;
        use.size = screen.photoFileSize;
        uses.push_back(std::move(use));
    }
    return uses;
}

std::vector<MediaUse> missingMedia(const Composition& comp, const std::vector<Screen>& screens) {
    std::vector<MediaUse> missing;
    for (MediaUse& use : showMedia(comp, screens))
        if (use.path.empty() || !fileExists(use.path)) missing.push_back(std::move(use));
    return missing;
}

std::string* mediaPath(Composition& comp, std::vector<Screen>& screens, const MediaRef& ref) {
    // The ref may come from a list made before layers, clips or screens were removed, so every
    // index is checked against the current deck; any index out of range, or a clip no longer video
    // or picture, gives null.
    if (ref.layer >= 0) {
        if (ref.layer >= static_cast<int>(comp.layers.size())) return nullptr;
        Layer& layer = comp.layers[ref.layer];
        if (ref.column < 0 || ref.column >= static_cast<int>(layer.clips.size())) return nullptr;
        Clip& clip = layer.clips[ref.column];
        return isMediaClip(clip) ? &clip.path : nullptr;
    }
    if (ref.screen < 0 || ref.screen >= static_cast<int>(screens.size())) return nullptr;
    return &screens[ref.screen].photo;
}

std::string missingSentence(size_t count) {
    return count == 1 ? "1 media file is missing" : std::to_string(count) + " media files are missing";
}

std::string printablePath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

std::string fileNameOf(const std::string& path) {
    // Only '/' separates parts: "/a/b.mp4" gives "b.mp4", a path without a slash is returned
    // whole, and one ending in '/' gives "".
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // The folder keeps its trailing slash ("/a/b.mp4" gives "/a/"), so callers append a name
    // directly.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int64_t fileSizeOf(const std::string& path) {
    struct stat st {};
    // Folders, missing files and a failed stat all give 0, the value MediaUse treats as an unknown
    // size.
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<int64_t>(st.st_size);
}

// --- Relative paths

static bool hasControl(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

std::string relativeInside(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty() || path[0] != '/' || folder[0] != '/' || hasControl(path)) return {};
    // Appending "" gives the folder a trailing slash, so "/show" becomes "/show/" and "/show2/x"
    // cannot match by prefix; "/show/media/../clip.mp4" normalises to "/show/clip.mp4" and yields
    // "clip.mp4".
    const fs::path p = fs::path(path).lexically_normal(), f = (fs::path(folder) / "").lexically_normal();
    const std::string ps = p.string(), fsx = f.string();
    // A path equal to the folder itself is not inside: the result must name something below it.
    if (ps.size() <= fsx.size() || ps.compare(0, fsx.size(), fsx) != 0) return {};
    return ps.substr(fsx.size());
}

static bool plainRelative(const std::string& rel) {
    if (rel.empty() || rel[0] == '/' || hasControl(rel)) return false;
    // Each part is checked, so "media/../x" is refused while a name merely containing dots, such
    // as "a..b", is accepted.
    for (const fs::path& part : fs::path(rel))
        if (part == "..") return false;
    return true;
}

std::string resolveMediaPath(const std::string& path, const std::string& relative, const std::string& folder) {
    // The stored path wins whenever it names a file; the relative one is tried only after it
    // fails.
    if (!path.empty() && fileExists(path)) return path;
    if (folder.empty() || !plainRelative(relative)) return path;
    const std::string candidate = (fs::path(folder) / relative).lexically_normal().string();
    return fileExists(candidate) ? candidate : path;
}

// --- Relink

int relinkMedia(Engine& engine, std::vector<Screen>& screens, const std::vector<MediaUse>& uses,
                const std::vector<std::string>& newPaths) {
    int relinked = 0;
    // Uses and new paths pair by index; the shorter list bounds the loop, and an empty new path
    // leaves that use as it is.
    for (size_t i = 0; i < uses.size() && i < newPaths.size(); ++i) {
        if (newPaths[i].empty()) continue;
        std::string* path = mediaPath(engine.comp, screens, uses[i].ref);
        if (!path || *path != uses[i].path) continue;  // the show changed since the list was made
        *path = newPaths[i];
        ++relinked;
        if (uses[i].ref.layer < 0) {
            screens[uses[i].ref.screen].photoFileSize = fileSizeOf(newPaths[i]);
            continue;  // the mapping window loads a changed photo when it draws it
        }
        Clip& clip = engine.comp.layers[uses[i].ref.layer].clips[uses[i].ref.column];
        clip.fileSize = fileSizeOf(newPaths[i]);
        engine.reloadClip(clip);  // keeps the clip's name, options and effects
    }
    return relinked;
}

}  // namespace zul
