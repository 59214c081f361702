// Output drawing compared with the reference drawing (every slice a 33 x 33 mesh, outlines measured
// per pixel) over shows that use every shape, rounding, outline, feather, mask and warp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/gl.h"
#include "mapping/outline_field.h"
#include "mapping/outputs.h"
#include "mapping/shape_presets.h"
#include "mapping/slice_geometry.h"
#include "mapping/warp_grid.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

// A slice over the cell (col, row) of a cols x rows tiling of the output, its corners pulled in by
// up to `warp` of the cell in a pattern that differs per cell (a perspective quad).
Slice cellSlice(int index, int cols, int rows, float warp) {
    // The grid points are ordered top-left, top-right, bottom-left, bottom-right. Left corners
    // move right and right corners move left, top corners move down and bottom corners move up,
    // with the vertical pull halved. Example: index 0, corner 1 gives (0 + 3) % 5 / 4 = 0.75, so
    // with warp 0.12 it moves 0.09 of the cell width to the left.
    Slice s;
    const float cw = 1.0f / cols, ch = 1.0f / rows;
    const float x0 = static_cast<float>(index % cols) * cw, y0 = static_cast<float>(index / cols) * ch;
    gridRect(s.grid, x0, y0, x0 + cw, y0 + ch);
    for (int k = 0; k < 4; ++k) {
        const float f = warp * static_cast<float>((index * 7 + k * 3) % 5) / 4;
        const float* c = &s.grid.points[2 * k];
        s.grid.points[2 * k] = c[0] + (k % 2 == 0 ? f : -f) * cw;
        s.grid.points[2 * k + 1] = c[1] + (k < 2 ? f : -f) * ch * 0.5f;
    }
    return s;
}

// Every preset (hidden ones too) tiling the output, rounded or not.
Screen presetShow(float round) {
    Screen screen;
    // Removes whatever slices a new Screen starts with, so the show holds only the slices added
    // below.
    screen.slices.clear();
    const auto& presets = shapePresets();
    for (int i = 0; i < static_cast<int>(presets.size()); ++i) {
        // A 6 x 5 tiling gives 30 cells, one per preset index.
        Slice s = cellSlice(i, 6, 5, 0.12f);
        applyShape(s, presets[i]);
        s.round = round;
        screen.slices.push_back(s);
    }
    return screen;
}

// Circles, rings, outlines and feathers on plain, round and polygon shapes.
Screen outlineShow() {
    Screen screen;
    screen.slices.clear();
    struct Row {
        const char* shape;
        float ring, line, feather, round;
    };
    const Row rows[] = {
        {"Rectangle", 0, 0.01f, 0, 0},     {"Rectangle", 0, 0, 0.3f, 0},      {"Rectangle", 0, 0.02f, 0, 0.4f},
        {"Rectangle", 0, 0, 0.25f, 0.5f},  {"Circle", 0, 0, 0, 0},            {"Circle", 0, 0.008f, 0, 0},
        {"Circle", 0, 0, 0.4f, 0},         {"Ring", 0.1f, 0, 0, 0},           {"Ring", 0.35f, 0, 0.2f, 0},
        {"Ring", 0.2f, 0.004f, 0, 0},      {"Star", 0, 0.006f, 0, 0},         {"Star", 0, 0, 0.3f, 0.3f},
        {"Heart", 0, 0.01f, 0, 0.2f},      {"Heart", 0, 0, 0.5f, 0},          {"Hexagon", 0, 0.003f, 0.2f, 0.6f},
        {"Cross", 0, 0, 0.15f, 1},         {"Triangle", 0, 0.015f, 0, 0.3f},  {"Arrow", 0, 0, 0.1f, 0},
        {"Chevron", 0, 0.002f, 0, 0},      {"Octagon", 0, 0, 0.05f, 0.2f},
    };
    int i = 0;
    for (const Row& r : rows) {
        // A 5 x 4 tiling gives 20 cells, one for each of the 20 rows.
        Slice s = cellSlice(i++, 5, 4, 0.08f);
        applyShape(s, *findShape(r.shape));
        // Only a positive ring in the row overrides the ring that applyShape set, so the other
        // shapes keep their own value.
        s.ring = r.ring > 0 ? r.ring : s.ring;
        s.line = r.line;
        s.feather = r.feather;
        s.round = r.round;
        screen.slices.push_back(s);
    }
    return screen;
}

