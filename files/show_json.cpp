// files/show_json.cpp: see show_json.h. The pieces here are shared by the show file, the mapping
// file and the mapping history, so a slice is written and read one way everywhere.
#include "files/show_json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/gl_objects.h"
#include "files/media_links.h"
#include "mapping/slice_geometry.h"
#include "mapping/warp_grid.h"

namespace zul {

// --- Values

void pj(JsonWriter& w, const Param& p) {
    // A parameter is always an object; the "mod" block is written only when modulation is on, and
    // keys appear in alphabetical order.
    w.beginObject();
    if (p.mode != ModOff) {
        w.key("mod").beginObject();
        w.key("beats").number(p.beats);
        w.key("depth").number(p.depth);
        w.key("mode").integer(p.mode);
        w.endObject();
    }
    w.key("v").number(p.v);
    w.endObject();
}

// A bare number is a plain value, an object gives "v" and an optional "mod"; anything else gives
// def with no modulation. Example: 0.3 and {"v":0.3} both give v = 0.3, mode ModOff.
Param pr(const Json& v, float def) {
    Param p;
    p.v = def;
    if (v.is_number()) {
        p.v = readFloat(v, def);
    } else if (v.is_object()) {
        p.v = readFloat(member(v, "v"), def);
        const Json& mod = member(v, "mod");
        if (mod.is_object()) {
            // Within "mod", missing fields fall back to depth 0.5 over 4 beats, and the mode is
            // read inside ModOff..ModBeat.
            p.mode = readInt(member(mod, "mode"), ModOff, ModOff, ModBeat);
            p.depth = readFloat(member(mod, "depth"), 0.5f);
            p.beats = readFloat(member(mod, "beats"), 4);
        }
    }
    return p;
}

void cj(JsonWriter& w, const Rgb& c) { w.numbers(c.data(), c.size()); }

Rgb cr(const Json& v, const Rgb& def) {
    // Anything but three numbers gives def whole; a component is never mixed with the default.
    if (!isNumbers(v, 3)) return def;
    return {readFloat(v[0], 0), readFloat(v[1], 0), readFloat(v[2], 0)};
}

// --- Effect chains

static int effectIndex(const std::string& name) {
    // Built once, on the first call, from fxLibrary(): effect name to library index.
    static const std::unordered_map<std::string_view, int> byName = [] {
        std::unordered_map<std::string_view, int> m;
        const std::vector<FxDef>& lib = fxLibrary();
        for (int i = 0; i < static_cast<int>(lib.size()); ++i) m.emplace(lib[i].name, i);
        return m;
    }();
    auto it = byName.find(name);
    return it == byName.end() ? -1 : it->second;
}

void fxj(JsonWriter& w, const std::vector<FxSlot>& chain) {
    const std::vector<FxDef>& lib = fxLibrary();
    w.beginArray();
    for (const FxSlot& slot : chain) {
        const bool known = slot.effect >= 0 && slot.effect < static_cast<int>(lib.size());
        // Only as many parameters as both the library and the slot have are written; an unknown
        // effect writes none.
        const size_t count = known ? std::min(lib[slot.effect].params.size(), slot.params.size()) : 0;
        w.beginObject();
        // A slot outside the library is written without a name and left out when read.
        w.key("effect").text(known ? std::string_view(lib[slot.effect].name) : std::string_view());
        w.key("mix");
        pj(w, slot.mix);
        w.key("on").flag(slot.on);
        w.key("params").beginArray();
        for (size_t i = 0; i < count; ++i) pj(w, slot.params[i]);
        w.endArray();
        w.endObject();
    }
    w.endArray();
}

std::vector<FxSlot> fxr(const Engine& engine, const Json& v) {
    std::vector<FxSlot> chain;
    if (!v.is_array()) return chain;
    const std::vector<FxDef>& lib = fxLibrary();
    for (const Json& o : v) {
        // Effects are matched by name, so the file does not depend on library order; unknown and
        // empty names are skipped.
        const int index = effectIndex(readText(member(o, "effect"), ""));
        if (index < 0) continue;
        // newFx gives the slot its defaults; fields missing from the file keep them, parameters
        // beyond those saved included.
        FxSlot slot = engine.newFx(index);
        slot.on = readBool(member(o, "on"), true);
        if (has(o, "mix")) slot.mix = pr(member(o, "mix"), 1);
        const Json& params = member(o, "params");
        if (params.is_array()) {
            // Example: 5 saved parameters for an effect with 3 in the library reads 3; 2 saved
            // reads 2 and leaves the third at its newFx value.
            const size_t count = std::min({params.size(), lib[index].params.size(), slot.params.size()});
            for (size_t i = 0; i < count; ++i) slot.params[i] = pr(params[i], lib[index].params[i].def);
        }
        chain.push_back(std::move(slot));
    }
    return chain;
}

// --- Slices

void sliceJ(JsonWriter& w, const Slice& s) {
    // Keys are written in alphabetical order; grid points, input quad and polygon are flat number
    // arrays.
    w.beginObject();
    w.key("cols").integer(s.grid.cols);
    w.key("contrast").number(s.contrast);
    w.key("feather").number(s.feather);
    w.key("inputQuad").numbers(s.inputQuad.data(), s.inputQuad.size());
    w.key("invert").flag(s.invert);
    w.key("line").number(s.line);
    w.key("locked").flag(s.locked);
    w.key("mask").flag(s.mask);
    w.key("name").text(s.name);
    w.key("on").flag(s.on);
    w.key("opacity").number(s.opacity);
    w.key("points").numbers(s.grid.points.data(), s.grid.points.size());
    w.key("poly").numbers(s.poly.data(), s.poly.size());
    w.key("ring").number(s.ring);
    w.key("round").number(s.round);
    w.key("rows").integer(s.grid.rows);
    w.key("saturation").number(s.saturation);
    w.key("shape").text(s.shape);
    w.key("shapeType").integer(s.shapeType);
    w.key("source").integer(s.source);
    w.key("tint");
    cj(w, s.tint);
    w.endObject();
}

static void fullFrame(Grid& grid) {
    // Overrides any cols and rows already set: the grid becomes 2 by 2 points over the unit
    // rectangle.
    grid.cols = grid.rows = 2;
    gridRect(grid, 0, 0, 1, 1);
}

// The largest layer index a slice may name; far beyond any deck, small enough for arithmetic.
static constexpr int kMaxSource = 1 << 20;

void keepValidPolygon(Slice& s) {
    // poly holds x, y pairs, so 6 numbers is the smallest polygon (a triangle) and kMaxPolyPoints
    // points means twice that many numbers.
    const bool tooLong = s.poly.size() > 2 * static_cast<size_t>(kMaxPolyPoints);
    // A polygon shape with too few or too many points becomes a rectangle; any other shape with
    // too many just loses its polygon.
    if (s.shapeType == ShapePolygon && (s.poly.size() < 6 || tooLong)) {
        s.shape = "Rectangle";
        s.shapeType = ShapeRect;
        s.poly.clear();
    } else if (tooLong) {
        s.poly.clear();
    }
}

Slice sliceR(const Json& v) {
    Slice s;
    s.name = readText(member(v, "name"), "Slice");
    s.on = readBool(member(v, "on"), true);
    s.locked = readBool(member(v, "locked"), false);
    const Json& quad = member(v, "inputQuad");
    const Json& rect = member(v, "input");
    // An 8-number inputQuad wins; else a 4-number "input" rectangle goes through setInputRect;
    // with neither, the Slice's default quad stays.
    if (isNumbers(quad, 8)) {
        for (size_t i = 0; i < 8; ++i) s.inputQuad[i] = readFloat(quad[i], 0);
    } else if (isNumbers(rect, 4)) {
        setInputRect(s, readFloat(rect[0], 0), readFloat(rect[1], 0), readFloat(rect[2], 1), readFloat(rect[3], 1));
    }
    s.invert = readBool(member(v, "invert"), false);
    s.round = readFloat(member(v, "round"), 0, 0, 1);
    readEach(member(v, "tint"), s.tint, 0, 2);
    s.contrast = readFloat(member(v, "contrast"), 1, 0, 3);
    s.saturation = readFloat(member(v, "saturation"), 1, 0, 3);
    s.line = readFloat(member(v, "line"), 0, 0, 0.2f);
    // cols and rows are read before points, whose expected count depends on them.
    s.grid.cols = readInt(member(v, "cols"), 2, 2, 16);
    s.grid.rows = readInt(member(v, "rows"), 2, 2, 16);
    const Json& points = member(v, "points");
    // Points must number exactly 2 × cols × rows: cols 3 and rows 2 need 12; any other count
    // resets the grid to a full-frame 2 by 2, cols and rows included.
    if (isNumbers(points, 2 * static_cast<size_t>(s.grid.cols) * s.grid.rows)) {
        s.grid.points = readNumbers(points);
    } else {
        fullFrame(s.grid);
    }
    s.opacity = readFloat(member(v, "opacity"), 1);
    s.feather = readFloat(member(v, "feather"), 0);
    s.source = readInt(member(v, "source"), -1, -1, kMaxSource);
    s.shape = readText(member(v, "shape"), "Rectangle");
    // shapeType is read before keepValidPolygon, which checks the polygon against it.
    s.shapeType = readInt(member(v, "shapeType"), ShapeRect, ShapeRect, ShapePolygon);
    s.poly = readNumbers(member(v, "poly"));
    keepValidPolygon(s);
    s.ring = readFloat(member(v, "ring"), 0.16f);
    s.mask = readBool(member(v, "mask"), false);
    return s;
}

// --- Screens

void screenJ(JsonWriter& w, const Screen& screen, bool outputFlags, const std::string& folder) {
    w.beginObject();
    w.key("blend").numbers(screen.blend.data(), screen.blend.size());
    w.key("blendGamma").number(screen.blendGamma);
    // enabled and showNames are written only under outputFlags; readScreenInto reads them under
    // the same flag, so writer and reader must be called alike.
    if (outputFlags) w.key("enabled").flag(screen.enabled);
    w.key("monitor").integer(screen.monitor);
    w.key("name").text(screen.name);
    w.key("photo").text(screen.photo);
    // The photo's size on disk is preferred; a missing file gives 0 and the kept photoFileSize is
    // written instead; with both 0 the key is left out.
    const int64_t photoSize = screen.photo.empty() ? 0 : fileSizeOf(screen.photo);
    if (photoSize > 0 || screen.photoFileSize > 0)
        w.key("photoFileSize").integer(photoSize > 0 ? photoSize : screen.photoFileSize);
    w.key("photoOpacity").number(screen.photoOpacity);
    // An empty folder or a photo outside it writes no relative path.
    const std::string relative = relativeInside(screen.photo, folder);
    if (!relative.empty()) w.key("photoRelativePath").text(relative);
    if (outputFlags) w.key("showNames").flag(screen.showNames);
    w.key("slices").beginArray();
    for (const Slice& s : screen.slices) sliceJ(w, s);
    w.endArray();
    w.endObject();
}

std::vector<Slice> slicesR(const Json& v) {
    std::vector<Slice> slices;
    if (v.is_array()) {
        slices.reserve(v.size());
        for (const Json& s : v) slices.push_back(sliceR(s));
    }
    // A screen always gets at least one slice: a missing, non-array or empty list gives one
    // full-frame "Slice 1".
    if (slices.empty()) {
        Slice first;
        first.name = "Slice 1";
        fullFrame(first.grid);
        slices.push_back(std::move(first));
    }
    return slices;
}

// Display indices beyond this are as good as "none" (-1): no machine has that many displays.
static constexpr int kMaxMonitor = 255;

// Kept apart from screenR: with both in one function GCC 12 warns, wrongly, that Screen's default
// slice list may be used uninitialised.
static void readScreenInto(Screen& screen, const Json& v, bool outputFlags) {
    screen.name = readText(member(v, "name"), "Screen");
    // monitor is kept within -1..kMaxMonitor, -1 when absent.
    screen.monitor = readInt(member(v, "monitor"), -1, -1, kMaxMonitor);
    // Without outputFlags, enabled and showNames keep the Screen defaults.
    if (outputFlags) {
        screen.enabled = readBool(member(v, "enabled"), false);
        screen.showNames = readBool(member(v, "showNames"), false);
    }
    screen.photo = readText(member(v, "photo"), "");
    screen.photoFileSize = readSize(member(v, "photoFileSize"));
    screen.photoOpacity = readFloat(member(v, "photoOpacity"), 0.55f);
    readEach(member(v, "blend"), screen.blend, 0, 0.5f);
    screen.blendGamma = readFloat(member(v, "blendGamma"), 2.2f, 0.5f, 4);
    screen.slices = slicesR(member(v, "slices"));
}

Screen screenR(const Json& v, bool outputFlags) {
    Screen screen;
    readScreenInto(screen, v, outputFlags);
    return screen;
}

}  // namespace zul
