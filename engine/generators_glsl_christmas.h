// engine/generators_glsl_christmas.h: bodies of the "Christmas" generators 62..70, which may use
// bulbColour (kXmas). See-through ones end with seeThrough(); those transparent around what they
// draw set gCut to its coverage. Bodies still to be drawn show colour A (kPlaceholderBody).
#pragma once

#include "engine/generators_glsl.h"

namespace zul {

inline constexpr const char* kBodySnowfall = kPlaceholderBody;
inline constexpr const char* kBodyFairyLights = kPlaceholderBody;
inline constexpr const char* kBodyChristmasTree = kPlaceholderBody;
inline constexpr const char* kBodyBaubles = kPlaceholderBody;
inline constexpr const char* kBodyCandyCane = kPlaceholderBody;
inline constexpr const char* kBodyGiftBoxes = kPlaceholderBody;
inline constexpr const char* kBodySnowflakes = kPlaceholderBody;
inline constexpr const char* kBodyWreath = kPlaceholderBody;
inline constexpr const char* kBodyChristmasStar = kPlaceholderBody;

}  // namespace zul
