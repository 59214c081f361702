// files/builtin_shows.h: the shows the program builds itself, into the Show that `engine` plays and
// `outputs` draw. Main thread.
// Floor: files/; includes core/, engine/, mapping/, never root/ (it takes the Show, not the App).
#pragma once

namespace zul {
class Engine;
class Outputs;
struct Show;

// Replaces the show with the welcome demo.
void demoShow(Show& show, Engine& engine, Outputs& outputs);
// Replaces the show with the Christmas show.
void christmasShow(Show& show, Engine& engine, Outputs& outputs);
// Adds the six Christmas shapes, each with a layer of its own, to screen `screenIndex` (clamped;
// a show without screens gets one). Returns the index of the screen that took them.
inline constexpr int kChristmasShapes = 6;
int addChristmasScene(Show& show, Engine& engine, Outputs& outputs, int screenIndex);

}  // namespace zul
