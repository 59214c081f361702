// root/artnet_console.h: what a lighting console's channels do to the show: the two channel
// profiles, the reset of the console's overrides, and the frame's Art-Net step. Glue between the
// Art-Net device (control/artnet.h) and the program, beside the root; the deck profile's channels
// act through the targets table (root/targets.h). Main thread.
// Floor: root/, above the subsystems; includes them, and only ui/ and app/ include it.
#pragma once

#include <cstdint>

#include "control/artnet_packet.h"

namespace zul {

struct App;
class Engine;

constexpr int kConsoleProfileCount = 2;
// Channels each profile reads: 0 "Mervok Visual Engine (11 channels)", 1 "Mervok Mapper (8 channels)".
constexpr int kConsoleChannels[kConsoleProfileCount] = {11, 8};
extern const char* const kConsoleProfileNames[kConsoleProfileCount];

// 0-based index of the profile's first channel for the 1-based `inStart`, moved back so that the
// whole block fits into the universe. Any profile above 0 is profile 1.
int consoleBlockStart(int profile, int inStart);

// Profile 1's channel meanings, each from one channel value.
int consoleGeneratorFor(uint8_t c);  // generator number, -1 none; 10..255 spread over 71 but the test grid
float consoleSpeedFor(uint8_t c);    // factor on generator speed; 128 normal, 0 also normal
float consoleStrobeFor(uint8_t c);   // Hz: 0 below 10, else 1..20
float consoleReactFor(uint8_t c);    // forced audio react 0..1, -1 none

// Console tint off, no forced generator, normal speed, no strobe, no forced react.
void resetConsole(Engine& e);

// Applies one received universe with the composition's profile and first channel. `lastColumn`
// keeps the column channel's previous value, so that holding a column fires it only once.
void applyConsole(App& app, uint8_t& lastColumn, const DmxChannels& channels, int profile, int inStart);

// Once a frame after the composition is rendered: keeps listening in line with the settings,
// applies the console's channels, and sends the pixel strip at most every 0.025 s of engine time.
void artNetStep(App& app);

}  // namespace zul
