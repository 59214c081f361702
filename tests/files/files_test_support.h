// tests/files/files_test_support.h: what the show-file, mapping-file and history tests share: no
// displays (screens are added without the window library), a show on its own and the fixtures.
#pragma once

#include <string>
#include <vector>

#include "core/paths.h"
#include "core/show.h"
#include "engine/engine.h"
#include "mapping/outputs.h"

namespace zul::test {

// While it lives, Outputs::monitors() lists no display, so addScreen needs no window library.
struct NoDisplays {
    MonitorLister saved = gMonitorLister;
    NoDisplays() {
        gMonitorLister = [] { return std::vector<Monitor>{}; };
    }
    ~NoDisplays() { gMonitorLister = saved; }
};

// A show with an engine and outputs of its own, the way files/ and mapping/ take it: no App.
struct ShowAlone {
    Show show;
    Engine engine{show.comp};
    Outputs outputs{show.screens};
};

inline std::string fixturePath(const std::string& name) {
    return std::string(MERVOK_SOURCE_DIR) + "/tests/files/fixtures/" + name;
}

inline std::string fileText(const std::string& path) {
    std::string text;
    readFile(path, &text);
    return text;
}

}  // namespace zul::test
