// files/builtin_shows.h: the shows the program builds itself.
#pragma once

namespace zul {
struct App;

// Replaces the show with the welcome demo.
void demoShow(App& app);
// Replaces the show with the Christmas show.
void christmasShow(App& app);
// Adds the six Christmas shapes, each with a layer of its own, to the edited screen.
inline constexpr int kChristmasShapes = 6;
void addChristmasScene(App& app);

}  // namespace zul
