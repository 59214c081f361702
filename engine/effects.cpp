// engine/effects.cpp: the effect table and chains join here with the effect work.
#include "engine/effects.h"

#include "engine/engine.h"

namespace zul {

const std::vector<FxDef>& fxLibrary() {
    static const std::vector<FxDef> library;
    return library;
}

Program* Engine::fxProgram(int) { return nullptr; }

}  // namespace zul
