// fuzz/mapping_file_fuzz.cpp: the mapping file reader on any bytes; an opened mapping saves and
// opens again to the same screens.
#include <string>

#include "files/mapping_file.h"
#include "fuzz/fuzz_support.h"
#include "mapping/history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zul;
    App& app = fuzz::theApp();
    std::string err;
    if (!loadMapping(app, fuzz::inputFile(data, size, "venue.zulmap"), &err)) {
        if (err.empty()) __builtin_trap();
        return 0;
    }
    const std::string first = mappingSnapshot(app.show);
    const std::string again = fuzz::folder() + "again.zulmap";
    if (!saveMapping(app.show, again, &err) || !loadMapping(app, again, &err) || mappingSnapshot(app.show) != first)
        __builtin_trap();
    return 0;
}
