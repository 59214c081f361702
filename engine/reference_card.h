// engine/reference_card.h: a colourful test card to show and check effects on: a hue sweep,
// colour bars with a face-sized disc, lines of text-like marks, a grey ramp, a black strip and
// fine checks. Used by the effect contact sheet, the effect tests and the effect benchmark.
#pragma once

#include <string>

#include "engine/gl_objects.h"

namespace zul {

// Draws the card over the whole target (opaque), moved sideways by `shift` (0..1 of its width,
// wrapping) so that effects that remember earlier frames can be shown with motion. Builds its
// program on the first call in the current context; false with the compiler's log if it fails.
bool drawReferenceCard(Target& target, float shift, std::string* err);

}  // namespace zul
