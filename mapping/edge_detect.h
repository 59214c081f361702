// mapping/edge_detect.h: the edge image of a stage photo, used to snap and trace shapes.
#pragma once

#include <cstdint>
#include <vector>

namespace zul {

struct EdgeImage {
    int w = 0, h = 0;              // analysis size in pixels, 0 = none
    std::vector<float> strength;   // w * h edge strengths, rows top to bottom
};

}  // namespace zul
