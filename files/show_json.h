// files/show_json.h: the JSON encoders and decoders shared by the show file, the mapping file and
// the mapping history: parameters, effect chains, colours, slices and screens in both directions.
// Written text comes from JsonWriter in the library's own form (keys in byte order); reading goes
// through json_read.h and never throws. Pulls in nlohmann/json, so only files/*.cpp and
// mapping/history.cpp include it. Main thread.
#pragma once

#include <string>
#include <vector>

#include "core/model.h"
#include "files/json_read.h"
#include "files/json_writer.h"

namespace zul {

class Engine;

// --- Values. Writers add one value (an object or an array) to the writer.

void pj(JsonWriter& w, const Param& p);
// A bare number is the value with modulation off (older files); an object takes "v" and, when
// "mod" is there, its mode (clamped 0..7), depth and beats.
Param pr(const Json& v, float def);
void cj(JsonWriter& w, const Rgb& c);
// Exactly three numbers, else the default.
Rgb cr(const Json& v, const Rgb& def);

// One object per slot: "effect" (the library name), "mix", "on", "params" (one per parameter of
// the effect's definition).
void fxj(JsonWriter& w, const std::vector<FxSlot>& chain);
// Slots made with Engine::newFx; a slot whose effect name is unknown or missing is left out.
// Anything but an array gives an empty chain.
std::vector<FxSlot> fxr(const Engine& engine, const Json& v);

void sliceJ(JsonWriter& w, const Slice& slice);
// Every slice reading rule: defaults, clamps, the grid reset for a wrong point count, the older
// "input" rectangle, the rectangle for a polygon of too few or too many points.
Slice sliceR(const Json& v);
// A polygon slice whose outline has fewer than 3 or more than kMaxPolyPoints points becomes a
// "Rectangle" without an outline; an outline longer than that is dropped from any slice, so it is
// never carried into later saves.
void keepValidPolygon(Slice& s);
// An array of slice objects; never empty: a default full-frame "Slice 1" when none was read.
std::vector<Slice> slicesR(const Json& v);

// The show file's screen object; `outputFlags` false leaves out "enabled" and "showNames" (the
// mapping file's form) and, when reading, keeps them off. A photo inside `folder` (the folder of
// the file being written, ending with "/"; empty for none) is also written relative to it as
// "photoRelativePath"; "photoFileSize" is the photo's size where it is known.
void screenJ(JsonWriter& w, const Screen& screen, bool outputFlags, const std::string& folder = {});
// A screen always ends with at least one slice: a default full-frame "Slice 1" when none was read.
Screen screenR(const Json& v, bool outputFlags);

}  // namespace zul
