// engine/generators_glsl_patterns.h: bodies of the "Patterns" generators (5 Rings, 6 Plasma,
// 16 Tunnel, 17 Kaleido, 19 Code rain, 20 Hex pulse, 21 Cells, 30 Bricks, 38 Neon grid, 44 Spiral,
// 47 Halftone, 48 Maze). Bodies still to be drawn show colour A (kPlaceholderBody).
#pragma once

#include "engine/generators_glsl.h"

namespace zul {

inline constexpr const char* kBodyRings = R"(
    float d = length(uv - 0.5);
    return mix(uColB, uColA, 0.5 + 0.5 * sin(d * sc * 3.0 - t * 6.0));
)";

inline constexpr const char* kBodyPlasma = R"(
    float v = sin(uv.x * sc + t * 2.0) + sin(uv.y * sc * 0.8 + t * 1.3)
            + sin((uv.x + uv.y) * sc * 0.6 + t * 1.7) + sin(length(uv - 0.5) * sc * 1.5 - t * 2.2);
    return hsv2rgb(vec3(fract(v * 0.125 + t * 0.05), 0.8, 1.0));
)";

inline constexpr const char* kBodyTunnel = kPlaceholderBody;
inline constexpr const char* kBodyKaleido = kPlaceholderBody;
inline constexpr const char* kBodyCodeRain = kPlaceholderBody;
inline constexpr const char* kBodyHexPulse = kPlaceholderBody;
inline constexpr const char* kBodyCells = kPlaceholderBody;
inline constexpr const char* kBodyBricks = kPlaceholderBody;
inline constexpr const char* kBodyNeonGrid = kPlaceholderBody;
inline constexpr const char* kBodySpiral = kPlaceholderBody;
inline constexpr const char* kBodyHalftone = kPlaceholderBody;
inline constexpr const char* kBodyMaze = kPlaceholderBody;

}  // namespace zul
