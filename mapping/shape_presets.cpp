// mapping/shape_presets.cpp: see shape_presets.h.
#include "mapping/shape_presets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zul {

namespace {

// Stretches raw points to touch all four sides of the unit square, x and y separately. A flat
// direction (every value the same) lands in the middle instead of dividing by zero.
std::vector<float> fitUnit(std::vector<float> p) {
    // The bounds start far outside any point, so the first point replaces them. The check `i + 1 <
    // size` skips a lone trailing number, and empty input comes back empty.
    float lo[2] = {9e9f, 9e9f}, hi[2] = {-9e9f, -9e9f};
    for (size_t i = 0; i + 1 < p.size(); i += 2) {
        for (int a = 0; a < 2; ++a) {
            lo[a] = std::min(lo[a], p[i + a]);
            hi[a] = std::max(hi[a], p[i + a]);
        }
    }
    for (size_t i = 0; i + 1 < p.size(); i += 2) {
        for (int a = 0; a < 2; ++a) {
            // Example: x values from -1 to 1 give a range of 2, so x = 0 becomes 0.5 and x = 1
            // becomes 1.
            const float range = hi[a] - lo[a];
            p[i + a] = range > 0 ? (p[i + a] - lo[a]) / range : 0.5f;
        }
    }
    return p;
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Defaults: shown in the list and not in the Christmas group.
ShapePreset polygon(const char* name, std::vector<float> poly, bool hidden = false,
                    bool christmas = false) {
    return {name, ShapePolygon, std::move(poly), hidden, christmas};
}

// The hand-written outlines are already in the unit square and do not go through fitUnit; only the
// regular, star and heart outlines are stretched. findShape returns the first preset with a given
// name, so the names here are kept distinct.
std::vector<ShapePreset> buildPresets() {
    // Passed as the third argument of polygon() to mark a preset hidden.
    const bool H = true;  // hidden
    std::vector<ShapePreset> t;
    t.push_back({"Rectangle", ShapeRect, {}, false, false});
    t.push_back({"Circle", ShapeCircle, {}, false, false});
    t.push_back({"Ring", ShapeRing, {}, false, false});
    t.push_back(polygon("Triangle", {0.5f, 0, 1, 1, 0, 1}));
    t.push_back(polygon("Diamond", {0.5f, 0, 1, 0.5f, 0.5f, 1, 0, 0.5f}));
    t.push_back(polygon("Pentagon", regular(5, -90)));
    t.push_back(polygon("Hexagon", regular(6, 0)));
    t.push_back(polygon("Octagon", regular(8, 22.5)));
    t.push_back(polygon("Star", star(5, 0.42)));
    t.push_back(polygon("Heart", heart()));
    t.push_back(polygon("Arrow", {0, 0.3f, 0.6f, 0.3f, 0.6f, 0, 1, 0.5f, 0.6f, 1, 0.6f, 0.7f, 0, 0.7f}));
    t.push_back(polygon("Chevron", {0, 0, 0.6f, 0, 1, 0.5f, 0.6f, 1, 0, 1, 0.4f, 0.5f}));
    t.push_back(polygon("Cross", {0.33f, 0, 0.67f, 0, 0.67f, 0.33f, 1, 0.33f, 1, 0.67f, 0.67f, 0.67f,
                                  0.67f, 1, 0.33f, 1, 0.33f, 0.67f, 0, 0.67f, 0, 0.33f, 0.33f, 0.33f}));
    t.push_back(polygon("Custom", {0.2f, 0.2f, 0.8f, 0.2f, 0.8f, 0.8f, 0.2f, 0.8f}));
    t.push_back(polygon("Diya",
                        {0.02f, 0.58f, 0.55f, 0.6f, 0.52f, 0.48f, 0.56f, 0.32f, 0.62f, 0.16f, 0.68f, 0,
                         0.74f, 0.16f, 0.78f, 0.32f, 0.77f, 0.48f, 0.7f, 0.6f, 0.86f, 0.58f, 1, 0.5f,
                         0.93f, 0.7f, 0.78f, 0.86f, 0.6f, 0.95f, 0.4f, 0.95f, 0.22f, 0.86f, 0.08f, 0.72f},
                        H));
    t.push_back(polygon("Flame",
                        {0.5f, 0, 0.62f, 0.2f, 0.82f, 0.42f, 0.92f, 0.62f, 0.85f, 0.82f, 0.68f, 0.96f,
                         0.5f, 1, 0.32f, 0.96f, 0.15f, 0.82f, 0.08f, 0.62f, 0.18f, 0.42f, 0.38f, 0.2f},
                        H));
    t.push_back(polygon("Lotus",
                        {0.5f, 0, 0.62f, 0.28f, 0.78f, 0.1f, 0.82f, 0.42f, 1, 0.34f, 0.9f, 0.66f,
                         0.68f, 0.84f, 0.5f, 0.88f, 0.32f, 0.84f, 0.1f, 0.66f, 0, 0.34f, 0.18f, 0.42f,
                         0.22f, 0.1f, 0.38f, 0.28f},
                        H));
    // Eight tips with inner corners at 0.62 of the tip radius, fitted like any star.
    t.push_back(polygon("Rangoli", star(8, 0.62), H));
    t.push_back(polygon("Lantern",
                        {0.38f, 0, 0.62f, 0, 0.62f, 0.08f, 0.92f, 0.3f, 0.92f, 0.62f, 0.62f, 0.84f,
                         0.56f, 0.84f, 0.56f, 1, 0.44f, 1, 0.44f, 0.84f, 0.38f, 0.84f, 0.08f, 0.62f,
                         0.08f, 0.3f, 0.38f, 0.08f},
                        H));
    // Passed as the fourth argument with hidden false, so these shapes are shown and grouped.
    const bool C = true;  // Christmas group
    t.push_back(polygon("Tree",
                        {0.5f, 0, 0.714f, 0.261f, 0.619f, 0.261f, 0.857f, 0.522f, 0.738f, 0.522f,
                         1, 0.826f, 0.571f, 0.826f, 0.571f, 1, 0.429f, 1, 0.429f, 0.826f, 0, 0.826f,
                         0.262f, 0.522f, 0.143f, 0.522f, 0.381f, 0.261f, 0.286f, 0.261f},
                        false, C));
    t.push_back(polygon("Bell",
                        {0.45f, 0, 0.55f, 0, 0.58f, 0.062f, 0.68f, 0.125f, 0.74f, 0.333f, 0.78f, 0.604f,
                         0.88f, 0.792f, 1, 0.896f, 0.6f, 0.896f, 0.56f, 1, 0.44f, 1, 0.4f, 0.896f,
                         0, 0.896f, 0.12f, 0.792f, 0.22f, 0.604f, 0.26f, 0.333f, 0.32f, 0.125f,
                         0.42f, 0.062f},
                        false, C));
    t.push_back(polygon("Bauble",
                        {0.409f, 0, 0.591f, 0, 0.591f, 0.121f, 0.589f, 0.128f, 0.752f, 0.181f,
                         0.884f, 0.28f, 0.97f, 0.414f, 1, 0.565f, 0.969f, 0.716f, 0.883f, 0.849f,
                         0.75f, 0.948f, 0.587f, 1, 0.413f, 1, 0.25f, 0.948f, 0.117f, 0.849f,
                         0.031f, 0.716f, 0, 0.565f, 0.03f, 0.414f, 0.116f, 0.28f, 0.248f, 0.181f,
                         0.411f, 0.128f, 0.409f, 0.121f},
                        false, C));
    t.push_back(polygon("Gift",
                        {0, 0.271f, 0.4f, 0.271f, 0.225f, 0.104f, 0.325f, 0, 0.5f, 0.188f, 0.675f, 0,
                         0.775f, 0.104f, 0.6f, 0.271f, 1, 0.271f, 1, 1, 0, 1},
                        false, C));
    t.push_back(polygon("Candy cane",
                        {0, 1, 0, 0.3f, 0.038f, 0.185f, 0.146f, 0.088f, 0.309f, 0.023f, 0.5f, 0,
                         0.691f, 0.023f, 0.854f, 0.088f, 0.962f, 0.185f, 1, 0.3f, 1, 0.42f,
                         0.733f, 0.42f, 0.733f, 0.3f, 0.702f, 0.23f, 0.617f, 0.179f, 0.5f, 0.16f,
                         0.383f, 0.179f, 0.298f, 0.23f, 0.267f, 0.3f, 0.267f, 1},
                        false, C));
    t.push_back(polygon("Stocking",
                        {0, 0, 0.727f, 0, 0.727f, 0.14f, 0.636f, 0.14f, 0.636f, 0.56f, 0.909f, 0.7f,
                         1, 0.82f, 0.909f, 0.94f, 0.697f, 1, 0.242f, 0.98f, 0.03f, 0.86f, 0.091f, 0.14f,
                         0, 0.14f},
                        false, C));
    t.push_back(polygon("Snowman",
                        {0.1f, 0.458f, 0.248f, 0.371f, 0.199f, 0.3f, 0.177f, 0.188f, 0.218f, 0.107f,
                         0.337f, 0.027f, 0.458f, 0, 0.625f, 0.015f, 0.73f, 0.062f, 0.814f, 0.16f,
                         0.823f, 0.245f, 0.758f, 0.35f, 0.857f, 0.425f, 0.966f, 0.535f, 1, 0.709f,
                         0.937f, 0.834f, 0.752f, 0.958f, 0.566f, 1, 0.307f, 0.977f, 0.143f, 0.904f,
                         0.013f, 0.752f, 0, 0.62f},
                        false, C));
    t.push_back(polygon("Snowflake",
                        {0.5f, 0, 0.63f, 0.305f, 1, 0.25f, 0.76f, 0.5f, 1, 0.75f, 0.63f, 0.695f,
                         0.5f, 1, 0.37f, 0.695f, 0, 0.75f, 0.24f, 0.5f, 0, 0.25f, 0.37f, 0.305f},
                        false, C));
    return t;
}

}  // namespace

// This places n points on the unit circle, starting at `rotation` degrees with steps of 360 / n,
// then stretches each axis to the unit square. For the Hexagon (6, 0), x spans -1..1 but y only
// spans about ±0.866, so the height is stretched. For the Pentagon (5, -90), the first point sits
// at y = -1, which becomes y 0 at x 0.5.
std::vector<float> regular(int n, double rotation) {
    std::vector<float> p;
    for (int i = 0; i < n; ++i) {
        const double a = radians(i * 360.0 / n + rotation);
        p.push_back(static_cast<float>(std::cos(a)));
        p.push_back(static_cast<float>(std::sin(a)));
    }
    return fitUnit(std::move(p));
}

// This makes 2n points, alternating between radius 1 and `inner`, with steps of 180 / n degrees
// from -90. The first tip is therefore at the smallest y and lands at y 0 after fitting. For n =
// 5, the tips fall at -90, -18, 54 ... degrees and the inner corners at -54, 18 ... degrees.
std::vector<float> star(int n, double inner) {
    std::vector<float> p;
    for (int i = 0; i < 2 * n; ++i) {
        const double r = i % 2 == 0 ? 1.0 : inner;
        const double a = radians(i * 180.0 / n - 90);
        p.push_back(static_cast<float>(r * std::cos(a)));
        p.push_back(static_cast<float>(r * std::sin(a)));
    }
    return fitUnit(std::move(p));
}

// This takes 22 evenly spaced samples of the parametric heart curve. The minus sign on y puts t =
// pi (y = 17) at the largest y and t = 0 (y = -5) at the dip between the lobes.
std::vector<float> heart() {
    std::vector<float> p;
    for (int j = 0; j < 22; ++j) {
        const double t = j * 2 * std::numbers::pi / 22;
        const double s = std::sin(t);
        p.push_back(static_cast<float>(16 * s * s * s));
        p.push_back(static_cast<float>(
            -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t))));
    }
    return fitUnit(std::move(p));
}

// The table is built on the first call and kept for the rest of the program, so references and
// pointers into it stay valid.
const std::vector<ShapePreset>& shapePresets() {
    static const std::vector<ShapePreset> table = buildPresets();
    return table;
}

// This is an exact, case-sensitive match on the name, returning null when no preset has it.
const ShapePreset* findShape(const std::string& name) {
    for (const ShapePreset& p : shapePresets())
        if (p.name == name) return &p;
    return nullptr;
}

// Only the shape's type, name and outline are set; the warp grid is left as it is. Presets without
// points (Rectangle, Circle, Ring) leave slice.poly empty.
void applyShape(Slice& slice, const ShapePreset& preset) {
    slice.shapeType = preset.shapeType;
    slice.shape = preset.name;
    // Whole points only: a lone trailing number would be read as half a point.
    slice.poly.assign(preset.poly.begin(), preset.poly.begin() + (preset.poly.size() & ~size_t(1)));
}

}  // namespace zul
