// engine/generators.h: the generator library: the table of the 71 animated patterns and their menu
// groups, the assembly of each generator's fragment program from the shared shader parts, and what
// the warm-up and thumbnails need. The Engine's generator methods are declared in engine/engine.h;
// the table is in generator_table.cpp, the programs in generator_programs.cpp. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace zul {

struct GeneratorDef {
    const char* name;  // what the user sees and show files store
    const char* body;  // GLSL statements inside vec3 gen(vec2 uv), ending with a return
};

// Indexed 0..70; the index is what clips store. 31 and 36 share one body.
extern const std::array<GeneratorDef, kGeneratorCount> kEffects;

// Generators with shared shader parts of their own: the showpieces 52..61 and the Christmas
// generators 62..70 (the dancing figure's index, kDancingFigure, is in engine/engine.h).
inline constexpr int kFirstShowpiece = 52, kLastShowpiece = 61;
inline constexpr int kFirstChristmas = 62;

struct GeneratorGroup {
    const char* name;
    int count;                  // used entries of `items`
    std::array<int, 15> items;  // generator indices in menu order
};

// The menu groups in menu order. Generators 31, 32, 35 and 36 are in none.
extern const std::array<GeneratorGroup, 8> kGroups;

// The index of the generator with exactly this name, -1 when there is none.
int generatorIndex(std::string_view name);

// The complete fragment source of generator `index` (0..70), as its program is built.
std::string generatorSource(int index);
// The same source up to its main and output: what a program that goes on with the generator's
// colour (a fused effect run) starts from. Defines gen(), finish() and gCut.
std::string generatorCode(int index);

// For tests: programs built from now on use `body` for generator `index`; null restores its own.
void setGeneratorBodyForTest(int index, const char* body);

// The splash label for the warm-up while it stands at `position` (Engine::warmPos).
const char* warmLabel(int position, int effectCount);

// The audio values and console overrides that change how a generator looks. The defaults are the
// neutral values: pictures that must not react (thumbnails, the test pattern) are drawn between
// quietReactions and restoreReactions.
struct Reactions {
    float level = 0, bass = 0;
    std::array<float, 8> bands{};
    bool beatHit = false;
    float kick = 0;
    int consoleGenerator = -1;
    float consoleSpeed = 1;
    float consoleReact = -1;
};
// Sets the engine's reactions to the neutral values and returns what they were.
Reactions quietReactions(Engine& engine);
void restoreReactions(Engine& engine, const Reactions& saved);

// The maker's logo that the dancing figure wears: size x size RGBA, premultiplied, top row first.
std::vector<uint8_t> logoPixels(int size);

}  // namespace zul
