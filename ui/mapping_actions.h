// ui/mapping_actions.h: what the mapping window's buttons do to screens and slices, and the
// window's layout arithmetic, kept apart from the drawing so they can be checked without a window.
// Main thread.
#pragma once

#include <string>
#include <vector>

namespace zul {
struct Monitor;
struct Screen;
struct ShapePreset;
struct Slice;

namespace ui {

// --- Layout

// Rows of the slice chips laid out like words: chip i > 0 stays on the row of chip i - 1 when that
// chip's right end + spacing + its own width is less than `limit` (a screen x), else it opens a new
// row at `left`. Returns each chip's row, counted from 0.
std::vector<int> chipRows(const std::vector<float>& widths, float left, float spacing, float limit);

struct CanvasSize {
    float w = 0, h = 0;
};
// The canvas in the region (availW, availH) left beside a side panel `panel` wide, for an output of
// width / height `aspect`; `s` is the interface scale. At least 200 x 120 plain pixels.
CanvasSize canvasSize(float availW, float availH, float panel, float aspect, float s);

// --- Screens

// True when a screen goes to display `index`.
bool displayUsed(const std::vector<Screen>& screens, int index);
// Appends "Screen <n>" (n = the new number of screens) on display `monitor`.
Screen& addScreenOn(std::vector<Screen>& screens, int monitor);
// How many displays are not `editorDisplay` and have no screen yet.
int freeDisplays(const std::vector<Screen>& screens, const std::vector<Monitor>& displays, int editorDisplay);
// One new screen on every display that is not `editorDisplay` and has none yet; how many were added.
int addOutputsOnFreeDisplays(std::vector<Screen>& screens, const std::vector<Monitor>& displays,
                             int editorDisplay);

// --- Slices (Pro mode)

// Appends a default rectangle "Slice <n + 1>" over the middle quarter of the output.
void addRectSlice(Screen& screen);
// Inserts after `index` a copy named "<name> copy" with every grid point moved by +0.03 on both
// axes; it shows the same source. False when `index` is out of range.
bool duplicateSlice(Screen& screen, int index);
// Swaps slice `index` with its neighbour `index + step` (step +1 draws it later, -1 earlier);
// the index the slice now has, or `index` unchanged when there is no such neighbour.
int moveSlice(Screen& screen, int index, int step);

// --- Shape pickers

// Whether the Easy "Shape" popup offers the preset in its Christmas group (`christmasGroup`) or in
// its other group: never hidden ones, and never "Custom", which is where point editing ends up.
bool offeredForNewShape(const ShapePreset& preset, bool christmasGroup);
// Whether the pickers that change a slice's shape offer the preset: every one that is not hidden,
// "Custom" included (choosing it starts point editing).
bool offeredForChange(const ShapePreset& preset);

// --- Input quad

enum InputOp { InputAll, InputMatchOutput, InputFlipX, InputFlipY, InputTurn };
// All: the whole picture. Match output: the grid's corners, so the slice shows the part of the
// picture behind it. Flips swap left with right or top with bottom; Turn turns the picture a
// quarter clockwise.
void applyInputOp(Slice& slice, InputOp op);

// --- Texts

// The slice chip's label: "[mask] ", the name, "  (locked)", "  (hidden)".
std::string chipLabel(const Slice& slice);
// "<number>: <name>" (number from 1), "  (main)" for the primary display when `markMain`.
std::string displayLabel(const std::vector<Monitor>& displays, int index, bool markMain);

}  // namespace ui
}  // namespace zul
