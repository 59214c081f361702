// ui/deck_actions.h: what the Deck's controls do to the show, apart from their drawing: clip swaps
// with their stop rules, copy and paste, clearing a slot, moving, copying and deleting layers, and
// new layers and columns. Main thread.
#pragma once

#include <string>

namespace zul {
struct App;
struct Clip;
class Engine;

namespace ui {

inline constexpr int kMaxColumns = 64;

// Swaps the clips of two slots (of one layer or of two). A layer playing one of the two slots is
// stopped first, and a fade-out still showing one of them is cut, so no layer ends up playing or
// fading a clip it was not told to. False (nothing changes) for one and the same slot or a slot
// out of range.
bool swapClips(Engine& engine, int fromLayer, int fromColumn, int toLayer, int toColumn);

// What the clipboard keeps of a copied clip: all of it but its open media (a paste opens the file
// afresh, so the clipboard never keeps a video decoding).
Clip clipboardCopy(const Clip& clip);
// Makes `to` a copy of `from`. A picture or video is opened afresh from its path, keeping the
// copied name, effects and picture and playback options, so the paste plays a video of its own; a
// file that has gone leaves the clip's error set. Effect slots start without a previous frame.
// Nothing when `from` is empty.
void pasteClip(Engine& engine, Clip& to, const Clip& from);
// Empties a slot, keeping its effects; its layer is stopped first when this is the playing slot.
void clearSlot(Engine& engine, int layer, int column);

enum LayerAction { LayerNone, LayerUp, LayerDown, LayerDuplicate, LayerDelete };
// Whether the action can be applied to layer `index`: "up" unless it is the last of the list (the
// top row), "down" unless it is the first, "duplicate" while the show has room for another layer,
// "delete" while more than one layer is left.
bool layerActionAllowed(const App& app, int index, LayerAction action);
// Applies an allowed action; false when it is not allowed. Slices that show a layer alone and the
// selected layer keep following the same layer as it moves; a copy is put right above its
// original, named "<name> copy", stopped, with media of its own.
bool applyLayerAction(App& app, int index, LayerAction action);

// A new layer on top of the deck with a slot in every column.
void addLayerOnTop(Engine& engine);
// A new column with a slot in every layer; false (nothing changes) at 64 columns.
bool addColumn(Engine& engine);

// A column header's text: the column's number from 1, then two spaces and its name when it has one.
std::string columnLabel(int column, const std::string& name);

}  // namespace ui
}  // namespace zul
