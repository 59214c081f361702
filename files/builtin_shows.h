// files/builtin_shows.h: the shows the program builds itself.
#pragma once

namespace zul {
struct App;

// Replaces the show with the welcome demo.
void demoShow(App& app);

}  // namespace zul
