// media/camera_frame.cpp: packed 32-bit camera frames to RGBA. Pure computation; the capture
// thread runs it.
#include <cstdlib>
#include <cstring>

#include "media/camera.h"

namespace zul {

// Rows are checked before anything is written, so on false `out` keeps its old contents; a stride
// of 0 is refused here because 0 is below 4 x w.
bool bgrxToRgba(const uint8_t* data, size_t bytes, int stride, int w, int h, std::vector<uint8_t>& out) {
    if (!data || w <= 0 || h <= 0) return false;
    const size_t rowBytes = static_cast<size_t>(std::abs(static_cast<long long>(stride)));
    if (rowBytes < static_cast<size_t>(w) * 4 || bytes < rowBytes * static_cast<size_t>(h)) return false;
    out.resize(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < h; ++i) {
        // A negative stride reads memory rows backwards: with h = 480, output row 0 comes from
        // memory row 479.
        const uint8_t* src = data + rowBytes * static_cast<size_t>(stride > 0 ? i : h - 1 - i);
        uint8_t* dst = out.data() + static_cast<size_t>(i) * w * 4;
        for (int x = 0; x < w; ++x, src += 4, dst += 4) {
            // Red and blue swap places: the source holds B, G, R, X.
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = 255;
        }
    }
    return true;
}

}  // namespace zul
