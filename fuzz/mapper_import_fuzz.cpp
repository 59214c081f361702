// fuzz/mapper_import_fuzz.cpp: the Mervok Mapper import on any bytes. Carried pictures are not
// written (no picture folder), so the run leaves no files behind.
#include <string>

#include "files/mapper_import.h"
#include "files/show_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zul;
    App& app = fuzz::theApp();
    std::string err;
    if (!importMapperShow(app, fuzz::inputFile(data, size, "mapper.json"), "", &err)) {
        if (err.empty()) __builtin_trap();
        return 0;
    }
    if (app.outputs.screens.empty() || app.engine.comp.layers.empty()) __builtin_trap();
    (void)showText(app.show);
    return 0;
}