// Masks and inverted masks over overlapping slices with their colour settings, a layer shown
// alone with its transparency, and the edge-blend ramp.
Screen maskShow() {
    Screen screen;
    screen.slices.clear();
    // A full-frame slice with raised contrast puts picture under all the masks.
    Slice back;
    gridRect(back.grid, 0, 0, 1, 1);
    back.contrast = 1.4f;
    screen.slices.push_back(back);
    auto add = [&](const char* shape, float x0, float y0, float x1, float y1, const std::function<void(Slice&)>& set) {
        Slice s;
        gridRect(s.grid, x0, y0, x1, y1);
        applyShape(s, *findShape(shape));
        set(s);
        screen.slices.push_back(s);
    };
    add("Star", 0.05f, 0.05f, 0.35f, 0.5f, [](Slice& s) { s.mask = true; });
    add("Rectangle", 0.4f, 0.05f, 0.7f, 0.45f, [](Slice& s) { s.mask = true, s.round = 0.5f, s.opacity = 0.6f; });
    add("Circle", 0.7f, 0.1f, 0.95f, 0.5f, [](Slice& s) { s.mask = true, s.feather = 0.3f; });
    add("Rectangle", 0.1f, 0.5f, 0.6f, 0.95f, [](Slice& s) {
        s.tint = {1, 0.6f, 0.3f};
        s.saturation = 0.3f;
        s.opacity = 0.7f;
    });
    // source 1 selects layer texture index 1 in the fixture, the half-coverage layer with gain
    // 0.9.
    add("Pentagon", 0.5f, 0.45f, 0.9f, 0.9f, [](Slice& s) { s.source = 1, s.gate = 0.8f, s.round = 0.2f; });
    add("Heart", 0.0f, 0.0f, 0.55f, 1.0f, [](Slice& s) { s.mask = s.invert = true; });
    add("Rectangle", 0.45f, 0.05f, 1.0f, 0.95f, [](Slice& s) { s.mask = s.invert = true, s.round = 0.3f, s.feather = 0.1f; });
    // Nonzero blend widths on three of the four entries make the edge-blend ramp part of the
    // comparison.
    screen.blend = {0.1f, 0.05f, 0, 0.08f};
    return screen;
}

// Curved grids (3 x 3 and 4 x 4 with bent points), a quad that is not convex, quads with strong
// perspective and one hanging off the output.
Screen warpShow() {
    Screen screen;
    screen.slices.clear();
    const char* shapes[] = {"Rectangle", "Heart", "Star", "Circle", "Octagon", "Rectangle"};
    for (int i = 0; i < 6; ++i) {
        Slice s;
        // The grid size alternates between 3 and 4. It is set before gridRect so that gridRect
        // lays out that many points.
        s.grid.cols = s.grid.rows = 3 + i % 2;
        const float x0 = static_cast<float>(i % 3) / 3, y0 = static_cast<float>(i / 3) / 2;
        gridRect(s.grid, x0, y0, x0 + 1.0f / 3, y0 + 0.5f);
        // Each point is pushed by up to 0.03 across and 0.04 down, differently per point and per
        // slice, to bend the grid.
        for (size_t k = 0; k + 1 < s.grid.points.size(); k += 2) {
            s.grid.points[k] += 0.03f * std::sin(static_cast<float>(k) * 1.3f + i);
            s.grid.points[k + 1] += 0.04f * std::cos(static_cast<float>(k) * 0.7f + i);
        }
        applyShape(s, *findShape(shapes[i]));
        s.round = i == 5 ? 0.4f : 0.0f;
        s.feather = i == 1 ? 0.2f : 0.0f;
        s.line = i == 4 ? 0.01f : 0.0f;
        screen.slices.push_back(s);
    }
    Slice bent;  // not convex: drawn bilinear
    bent.grid.points = {0.3f, 0.3f, 0.7f, 0.3f, 0.5f, 0.45f, 0.7f, 0.7f};
    screen.slices.push_back(bent);
    Slice far;  // strong perspective, hanging off the right edge
    far.grid.points = {0.6f, 0.55f, 1.2f, 0.4f, 0.55f, 0.95f, 1.2f, 1.1f};
    applyShape(far, *findShape("Rectangle"));
    far.round = 0.3f;
    // Draws only part of the source, so input mapping is compared as well.
    setInputRect(far, 0.1f, 0.2f, 0.6f, 0.5f);
    screen.slices.push_back(far);
    Slice skew;  // a general input quad
    skew.grid.points = {0.02f, 0.6f, 0.3f, 0.52f, 0.05f, 0.98f, 0.4f, 0.9f};
    skew.inputQuad = {0.1f, 0.1f, 0.9f, 0.2f, 0.8f, 0.9f, 0.2f, 0.7f};
    screen.slices.push_back(skew);
    return screen;
}

struct Picture {
    std::vector<uint8_t> rgba;  // rows top to bottom
    int w = 0, h = 0;
    int at(int x, int y, int c) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + c]; }
};

// Pixels near an edge of the reference picture: within two pixels of neighbours that differ by
// more than 40 / 255 in a channel. The composition is smooth, so only outlines qualify.
std::vector<bool> edgeMask(const Picture& p) {
    // Two passes. The first marks both pixels of every horizontal or vertical neighbour pair that
    // differ by more than 40 in a colour channel. The second grows each mark into a 5 x 5 square,
    // clipped at the picture border.
    std::vector<bool> jump(static_cast<size_t>(p.w) * p.h, false), edge(jump.size(), false);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            for (int c = 0; c < 3; ++c) {
                if (x + 1 < p.w && std::abs(p.at(x, y, c) - p.at(x + 1, y, c)) > 40)
                    jump[y * p.w + x] = jump[y * p.w + x + 1] = true;
                if (y + 1 < p.h && std::abs(p.at(x, y, c) - p.at(x, y + 1, c)) > 40)
                    jump[y * p.w + x] = jump[(y + 1) * p.w + x] = true;
            }
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (jump[y * p.w + x])
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int X = x + dx, Y = y + dy;
                        if (X >= 0 && Y >= 0 && X < p.w && Y < p.h) edge[Y * p.w + X] = true;
                    }
    return edge;
}

