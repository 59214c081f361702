// files/mapper_import.cpp: turns a Mervok Mapper show into a show of this program: the surfaces
// become slices of the first screen, content surfaces with a private layer each, and pictures
// carried inside the file become files in the data folder. Main thread.
#include "files/mapper_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "core/show.h"
#include "engine/engine.h"
#include "mapping/outputs.h"
#include "core/paths.h"
#include "files/show_file.h"
#include "files/show_json.h"
#include "files/show_limits.h"
#include "mapping/shape_ops.h"
#include "mapping/warp_grid.h"
#include "mapping/slice_geometry.h"

namespace zul {

namespace {

constexpr int kMaxUniverse = 32767;  // Art-Net's 15-bit port address
constexpr int kLastGenerator = kGeneratorCount - 1;
// Longest surface-name part of a picture's file name, so that the whole name stays well inside
// the 255 bytes a file name may have.
constexpr size_t kMaxPictureName = 100;
// Pictures of the same name and tick after which the import gives up looking for a free name.
constexpr int kMaxPictureTries = 1000;

// The mapper's colours are 32-bit integers 0xAARRGGBB (alpha ignored). Files hold them as the
// unsigned value or as its signed 32-bit form (negative for an alpha of 0x80 and above).
Rgb colourR(const Json& v, uint32_t def) {
    uint32_t c = def;
    if (v.is_number_unsigned()) {
        c = static_cast<uint32_t>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
        c = static_cast<uint32_t>(v.get<int64_t>());
    } else if (v.is_number_float()) {
        const double d = std::trunc(v.get<double>());
        if (d >= -2147483648.0 && d <= 4294967295.0) c = static_cast<uint32_t>(static_cast<int64_t>(d));
    }
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
            static_cast<float>(c & 0xFF) / 255.0f};
}

// Standard base64; characters outside the alphabet ("=" padding, line breaks, anything else) are
// skipped, and every complete group of 8 bits becomes one byte.
std::string base64(const std::string& text) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static const std::array<int, 256> values = [] {
        std::array<int, 256> table;
        table.fill(-1);
        for (size_t i = 0; i < chars.size(); ++i) table[static_cast<unsigned char>(chars[i])] = static_cast<int>(i);
        return table;
    }();
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    for (char ch : text) {
        const int v = values[static_cast<unsigned char>(ch)];
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%41" becomes "A"; a "%" without two hexadecimal digits after it stays as it is.
std::string percentDecoded(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const int hi = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int lo = hi >= 0 ? hexValue(text[i + 2]) : -1;
        if (lo >= 0) {
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Where a surface's picture or video is. A non-empty `error` means the path is kept for the user
// to see but never opened.
struct MediaPath {
    std::string path;
    std::string error;
};

// Writes the picture's bytes to a new file; an existing file is never replaced: a name that is
// taken gets "-2", "-3", ... before the extension. The path written, or empty when none could be.
std::string writePicture(const std::string& dir, const std::string& base, const std::string& ext,
                         const std::string& bytes) {
    if (dir.empty() || !makeFolders(dir)) return {};
    for (int n = 1; n <= kMaxPictureTries; ++n) {
        std::string path = dir + base;
        if (n > 1) path.append(1, '-').append(std::to_string(n));
        path += ext;
        bool taken = false;
        if (createFile(path, bytes, &taken)) return path;
        if (!taken) return {};
    }
    return {};
}

// A "data:" address: the picture is written into `pictureDir` under the surface's name.
MediaPath dataPicture(const std::string& uri, const std::string& surfaceName, const std::string& pictureDir) {
    const size_t comma = uri.find(',');
    if (comma == std::string::npos) return {};
    // The media type is in the header before the comma ("data:image/jpeg;base64,").
    const std::string ext = uri.substr(0, comma).find("image/jpeg") != std::string::npos ? ".jpg" : ".png";
    std::string base;
    for (char c : surfaceName.substr(0, kMaxPictureName))
        base.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '-');
    if (base.empty()) base = "picture";
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    base.append(1, '-').append(std::to_string(ms.count() % 100000));
    const std::string written = writePicture(pictureDir, base, ext, base64(uri.substr(comma + 1)));
    if (!written.empty()) return {written, {}};
    return {pictureDir + base + ext, "Could not write the picture"};
}

MediaPath mediaPath(const std::string& uri, const std::string& surfaceName, const std::string& pictureDir) {
    MediaPath media;
    if (uri.rfind("data:", 0) == 0) return dataPicture(uri, surfaceName, pictureDir);
    // "file:///home/x.png" names the absolute path "/home/x.png".
    media.path = uri.rfind("file:///", 0) == 0 ? percentDecoded(uri.substr(7)) : uri;
    if (!media.path.empty() && !isLocalFilePath(media.path)) media.error = "This file cannot be opened";
    return media;
}

Slice surfaceSlice(const Json& s) {
    Slice slice;
    slice.name = readText(member(s, "name"), "Surface");
    slice.on = readBool(member(s, "visible"), true);
    slice.opacity = readFloat(member(s, "opacity"), 1, 0, 1);
    slice.feather = readFloat(member(s, "feather"), 0, 0, 1);
    Grid& grid = slice.grid;
    grid.cols = readInt(member(s, "cols"), 2, 2, 16);
    grid.rows = readInt(member(s, "rows"), 2, 2, 16);
    const Json& pts = member(s, "pts");
    if (isNumbers(pts, 2 * static_cast<size_t>(grid.cols) * grid.rows)) {
        grid.points = readNumbers(pts);
    } else {
        grid.cols = grid.rows = 2;
        gridRect(grid, 0.3f, 0.3f, 0.7f, 0.7f);
    }
    const std::string shape = readText(member(s, "shape"), "QUAD");
    slice.shapeType = shape == "CIRCLE" ? ShapeCircle : shape == "RING" ? ShapeRing : shape == "POLY" ? ShapePolygon
                                                                                                     : ShapeRect;
    slice.shape = readText(member(s, "shapeName"), "Rectangle");
    slice.ring = readFloat(member(s, "ring"), 0.16f);
    slice.poly = readNumbers(member(s, "poly"));
    keepValidPolygon(slice);
    slice.mask = readText(member(s, "kind"), "CONTENT") == "MASK";
    return slice;
}

void generatorClip(Engine& engine, Clip& clip, const Json& s) {
    engine.setGenerator(clip, readInt(member(s, "effect"), 2, 0, kLastGenerator));
    clip.colorA = colourR(member(s, "colorA"), 0xFF00E5FF);
    clip.colorB = colourR(member(s, "colorB"), 0xFFFF2D95);
    clip.speed.v = readFloat(member(s, "speed"), 0.35f, 0, 1);
    clip.scale.v = readFloat(member(s, "scale"), 0.4f, 0, 1);
    clip.react.v = readFloat(member(s, "react"), 0.5f, 0, 1);
}

// The surface's content in the clip: text, a picture or video, or else a generator.
void contentClip(Engine& engine, Clip& clip, const Json& s, const std::string& surfaceName,
                 const std::string& pictureDir) {
    const std::string type = readText(member(s, "mediaType"), "NONE");
    const std::string text = readText(member(s, "text"), "");
    if (type == "TEXT" && !text.empty()) {
        engine.setText(clip, text);
        clip.colorA = colourR(member(s, "colorA"), 0xFFFFFFFF);
        return;
    }
    if (type == "IMAGE" || type == "VIDEO") {
        const MediaPath media = mediaPath(readText(member(s, "mediaUri"), ""), surfaceName, pictureDir);
        if (!media.path.empty()) {
            if (media.error.empty() && engine.setMedia(clip, media.path)) {
                clip.fit = 2;  // "Stretch": the surface showed the picture over its whole shape
                const Json& crop = member(s, "crop");
                if (isNumbers(crop, 4)) {
                    const float x = readFloat(crop[0], 0), y = readFloat(crop[1], 0);
                    const float w = readFloat(crop[2], 1), h = readFloat(crop[3], 1);
                    clip.crop = {std::clamp(x, 0.0f, 0.45f), std::clamp(y, 0.0f, 0.45f),
                                 std::clamp(1 - x - w, 0.0f, 0.45f), std::clamp(1 - y - h, 0.0f, 0.45f)};
                }
                return;
            }
            // Kept as a clip of its kind, so the user sees which file is missing.
            if (!media.error.empty()) {
                engine.clearClip(clip);
                clip.error = media.error;
            }
            clip.kind = type == "VIDEO" ? KindVideo : KindImage;
            clip.path = media.path;
            clip.name = fileStem(media.path);
            return;
        }
    }
    generatorClip(engine, clip, s);
}

}  // namespace

bool importMapperShow(Show& show, Engine& engine, Outputs& outputs, const std::string& path, std::string* err) {
    const std::string dataDir = appDataDir();
    return importMapperShow(show, engine, outputs, path, dataDir.empty() ? std::string() : dataDir + "imported/", err);
}

bool importMapperShow(Show& show, Engine& engine, Outputs& outputs, const std::string& path,
                      const std::string& pictureDir, std::string* err) {
    static const char* const kNotAMapperShow = "This is not a Mervok Mapper show";
    Json doc;
    {
        std::string text, why;
        if (!readFile(path, &text, &why)) {
            if (err) *err = why == kCouldNotOpenMessage ? kNotAMapperShow : why;
            return false;
        }
        if (!parseDocument(text, &doc, &why) || !doc.is_object() ||
            readText(member(doc, "app"), "") != "Mervok Mapper") {
            if (err) *err = why.empty() ? kNotAMapperShow : why;
            return false;
        }
    }
    if (!mapperShowWithinLimits(doc, err)) return false;

    // From here on nothing can fail.
    newShow(show, engine, outputs);
    Composition& comp = show.comp;
    comp.layers.clear();
    comp.name = readText(member(doc, "name"), "Imported show");
    comp.master.v = readFloat(member(doc, "master"), 1, 0, 1);
    comp.videoVolume = readBool(member(doc, "videoSound"), false) ? 1.0f : 0.0f;
    engine.micGain = readFloat(member(doc, "micGain"), 1, 0.1f, 8);
    ArtNetSettings& artnet = comp.artnet;
    artnet.inOn = readBool(member(doc, "rxOn"), false);
    artnet.inUniverse = readInt(member(doc, "rxUni"), 0, 0, kMaxUniverse);
    artnet.inStart = readInt(member(doc, "rxStart"), 1, 1, 505);
    artnet.inProfile = 1;  // the mapper's own 8-channel console layout
    artnet.outOn = readBool(member(doc, "txOn"), false);
    artnet.outIp = readText(member(doc, "txIp"), "255.255.255.255");
    artnet.outUniverse = readInt(member(doc, "txUni"), 1, 0, kMaxUniverse);

    std::vector<Slice>& slices = show.screens[0].slices;
    slices.clear();
    const Json& surfaces = member(doc, "surfaces");
    if (surfaces.is_array()) {
        for (const Json& s : surfaces) {
            Slice slice = surfaceSlice(s);
            if (!slice.mask) {
                const int layer = addPrivateLayer(show, engine, slice);
                contentClip(engine, comp.layers[layer].clips[0], s, slice.name, pictureDir);
            }
            slices.push_back(std::move(slice));
        }
    }
    if (comp.layers.empty()) engine.addLayer();
    if (slices.empty()) slices.emplace_back();  // a full-frame "Slice 1"

    engine.ensureGrid();
    engine.triggerColumn(0);
    // The show listened to the music when it was saved: it listens to what the computer plays.
    // A machine without a sound server still opens the show.
    if (readBool(member(doc, "micOn"), false)) engine.audio.start(0, nullptr);
    return true;
}

}  // namespace zul
