// engine/generator_programs.cpp: the assembly of a generator's fragment program from the shared
// shader parts and its building on first use. Main thread, the editor's context current.
#include <string>

#include "engine/effects.h"
#include "engine/generators.h"
#include "engine/generators_glsl.h"

namespace zul {

static std::array<const char*, kGeneratorCount>& testBodies() {
    // A function-local static, so the table exists on first use; all entries start null, meaning
    // every generator uses its own body.
    static std::array<const char*, kGeneratorCount> bodies{};
    return bodies;
}

void setGeneratorBodyForTest(int index, const char* body) {
    // An index outside 0..kGeneratorCount-1 is ignored.
    if (index >= 0 && index < kGeneratorCount) testBodies()[index] = body;
}

std::string generatorCode(int index) {
    // `index` must be in 0..kGeneratorCount-1 here; it is not checked.
    const char* body = testBodies()[index] ? testBodies()[index] : kEffects[index].body;
    std::string s = "#version 330 core\n";
    s += kCommon;
    // The extra shader parts come before kGenHead so that the body can call their functions.
    if (index == kDancingFigure) s += kBuddy;
    if (index >= kFirstShowpiece && index <= kLastShowpiece) s += kShow;
    if (index >= kFirstChristmas) s += kXmas;
    s += kGenHead;
    s += body;
    // Closes gen(), which kGenHead opens.
    s += "}\n";
    return s;
}

std::string generatorSource(int index) { return generatorCode(index) + kMain; }

Program* Engine::generator(int index) {
    if (index < 0 || index >= kGeneratorCount) return nullptr;
    if (!genTried[index]) {
        // Set before building, so a program that fails is tried once only, counted once in
        // buildFailures, and null is returned from then on.
        genTried[index] = true;
        std::string log;
        if (!buildProgram(genPrograms[index], kQuadVertexShader, generatorSource(index), &log)) {
            ++buildFailures;
            buildErrors += std::string(kEffects[index].name) + ": " + log.substr(0, kBuildLogChars) + "\n";
        }
    }
    return genPrograms[index].id ? &genPrograms[index] : nullptr;
}

bool Engine::compileAll(int* failures) {
    // Builds every generator and effect program that was not tried yet; earlier failures stay
    // counted in buildFailures.
    for (int i = 0; i < kGeneratorCount; ++i) generator(i);
    const int effects = static_cast<int>(fxLibrary().size());
    for (int i = 0; i < effects; ++i) fxProgram(i);
    if (failures) *failures = buildFailures;
    return buildFailures == 0;
}

}  // namespace zul
