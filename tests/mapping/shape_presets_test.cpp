// tests/mapping/shape_presets_test.cpp: the preset table and the shapes it is built from.
// Expected coordinates computed independently in double precision.
#include "mapping/shape_presets.h"

#include <gtest/gtest.h>

namespace zul {
namespace {

// Checks the first want.size() values of got within 1e-6, then that got holds exactly count points
// of two floats each; want may cover only a prefix, as in the star case, which checks 8 values of
// 20.
void expectPoints(const std::vector<float>& got, const std::vector<double>& want, size_t count) {
    ASSERT_GE(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << "value " << i;
    EXPECT_EQ(got.size(), 2 * count);
}

// Walks the table in order against the expected rows, so inserting or reordering a preset breaks
// this test and the fixed indices used by FindShapeIsExact.
TEST(ShapePresets, TableOrderKindsCountsAndGroups) {
    struct Row { const char* name; int kind; size_t points; bool hidden, christmas; };
    const Row rows[] = {
        {"Rectangle", ShapeRect, 0, false, false},     {"Circle", ShapeCircle, 0, false, false},
        {"Ring", ShapeRing, 0, false, false},          {"Triangle", ShapePolygon, 3, false, false},
        {"Diamond", ShapePolygon, 4, false, false},    {"Pentagon", ShapePolygon, 5, false, false},
        {"Hexagon", ShapePolygon, 6, false, false},    {"Octagon", ShapePolygon, 8, false, false},
        {"Star", ShapePolygon, 10, false, false},      {"Heart", ShapePolygon, 22, false, false},
        {"Arrow", ShapePolygon, 7, false, false},      {"Chevron", ShapePolygon, 6, false, false},
        {"Cross", ShapePolygon, 12, false, false},     {"Custom", ShapePolygon, 4, false, false},
        {"Diya", ShapePolygon, 18, true, false},       {"Flame", ShapePolygon, 12, true, false},
        {"Lotus", ShapePolygon, 14, true, false},      {"Rangoli", ShapePolygon, 16, true, false},
        {"Lantern", ShapePolygon, 14, true, false},    {"Tree", ShapePolygon, 15, false, true},
        {"Bell", ShapePolygon, 18, false, true},       {"Bauble", ShapePolygon, 22, false, true},
        {"Gift", ShapePolygon, 11, false, true},       {"Candy cane", ShapePolygon, 20, false, true},
        {"Stocking", ShapePolygon, 13, false, true},   {"Snowman", ShapePolygon, 22, false, true},
        {"Snowflake", ShapePolygon, 12, false, true},
    };
    const auto& table = shapePresets();
    ASSERT_EQ(table.size(), 27u);
    for (size_t i = 0; i < table.size(); ++i) {
        const ShapePreset& p = table[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(p.name, rows[i].name);
        EXPECT_EQ(p.shapeType, rows[i].kind);
        // Rectangle, Circle and Ring carry no points, so their poly must be empty.
        EXPECT_EQ(p.poly.size(), 2 * rows[i].points);
        EXPECT_EQ(p.hidden, rows[i].hidden);
        EXPECT_EQ(p.christmas, rows[i].christmas);
        // The bounds start inside the unit range, so they can never fail on their own; an empty
        // poly skips the check below.
        float lo = 1, hi = 0;
        for (float v : p.poly) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (!p.poly.empty()) {
            EXPECT_GE(lo, 0.0f);
            EXPECT_LE(hi, 1.0f);
        }
    }
    // A second call returns the same object, so the table is built once and later calls share it.
    EXPECT_EQ(&shapePresets(), &table);  // built once
}

TEST(ShapePresets, FindShapeIsExact) {
    // Index 8 is Star in row order; the lookup is case-sensitive, and an empty name finds nothing.
    EXPECT_EQ(findShape("Star"), &shapePresets()[8]);
    EXPECT_EQ(findShape("star"), nullptr);
    EXPECT_EQ(findShape(""), nullptr);
    const ShapePreset* diya = findShape("Diya");
    ASSERT_NE(diya, nullptr);
    EXPECT_TRUE(diya->hidden);
    EXPECT_EQ(findShape("Candy cane"), &shapePresets()[23]);
}

TEST(ShapePresets, RegularStarAndHeartAreFittedToTheUnitSquare) {
    // Four corners at 45 degrees, fitted to the unit square, land exactly on the square's corners,
    // starting from (1, 1) and turning toward (0, 1).
    expectPoints(regular(4, 45), {1, 1, 0, 1, 0, 0, 1, 0}, 4);
    expectPoints(regular(6, 0), {1, 0.5, 0.75, 1, 0.25, 1, 0, 0.5, 0.25, 0, 0.75, 0}, 6);
    // Starting at -90 degrees puts the first vertex at the top middle, (0.5, 0).
    expectPoints(regular(5, -90), {0.5, 0, 1, 0.38196601125010515, 0.8090169943749475, 1}, 5);
    // A five-pointed star alternates outer and inner points, 10 in all; only the first four points
    // are checked.
    expectPoints(star(5, 0.42),
                 {0.5, 0, 0.6297871376374778, 0.36495669439005973, 1, 0.38196601125010515, 0.71,
                  0.6245309696650155},
                 10);
    const std::vector<float> h = heart();
    ASSERT_EQ(h.size(), 44u);
    EXPECT_NEAR(h[0], 0.5, 1e-6);
    EXPECT_NEAR(h[1], 0.2378778524043887, 1e-6);
    EXPECT_NEAR(h[10], 1.0, 1e-6);
    EXPECT_NEAR(h[11], 0.181164385258147, 1e-6);
    EXPECT_NEAR(h[22], 0.5, 1e-6);  // the tip, at the bottom
    EXPECT_NEAR(h[23], 1.0, 1e-6);
    // The presets hold exactly the generators' output, with no further rounding or rescaling.
    EXPECT_EQ(findShape("Heart")->poly, h);
    EXPECT_EQ(findShape("Rangoli")->poly, star(8, 0.62));
}

TEST(ShapePresets, ApplySetsKindNameAndPointsTogether) {
    Slice s;
    applyShape(s, *findShape("Star"));
    EXPECT_EQ(s.shapeType, ShapePolygon);
    EXPECT_EQ(s.shape, "Star");
    EXPECT_EQ(s.poly, star(5, 0.42));
    // Applying a shape without points clears the points left by the star.
    applyShape(s, *findShape("Ring"));
    EXPECT_EQ(s.shapeType, ShapeRing);
    EXPECT_EQ(s.shape, "Ring");
    EXPECT_TRUE(s.poly.empty());
    // Seven numbers: the lone trailing value is dropped, leaving three whole points.
    ShapePreset odd{"Odd", ShapePolygon, {0, 0, 1, 0, 1, 1, 0.5f}};
    applyShape(s, odd);
    EXPECT_EQ(s.poly, (std::vector<float>{0, 0, 1, 0, 1, 1}));
}

}  // namespace
}  // namespace zul
