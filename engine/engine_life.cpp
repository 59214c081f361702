// engine/engine_life.cpp: the engine's life cycle: its fixed programs, logo and first layers made
// once a context exists, every GL object released before the context goes. Main thread.
#include "engine/composite_glsl.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/fixed_programs_glsl.h"
#include "engine/gl.h"

namespace zul {

// The fixed programs are built first, all on the shared quad vertex shader. The first failure
// returns false with err set, and the programs built before it stay built until shutdown.
bool Engine::init(std::string* err) {
    struct Fixed {
        Program* program;
        std::string source;
    };
    const Fixed fixed[] = {{&mediaProgram, kMediaShader},
                           {&blendProgram, blendPassShader()},
                           {&mixProgram, kMixShader},
                           {&textMaskProgram, kTextMaskShader},
                           {&tintProgram, kTintShader}};
    for (const Fixed& f : fixed)
        if (!buildProgram(*f.program, kQuadVertexShader, f.source, err)) return false;
    // Sized to the effect library so fxProgram can index by effect number; every fxTried entry
    // starts false, so each effect builds on its first request.
    fxPrograms.resize(fxLibrary().size());
    fxTried.resize(fxLibrary().size(), false);
    ensureLogo();
    // A composition that already has layers, such as a loaded show's, keeps them; only an empty
    // one gets three.
    if (comp.layers.empty())
        for (int i = 0; i < 3; ++i) addLayer();
    // The grid is made after the layers exist.
    ensureGrid();
    return true;
}

void Engine::shutdown() {
    comp.layers.clear();
    labels.clear();
    for (Target& t : accum) t.release();
    for (Target& t : clipTargets) t.release();
    for (Target& t : scaledTargets) t.release();
    releaseProfile(profile);
    for (auto& pair : layerPairs)
        for (Target& t : pair) t.release();
    layerPairs.clear();
    for (Program& p : compositePrograms) p.release();
    for (auto& [key, made] : assembled) made.program.release();
    assembled.clear();
    // The tried flags go back to false so that an init after shutdown rebuilds these programs on
    // first use.
    compositeTried.fill(false);
    for (Target& t : thumbs) t.release();
    thumbDrawn.fill(false);
    readTarget.release();
    testTarget.release();
    // output pointed into one of the targets released above.
    output = nullptr;
    for (Program& p : genPrograms) p.release();
    for (Program& p : fxPrograms) p.release();
    for (Program* p : {&mediaProgram, &blendProgram, &mixProgram, &textMaskProgram, &tintProgram}) p->release();
    deleteTexture(logo);
    deleteTexture(blank);
    audio.stop();
}

}  // namespace zul
