// files/show_json.h: the JSON pieces shared by the show file, the mapping file and the mapping
// history: parameters, effect chains, colours, slices and screens in both directions, reading
// helpers that never throw, and the replacing of a file in one step. Written text comes from
// JsonWriter in the library's own form (keys in byte order). Pulls in nlohmann/json, so only
// files/*.cpp and mapping/history.cpp include it. Main thread.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model.h"
#include "files/json_writer.h"

namespace zul {

class Engine;
struct App;
using Json = nlohmann::json;

// --- Files


// Closes every output window, releases the outgoing screens' photo textures and puts `screens`
// in their place; no screens at all give one default screen (Outputs::addScreen).
void replaceScreens(App& app, std::vector<Screen> screens);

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
// The numbers of an array, in order, stopping at the first element that is not a number.
std::vector<float> readNumbers(const Json& v);
// True when v is an array of exactly n numbers.
bool isNumbers(const Json& v, size_t n);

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
// An array of slice objects; never empty: a default full-frame "Slice 1" when none was read.
std::vector<Slice> slicesR(const Json& v);

// The show file's screen object; `outputFlags` false leaves out "enabled" and "showNames" (the
// mapping file's form) and, when reading, keeps them off.
void screenJ(JsonWriter& w, const Screen& screen, bool outputFlags);
// A screen always ends with at least one slice: a default full-frame "Slice 1" when none was read.
Screen screenR(const Json& v, bool outputFlags);

}  // namespace zul
