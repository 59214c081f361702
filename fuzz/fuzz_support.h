// fuzz/fuzz_support.h: what the libFuzzer targets share: one App for the whole run, without
// displays or a window, and a file holding the current input for the readers that take a path.
// The fuzzer's own thread.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "root/app.h"
#include "root/show_actions.h"
#include "core/paths.h"
#include "mapping/outputs.h"

namespace zul::fuzz {

// Built once and never destroyed: the targets run until the fuzzer stops the process.
inline App& theApp() {
    static App* app = [] {
        gMonitorLister = [] { return std::vector<Monitor>{}; };  // screens without the window library
        return new App;
    }();
    return *app;
}

// A folder of this process in the temporary folder, made once, ending with "/".
inline const std::string& folder() {
    static const std::string dir = [] {
        std::string pattern = "/tmp/mervok-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }();
    return dir;
}

// Writes the input to the file `name` of folder() and gives its path; every call replaces the
// previous input.
inline std::string inputFile(const uint8_t* data, size_t size, const char* name) {
    // Written plainly, without the flush to disk of a save: thousands of inputs a second.
    const std::string path = folder() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
    return path;
}

}  // namespace zul::fuzz
