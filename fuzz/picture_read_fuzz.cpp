// fuzz/picture_read_fuzz.cpp: the picture reader (pictures, stage photos, edge tracing) on any
// bytes: it reads a picture within the size it was given or refuses with a sentence.
#include <string>

#include "core/picture_read.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zul;
    constexpr int kMaxSide = 512;
    Picture pic;
    std::string err;
    // A few megapixels: a header may claim any size up to the limit, and decoding that much of
    // nothing under the fuzzer's instrumentation would only make it slow.
    if (!readPicture(fuzz::inputFile(data, size, "picture.png"), kMaxSide, &pic, &err, 1 << 22)) {
        if (err.empty()) __builtin_trap();
        return 0;
    }
    if (pic.width <= 0 || pic.height <= 0 || pic.width > kMaxSide || pic.height > kMaxSide ||
        pic.rgba.size() != static_cast<size_t>(pic.width) * pic.height * 4)
        __builtin_trap();
    return 0;
}
