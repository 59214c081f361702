// files/show_file.cpp: a new empty show. The writer is show_write.cpp, the reader show_read.cpp.
// Main thread.
#include "files/show_file.h"

#include "core/show.h"
#include "engine/engine.h"
#include "mapping/outputs.h"

namespace zul {

void newShow(Show& show, Engine& engine, Outputs& outputs) {
    outputs.replaceScreens({});
    show.comp = Composition{};
    for (int i = 0; i < 3; ++i) engine.addLayer();
    engine.ensureGrid();
    show.bindings.clear();
}

}  // namespace zul
