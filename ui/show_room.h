// ui/show_room.h: whether the show has room for one more layer, screen, slice or effect. The
// editor stops where the show reader stops, so every show it saves opens again; a refusal says
// why in the status bar. Main thread.
#pragma once

#include <vector>

namespace zul {
struct App;
struct FxSlot;
struct Screen;

namespace ui {

// Room for `more` layers: "A show can have up to 256 layers".
bool roomForLayers(App& app, int more);
// Room for `more` screens: "A show can have up to 64 screens".
bool roomForScreens(App& app, int more);
// Room for `more` slices on `screen`: "A screen can have up to 256 slices".
bool roomForSlices(App& app, const Screen& screen, int more);
// Room for `more` shapes on `screen`, each a slice with a layer of its own.
bool roomForShapes(App& app, const Screen& screen, int more);
// Room for the six shapes of the Christmas scene on the edited screen.
bool roomForChristmasScene(App& app);
// Room for a drawn or traced slice on `screen`: in Easy mode a shape has a layer of its own, a
// mask never does.
bool roomForShapedSlice(App& app, const Screen& screen, bool mask);
// Room for one more effect in `chain`: "An effect chain can have up to 64 effects", and in the
// whole show: "A show can have up to 16384 effects".
bool roomForEffect(App& app, const std::vector<FxSlot>& chain);
// The one way an effect of the library (by index) joins the end of a chain, whatever asked for it
// (the Browser's double-click, a drop, the Add effect menu): only when roomForEffect allows, whose
// sentence is said once for each refusal. False when nothing was added, an unknown index included.
bool addEffect(App& app, std::vector<FxSlot>& chain, int index);

}  // namespace ui
}  // namespace zul
