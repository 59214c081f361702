// files/show_json.h: the JSON pieces shared by the show file, the mapping file and the mapping
// history: parameters, effect chains, colours, slices and screens in both directions, reading
// helpers that never throw, and the one form every file of the program is written in. Pulls in
// nlohmann/json, so only files/*.cpp and mapping/history.cpp include it. Main thread.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model.h"

namespace zul {

class Engine;
using Json = nlohmann::json;

// --- Text form

// The file form: one space of indentation per level, keys in byte order (the library keeps
// objects sorted), non-ASCII text as UTF-8, no newline at the end. Bytes that are not valid
// UTF-8 (a file name from the disk, say) are written as U+FFFD instead of failing the save.
std::string dumpFile(const Json& doc);
// The compact form of the mapping history: no indentation, no spaces, the same replacement.
std::string dumpCompact(const Json& doc);

// Writes the text to "<path>.saving" beside the destination, flushes it to the disk and renames it
// over `path` in one step, so the destination holds the old file or the new one, never a
// mixture. On failure the temporary file is removed, the destination is untouched and *err
// (when given) is "Could not write the file" or "Could not replace the file".
bool writeFileInOneStep(const std::string& path, const std::string& text, std::string* err);

// --- Reading helpers: a missing member, or one of the wrong JSON type, gives the default.

// The member `key` of `obj`, or a null value when obj is not an object or has no such member.
const Json& member(const Json& obj, const char* key);
bool has(const Json& obj, const char* key);
// A number as a float, limited to the float range; `def` for anything else.
float readFloat(const Json& v, float def);
float readFloat(const Json& v, float def, float lo, float hi);
// A number truncated towards zero (2.7 reads as 2) and clamped to lo..hi; `def` for anything else.
int readInt(const Json& v, int def, int lo, int hi);
bool readBool(const Json& v, bool def);
std::string readText(const Json& v, const std::string& def);

// --- Values

Json numJ(float f);  // widened to double, so 0.35f is written 0.3499999940395355
Json pj(const Param& p);
// A bare number is the value with modulation off (older files); an object takes "v" and, when
// "mod" is there, its mode (clamped 0..7), depth and beats.
Param pr(const Json& v, float def);
Json cj(const Rgb& c);
// Exactly three numbers, else the default.
Rgb cr(const Json& v, const Rgb& def);

// One object per slot: "effect" (the library name), "on", "mix", "params" (one per parameter of
// the effect's definition).
Json fxj(const std::vector<FxSlot>& chain);
// Slots made with Engine::newFx; a slot whose effect name is unknown or missing is left out.
// Anything but an array gives an empty chain.
std::vector<FxSlot> fxr(const Engine& engine, const Json& v);

Json sliceJ(const Slice& slice);
// Every slice reading rule: defaults, clamps, the grid reset for a wrong point count, the older
// "input" rectangle, the rectangle for a polygon of too few or too many points.
Slice sliceR(const Json& v);
// An array of slice objects; never empty: a default full-frame "Slice 1" when none was read.
std::vector<Slice> slicesR(const Json& v);

// The show file's screen object; `outputFlags` false leaves out "enabled" and "showNames" (the
// mapping file's form) and, when reading, keeps them off.
Json screenJ(const Screen& screen, bool outputFlags);
// A screen always ends with at least one slice: a default full-frame "Slice 1" when none was read.
Screen screenR(const Json& v, bool outputFlags);

}  // namespace zul
