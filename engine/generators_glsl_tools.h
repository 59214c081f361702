// engine/generators_glsl_tools.h: body of the "Tools" generator (14 Test grid), the alignment grid
// the output screens show in test mode; testGrid itself is shared (kCommon).
#pragma once

namespace zul {

inline constexpr const char* kBodyTestGrid = R"(
    return testGrid(uv);
)";

}  // namespace zul
