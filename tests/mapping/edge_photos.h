// tests/mapping/edge_photos.h: synthetic stage photos for the edge detection tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/png.h"
#include "mapping/edge_detect.h"
#include "tests/support/temp_dir.h"

namespace zul::test {

struct Picture {
    int w, h;
    std::vector<uint8_t> rgba;
    Picture(int w_, int h_, std::array<uint8_t, 3> c) : w(w_), h(h_), rgba(4 * size_t(w_) * h_) {
        fill(0, 0, w, h, c);
    }
    // Fills the pixels [x0, x1) x [y0, y1).
    void fill(int x0, int y0, int x1, int y1, std::array<uint8_t, 3> c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint8_t* p = &rgba[4 * (size_t(y) * w + x)];
                p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
            }
    }
};

inline constexpr std::array<uint8_t, 3> kWall{205, 192, 170}, kDoor{62, 42, 30};

// A 320 x 240 photo (analysis 256 x 192, scale 0.8) of a dark door on a light wall.
inline Picture doorPhoto() {
    Picture p(320, 240, kWall);
    p.fill(120, 60, 200, 220, kDoor);  // analysis pixels [96, 160) x [48, 176)
    return p;
}

inline EdgeImage preparePixels(const Picture& p) {
    EdgeImage img;
    edgePrepareRgba(p.rgba.data(), p.w, p.h, img);
    return img;
}

// Writes the picture as a PNG file and prepares it from there, as the tracing tool does.
inline EdgeImage preparePhoto(const Picture& p) {
    TempDir dir;
    const std::string path = dir.str() + "photo.png";
    EdgeImage img;
    std::string err;
    EXPECT_TRUE(writePng(path, p.w, p.h, p.rgba.data(), &err)) << err;
    EXPECT_TRUE(edgePrepare(path, img, &err)) << err;
    return img;
}

}  // namespace zul::test
