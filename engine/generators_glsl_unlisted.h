// engine/generators_glsl_unlisted.h: bodies of the generators no menu offers (31 Diyas, 32 Rangoli,
// 35 Marigolds, 36 Diya); shows, imported shows and the lighting console can still select them.
// Bodies still to be drawn show colour A (kPlaceholderBody).
#pragma once

#include "engine/generators_glsl.h"

namespace zul {

// Shared by 31 and 36: with uEffect >= 35.5 it draws one large lamp instead of rows.
inline constexpr const char* kBodyDiyas = kPlaceholderBody;
inline constexpr const char* kBodyRangoli = kPlaceholderBody;
inline constexpr const char* kBodyMarigolds = kPlaceholderBody;

}  // namespace zul
