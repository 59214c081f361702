// engine/clip_source.h: what a clip shows, decided once for drawing and for the user interface.
// Engine::drawSource and Engine::drawGenerator (declared in engine/engine.h) draw it.
#pragma once

#include "engine/engine.h"

namespace zul {

// The generator a generator clip draws: the console's while it forces one (0..70), else the clip's.
int shownGenerator(const Engine& engine, const Clip& clip);

// The uReact of a generator draw: 0 while the audio input is off (the audio then changes nothing),
// otherwise the console's forced value when it is >= 0, else the clip's `react` in use; 0..1.
float generatorReact(const Engine& engine, const Clip& clip);

// Puts `program` (the clip's generator, or a program built on its code) in use with the uniforms
// every generator understands, for a picture of w x h; Engine::drawGenerator then draws the quad.
void useGenerator(Engine& e, Program& program, const Clip& clip, int w, int h);

}  // namespace zul
