// fuzz/video_open_fuzz.cpp: a video player on any bytes: opening, probing and the first frames
// either play at a size within the limits or end broken with a sentence, and the player always
// stops when it is let go. No sound server: the sound is opened and then dropped.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "media/video_player.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("PULSE_SERVER", "unix:/nonexistent/mervok-fuzz", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zul;
    const std::string path = fuzz::inputFile(data, size, "video.mkv");
    VideoPlayer p;
    p.openWait = 10;
    p.openLimit = 5;
    p.maxSide = 256;
    p.maxPixels = 1 << 22;  // what a fuzzed frame may take, so runs stay within the fuzzer's memory
    p.frameWait = 0.05;
    std::string err;
    if (!p.open(path, &err)) {
        if (err.empty() || !p.broken) __builtin_trap();
        return 0;
    }
    for (int i = 0; i < 6 && !p.broken; ++i) p.update(0.04, 1, 0, p.duration, 0);
    if (p.broken ? p.failure.empty() : !p.opening && (p.width <= 0 || p.height <= 0 || p.width > 256 || p.height > 256))
        __builtin_trap();
    return 0;
}