// Each test shares one target, one set of outputs and two textures made in SetUp. When there is no
// OpenGL window, SetUp skips the test before making anything.
struct OutputDrawMatch : ::testing::Test {
    Outputs outputs;
    Target target;
    Sources sources;
    GLname comp = 0, layer = 0;

    void SetUp() override {
        if (!test::glWindow()) GTEST_SKIP() << "no OpenGL 3.3 display: " << test::glFailure();
        // A smooth composition with colour in every channel; a layer at half coverage.
        constexpr int kSide = 256;
        // px is the composition: red follows the column, green the row, and blue a sine of both,
        // so every channel varies. half has alpha 128 for a layer at half coverage.
        std::vector<uint8_t> px(kSide * kSide * 4), half(kSide * kSide * 4);
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) {
                uint8_t* p = &px[(j * kSide + i) * 4];
                p[0] = static_cast<uint8_t>(i);
                p[1] = static_cast<uint8_t>(j);
                p[2] = static_cast<uint8_t>(std::lround(127.5 + 127.5 * std::sin(i * 0.05 + j * 0.03)));
                p[3] = 255;
                uint8_t* q = &half[(j * kSide + i) * 4];
                q[0] = 0;
                q[1] = static_cast<uint8_t>(i / 2);
                q[2] = static_cast<uint8_t>(j / 2);
                q[3] = 128;
            }
        comp = makeTexture(kSide, kSide, px.data(), true);
        layer = makeTexture(kSide, kSide, half.data(), true);
        sources.comp = comp;
        sources.layerTex = {0, layer};
        sources.layerGain = {1, 0.9f};
    }
    void TearDown() override {
        // Frees the textures, the target, the outline fields, and the two vertex arrays the
        // drawing leaves in editorObjects at indices 0 and 2. The vertex arrays are only freed
        // when their names are nonzero.
        for (GLname* t : {&comp, &layer}) deleteTexture(*t);
        target.release();
        releaseOutlineFields(outputs);
        auto& o = outputs.editorObjects;
        if (o[0]) glDeleteVertexArrays(1, &o[0]);
        if (o[2]) glDeleteVertexArrays(1, &o[2]);
    }
    // ensure sizes the shared target for this size. The referenceDrawing flag chooses between the
    // reference drawing and the normal drawing, and the read-back pixels are returned rows top to
    // bottom.
    Picture draw(Screen& screen, int w, int h, bool reference) {
        target.ensure(w, h);
        outputs.referenceDrawing = reference;
        outputs.renderTo(screen, target, sources, -1, {}, false);
        return {readTarget(target), w, h};
    }
};

// For each show at two sizes, the normal drawing is compared with the reference per pixel, using
// the largest channel difference. Three checks: more than a third of the reference must be lit, at
// most 1 / 200 of the pixels may differ by more than 3, and away from edges no pixel may differ by
// more than 16. At 1920 x 1080 the 1 / 200 limit allows 10368 pixels.
TEST_F(OutputDrawMatch, ShowsLookAsTheReferenceDrawingDrawsThem) {
    struct Show {
        const char* name;
        Screen screen;
    };
    Show shows[] = {{"presets", presetShow(0)},
                    {"rounded presets", presetShow(0.35f)},
                    {"outlines", outlineShow()},
                    {"masks", maskShow()},
                    {"warps", warpShow()}};
    for (Show& show : shows) {
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
            const Picture want = draw(show.screen, w, h, true);
            const Picture got = draw(show.screen, w, h, false);
            const std::vector<bool> edge = edgeMask(want);
            long off = 0, lit = 0;
            int worst = 0, worstX = 0, worstY = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int diff = 0;
                    for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(want.at(x, y, c) - got.at(x, y, c)));
                    // The comparison adds 1 or 0 to the count.
                    off += diff > 3;
                    lit += want.at(x, y, 0) + want.at(x, y, 1) + want.at(x, y, 2) > 0;
                    // Pixels inside the edge mask are left out of the worst case, because outlines
                    // differ along edges between the two drawings.
                    if (!edge[y * w + x] && diff > worst) {
                        worst = diff;
                        worstX = x;
                        worstY = y;
                    }
                }
            const std::string where = std::string(show.name) + " at " + std::to_string(w) + " x " + std::to_string(h);
            EXPECT_GT(lit, static_cast<long>(w) * h / 3) << where << ": the show covers too little to judge";
            EXPECT_LE(off, static_cast<long>(w) * h / 200) << where << ": pixels off by more than 3 / 255";
            EXPECT_LE(worst, 16) << where << ": worst away from edges at (" << worstX << ", " << worstY << ")";
        }
    }
}

}  // namespace
}  // namespace zul
