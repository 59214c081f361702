// fuzz/show_read_fuzz.cpp: the show reader on any bytes. A show it opens must save and open again
// to the same text.
#include <string>

#include "files/show_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zul;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Mervok Mapper shows have a target of their own; through this reader they would write their
    // carried pictures into the data folder on every run.
    if (text.find("Mervok Mapper") != std::string::npos) return -1;
    App& app = fuzz::theApp();
    std::string err;
    if (!loadShow(app, fuzz::inputFile(data, size, "show.zul.json"), &err)) {
        if (err.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const std::string saved = showText(app.show);
    const std::string path = fuzz::inputFile(reinterpret_cast<const uint8_t*>(saved.data()), saved.size(), "again.zul.json");
    if (!loadShow(app, path, &err) || showText(app.show) != saved) __builtin_trap();
    return 0;
}
