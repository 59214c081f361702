// ui/mapping_actions.cpp: the mapping window's edits of screens and slices and its layout
// arithmetic; no drawing. Main thread.
#include "ui/mapping_actions.h"

#include <algorithm>
#include <utility>

#include "core/model.h"
#include "mapping/outputs.h"
#include "mapping/shape_presets.h"
#include "mapping/slice_geometry.h"
#include "mapping/warp_grid.h"

namespace zul::ui {

// --- Layout

std::vector<int> chipRows(const std::vector<float>& widths, float left, float spacing, float limit) {
    // The first chip always starts row 0 at `left`; each later chip is tested against the right
    // end of the chip before it. Example: widths {50, 50, 50}, left 0, spacing 10, limit 120 gives
    // chip 1 a right end of 110 < 120 (row 0), chip 2 a right end of 170 (row 1, restarting at
    // 50), so {0, 0, 1}. Empty widths give an empty result.
    std::vector<int> rows(widths.size(), 0);
    float right = left;  // right end of the previous chip
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i == 0) {
            right = left + widths[0];
            continue;
        }
        // Strictly less: a chip ending exactly at `limit` wraps to a new row.
        if (right + spacing + widths[i] < limit) {
            rows[i] = rows[i - 1];
            right += spacing + widths[i];
        } else {
            rows[i] = rows[i - 1] + 1;
            right = left + widths[i];
        }
    }
    return rows;
}

CanvasSize canvasSize(float availW, float availH, float panel, float aspect, float s) {
    // An aspect of zero or below falls back to 16:9.
    const float a = aspect > 0 ? aspect : 16.0f / 9.0f;
    CanvasSize c;
    // Width is fitted first, then height follows from the aspect; only if that height overflows is
    // height clamped and width recomputed. Example: availW 1000, panel 290, s 1 gives w 700, h
    // 393.75; with availH 300, h becomes 296 and w about 526.
    c.w = std::max(availW - panel - 10 * s, 200.0f);
    c.h = c.w / a;
    if (availH - 4 * s < c.h) {
        c.h = std::max(availH - 4 * s, 120.0f);
        c.w = c.h * a;
    }
    return c;
}

// --- Screens

bool displayUsed(const std::vector<Screen>& screens, int index) {
    return std::any_of(screens.begin(), screens.end(), [&](const Screen& s) { return s.monitor == index; });
}

Screen& addScreenOn(std::vector<Screen>& screens, int monitor) {
    Screen screen;
    screen.name = "Screen " + std::to_string(screens.size() + 1);
    screen.monitor = monitor;
    screens.push_back(std::move(screen));
    // The reference points into the vector, so it lasts only until the vector next reallocates.
    return screens.back();
}

static bool freeDisplay(const std::vector<Screen>& screens, int index, int editorDisplay) {
    // The editor's own display never counts as free, whether or not a screen uses it.
    return index != editorDisplay && !displayUsed(screens, index);
}

int freeDisplays(const std::vector<Screen>& screens, const std::vector<Monitor>& displays, int editorDisplay) {
    int n = 0;
    for (int i = 0; i < static_cast<int>(displays.size()); ++i) n += freeDisplay(screens, i, editorDisplay);
    return n;
}

int addOutputsOnFreeDisplays(std::vector<Screen>& screens, const std::vector<Monitor>& displays,
                             int editorDisplay) {
    int added = 0;
    for (int i = 0; i < static_cast<int>(displays.size()); ++i) {
        // Displays are identified by their index in `displays`, the same value stored in
        // Screen::monitor.
        if (!freeDisplay(screens, i, editorDisplay)) continue;
        addScreenOn(screens, i);
        ++added;
    }
    return added;
}

// --- Slices

void addRectSlice(Screen& screen) {
    Slice slice;
    slice.name = "Slice " + std::to_string(screen.slices.size() + 1);
    // The grid spans 0.25 to 0.75 on both axes, in normalised output coordinates.
    gridRect(slice.grid, 0.25f, 0.25f, 0.75f, 0.75f);
    screen.slices.push_back(std::move(slice));
}

bool duplicateSlice(Screen& screen, int index) {
    if (index < 0 || index >= static_cast<int>(screen.slices.size())) return false;
    // Copied by value before the insert, since inserting may reallocate and invalidate references
    // into the slices.
    Slice copy = screen.slices[index];
    copy.name += " copy";
    // Every stored coordinate, x and y alike, is shifted by the same 0.03.
    for (float& v : copy.grid.points) v += 0.03f;
    // The copy lands right after its original; later slices move up by one index.
    screen.slices.insert(screen.slices.begin() + index + 1, std::move(copy));
    return true;
}

int moveSlice(Screen& screen, int index, int step) {
    const int other = index + step;
    const int n = static_cast<int>(screen.slices.size());
    // Example: with 3 slices, index 2 and step +1 give other 3, out of range, so 2 comes back
    // unchanged. A step of 0 swaps the slice with itself.
    if (index < 0 || index >= n || other < 0 || other >= n) return index;
    std::swap(screen.slices[index], screen.slices[other]);
    return other;
}

// --- Shape pickers

bool offeredForNewShape(const ShapePreset& preset, bool christmasGroup) {
    return !preset.hidden && preset.christmas == christmasGroup && preset.name != "Custom";
}

bool offeredForChange(const ShapePreset& preset) { return !preset.hidden; }

// --- Input quad

void applyInputOp(Slice& slice, InputOp op) {
    // Corner k is the pair at q[2k], q[2k + 1].
    std::array<float, 8>& q = slice.inputQuad;  // TL, TR, BR, BL
    auto corner = [&](int k) { return std::pair{q[2 * k], q[2 * k + 1]}; };
    auto set = [&](int k, std::pair<float, float> p) {
        q[2 * k] = p.first;
        q[2 * k + 1] = p.second;
    };
    switch (op) {
        case InputAll:
            setInputRect(slice, 0, 0, 1, 1);
            break;
        case InputMatchOutput: {
            float c[8];  // TL, TR, BL, BR
            // gridCorners orders TL, TR, BL, BR, so the last two pairs are swapped into the quad's
            // TL, TR, BR, BL order; on failure the quad is left as it was.
            if (!gridCorners(slice.grid, c)) break;
            q = {c[0], c[1], c[2], c[3], c[6], c[7], c[4], c[5]};
            break;
        }
        case InputFlipX: {
            const auto tl = corner(0), tr = corner(1), br = corner(2), bl = corner(3);
            set(0, tr), set(1, tl), set(2, bl), set(3, br);
            break;
        }
        case InputFlipY: {
            const auto tl = corner(0), tr = corner(1), br = corner(2), bl = corner(3);
            set(0, bl), set(1, br), set(2, tr), set(3, tl);
            break;
        }
        case InputTurn: {
            const auto tl = corner(0), tr = corner(1), br = corner(2), bl = corner(3);
            set(0, bl), set(1, tl), set(2, tr), set(3, br);
            break;
        }
    }
}

// --- Texts

std::string chipLabel(const Slice& slice) {
    std::string label = slice.mask ? "[mask] " : "";
    label += slice.name;
    if (slice.locked) label += "  (locked)";
    if (!slice.on) label += "  (hidden)";
    return label;
}

std::string displayLabel(const std::vector<Monitor>& displays, int index, bool markMain) {
    // An index outside the display list gives an empty label.
    if (index < 0 || index >= static_cast<int>(displays.size())) return {};
    std::string label = std::to_string(index + 1) + ": " + displays[index].name;
    if (markMain && displays[index].primary) label += "  (main)";
    return label;
}

}  // namespace zul::ui
