// files/builtin_shows.cpp: the welcome demo joins here with the built-in shows; until then the
// show stays as start-up made it.
#include "files/builtin_shows.h"

#include "core/app.h"

namespace zul {

void demoShow(App&) {}
void christmasShow(App&) {}
void addChristmasScene(App&) {}

}  // namespace zul
