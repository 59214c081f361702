// engine/generators_glsl_showpiece.h: bodies of the "Showpiece" generators 52..61, which draw with
// the functions of kShow (tone, ramp, the box-grid walker, liquid, cloth). Bodies still to be drawn
// show colour A (kPlaceholderBody).
#pragma once

#include "engine/generators_glsl.h"

namespace zul {

// A wall of boxes pushing out towards the viewer in waves, some jumping on the beat.
inline constexpr const char* kBodyPopOutWall = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    float k = (7.0 + sc * 0.7) / 6.0;
    vec3 ro = vec3(0.5, 6.0, 0.5);
    vec3 rd = vec3(p.x * k, -1.0, p.y * k);
    float d = gridTrace(ro, rd, 1.0, t);
    if (d < 0.0) return vec3(0.0);
    vec3 w = ro + rd * d;
    float tall = boxHeight(gCell, 1.0, t);
    vec3 col = ramp(tall * 0.22 + length(gCell) * 0.015 - t * 0.05);
    vec3 c;
    if (gFace < 0.5) {
        vec2 f = abs(fract(w.xz) - 0.5);
        float rim = smoothstep(0.42, 0.49, max(f.x, f.y));
        c = col * (0.22 + 0.62 * clamp(tall * 0.75, 0.0, 1.0)) + mix(col, vec3(1.0), 0.6) * rim * (0.35 + 0.65 * tall);
    } else {
        float v = clamp(w.y / max(tall, 0.05), 0.0, 1.0);
        float side = gFace < 1.5 ? (rd.x > 0.0 ? 0.62 : 0.2) : (rd.z > 0.0 ? 0.42 : 0.12);
        c = col * side * (0.08 + 0.92 * v * v);
    }
    return tone(c * (1.1 + 0.6 * uBeat));
)";

inline constexpr const char* kBodyHyperspace = kPlaceholderBody;
inline constexpr const char* kBodyLiquidChrome = kPlaceholderBody;
inline constexpr const char* kBodyNeonCity = kPlaceholderBody;
inline constexpr const char* kBodyFractal = kPlaceholderBody;
inline constexpr const char* kBodyPlasmaGlobe = kPlaceholderBody;
inline constexpr const char* kBodySilk = kPlaceholderBody;
inline constexpr const char* kBodyCrystal = kPlaceholderBody;
inline constexpr const char* kBodyBlackHole = kPlaceholderBody;
inline constexpr const char* kBodyPortal = kPlaceholderBody;

}  // namespace zul
