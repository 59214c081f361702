// mapping/canvas_geometry.cpp: see canvas_geometry.h. Main thread.
#include "mapping/canvas_geometry.h"

#include <algorithm>
#include <cmath>

#include "mapping/outputs.h"
#include "mapping/slice_geometry.h"
#include "mapping/warp_grid.h"

namespace zul {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kPointMin = -0.25f, kPointMax = 1.25f;  // how far grid points may leave the output

// A key is the index of a point's x in grid.points, with its y at key + 1, so it must be even and
// have a y after it; with 8 floats (four points) keys 0, 2, 4 and 6 pass, while 7 and 8 fail.
bool validKey(const Grid& grid, int key) {
    return key >= 0 && key % 2 == 0 && key + 1 < static_cast<int>(grid.points.size());
}

}  // namespace

// The base polygon lives in the slice's own unit square and each sample goes through gridSample,
// so a warped grid bends straight edges; that is why edges are cut into several steps instead of
// taking only their corners.
std::vector<float> sliceOutline(const Slice& slice, float aspect) {
    std::vector<float> base = slicePolygon(slice, aspect);
    const bool round = slice.shapeType == ShapeCircle || slice.shapeType == ShapeRing;
    // Fewer than three points make no polygon: a circle or ring falls back to 64 points around the
    // centre, and any other shape to the unit square's four corners.
    if (base.size() < 6) {
        base.clear();
        if (round) {
            for (int k = 0; k < 64; ++k) {
                const float t = 2 * kPi * k / 64;
                base.push_back(0.5f + 0.5f * std::cos(t));
                base.push_back(0.5f + 0.5f * std::sin(t));
            }
        } else {
            base = {0, 0, 1, 0, 1, 1, 0, 1};
        }
    }
    const int count = static_cast<int>(base.size() / 2);
    // Round outlines already carry many points, so each edge is sampled once; a short outline such
    // as the 4-point square gets 12 steps per edge (48 samples), and a longer one of 30 points
    // gets 2 (60 samples).
    const int steps = round ? 1 : (count < 25 ? 12 : 2);
    std::vector<float> out;
    out.reserve(static_cast<size_t>(count) * steps * 2);
    for (int i = 0; i < count; ++i) {
        // j wraps to 0, so the last edge closes the outline back onto its first point.
        const int j = (i + 1) % count;
        for (int k = 0; k < steps; ++k) {
            // t runs 0, 1/steps and onwards, stopping short of 1: each edge's end is the next
            // edge's start, so no sample appears twice.
            const float t = static_cast<float>(k) / steps;
            float p[2];
            gridSample(slice.grid, base[2 * i] + (base[2 * j] - base[2 * i]) * t,
                       base[2 * i + 1] + (base[2 * j + 1] - base[2 * i + 1]) * t, p);
            out.push_back(p[0]);
            out.push_back(p[1]);
        }
    }
    return out;
}

// Ray casting: each edge that straddles the horizontal line through y and crosses it to the right
// of x flips the result; with an empty polygon the loop does not run and the answer is false.
bool insidePoly(const std::vector<float>& poly, float x, float y) {
    const size_t n = poly.size() / 2;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = poly[2 * i], yi = poly[2 * i + 1], xj = poly[2 * j], yj = poly[2 * j + 1];
        // The crossing x is interpolated between the edge's ends; a horizontal edge fails the
        // straddle test, so its division is never evaluated.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi + 1e-9f) + xi) inside = !inside;
    }
    return inside;
}

int pickSlice(const std::vector<std::vector<float>>& outlines, int selected, float x, float y) {
    const int n = static_cast<int>(outlines.size());
    // Trying the selected slice first keeps a click on overlapping slices from moving the
    // selection away from it.
    if (selected >= 0 && selected < n && insidePoly(outlines[selected], x, y)) return selected;
    // Searching from the end returns the last outline that holds the point, the one the header
    // calls topmost.
    for (int i = n - 1; i >= 0; --i)
        if (insidePoly(outlines[i], x, y)) return i;
    return -1;
}

// The result is a pair index (i / 2), not a float index; with <=, a point exactly `radius` away
// still counts, and on equal distances the later point wins.
int nearestPoint(const std::vector<float>& points, float x, float y, float radius) {
    int best = -1;
    float bestD = radius;
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        const float d = std::hypot(points[i] - x, points[i + 1] - y);
        if (d <= bestD) {
            bestD = d;
            best = static_cast<int>(i / 2);
        }
    }
    return best;
}

// Offsets are divided by rx and ry, which turns the ellipse into a unit circle, and bestD starts
// at 1, so only points strictly inside it snap; for rx = 0.01 and ry = 0.02, a point 0.005 right
// and 0.01 down lies at hypot(0.5, 0.5) ≈ 0.71.
Point2 snapPoint(const Screen& screen, int skip, Point2 p, float rx, float ry, bool* snapped) {
    *snapped = false;
    // Written with !, so a NaN radius also returns p unsnapped.
    if (!(rx > 0) || !(ry > 0)) return p;
    Point2 best = p;
    float bestD = 1;
    auto consider = [&](float qx, float qy) {
        const float d = std::hypot((qx - p.x) / rx, (qy - p.y) / ry);
        if (d < bestD) {
            bestD = d;
            best = {qx, qy};
            *snapped = true;
        }
    };
    for (size_t s = 0; s < screen.slices.size(); ++s) {
        // skip is the slice being dragged, so it never snaps onto its own points.
        if (static_cast<int>(s) == skip) continue;
        const Slice& slice = screen.slices[s];
        const std::vector<float>& pts = slice.grid.points;
        for (size_t i = 0; i + 1 < pts.size(); i += 2) consider(pts[i], pts[i + 1]);
        // Outline points are stored in the slice's unit square; gridSample takes them to output
        // coordinates, the same space as the grid points.
        if (slice.shapeType != ShapePolygon) continue;
        for (size_t i = 0; i + 1 < slice.poly.size(); i += 2) {
            float q[2];
            gridSample(slice.grid, slice.poly[i], slice.poly[i + 1], q);
            consider(q[0], q[1]);
        }
    }
    // The screen edges are tried only when no point snapped, and then on p itself.
    if (*snapped) return best;
    // Near 1 is tested before near 0, so with r above 0.5 and both edges in reach the value goes
    // to 1; each axis snaps on its own, so x can land on an edge while y stays.
    auto edge = [&](float& v, float r) {
        if (std::fabs(v - 1) < r) {
            v = 1;
        } else if (std::fabs(v) < r) {
            v = 0;
        } else {
            return;
        }
        *snapped = true;
    };
    edge(best.x, rx);
    edge(best.y, ry);
    return best;
}

bool snapSliceMove(const Screen& screen, int skip, const Grid& grid, const std::vector<float>& start,
                   Point2 offset, float rx, float ry, Point2* pull, Point2* at) {
    const int c = grid.cols, r = grid.rows;
    // start must hold exactly cols * rows pairs of at least a 2 x 2 lattice, which keeps the
    // corner keys below in range.
    if (c < 2 || r < 2 || start.size() < 8 || start.size() != static_cast<size_t>(c) * r * 2) return false;
    // Keys of the row-major lattice; for cols 3 and rows 2 they are 0, 4, 10 and 6.
    const int corners[4] = {0, 2 * (c - 1), 2 * (r * c - 1), 2 * ((r - 1) * c)};  // TL, TR, BR, BL
    bool found = false;
    float bestD = 0;
    for (int key : corners) {
        const Point2 corner{start[key] + offset.x, start[key + 1] + offset.y};
        bool snapped = false;
        const Point2 q = snapPoint(screen, skip, corner, rx, ry, &snapped);
        if (!snapped) continue;
        const Point2 move{q.x - corner.x, q.y - corner.y};
        const float d = std::hypot(move.x / rx, move.y / ry);  // in pixels, up to a common factor
        // !found accepts the first snapping corner; after that, only a corner with a smaller
        // scaled pull replaces it.
        if (!found || d < bestD) {
            found = true;
            bestD = d;
            *pull = move;
            *at = q;
        }
    }
    return found;
}

void movePoints(Grid& grid, const std::set<int>& selection, float softBend, int key, float dx, float dy) {
    if (!validKey(grid, key)) return;
    std::vector<std::pair<int, float>> weights;
    // A single selected point, or a selection that does not hold key, falls to the else branch:
    // key alone, with the soft bend.
    if (selection.size() > 1 && selection.count(key)) {
        for (int k : selection)
            if (validKey(grid, k)) weights.push_back({k, 1.0f});
    } else {
        weights.push_back({key, 1.0f});
        // reach is counted in lattice steps: a 5 x 3 grid with softBend 0.5 reaches (5 - 1) * 0.5
        // = 2, so a neighbour one step away moves by 0.5 + 0.5 cos(pi / 2) = 0.5 of the drag, and
        // a diagonal one (1.41 away) by about 0.2.
        const float reach = (std::max(grid.cols, grid.rows) - 1) * softBend;
        if (reach > 0) {
            const int kc = keyColumn(grid, key), kr = keyRow(grid, key);
            for (int r = 0; r < grid.rows; ++r) {
                for (int c = 0; c < grid.cols; ++c) {
                    const float g = std::hypot(static_cast<float>(c - kc), static_cast<float>(r - kr));
                    const int k = pointKey(grid, c, r);
                    // g > 0 skips the dragged point, which already has weight 1; points at or
                    // beyond reach do not move.
                    if (g > 0 && g < reach && validKey(grid, k))
                        weights.push_back({k, 0.5f + 0.5f * std::cos(kPi * g / reach)});
                }
            }
        }
    }
    // One axis at a time, so a move that would fold a four-corner quad still slides along the
    // axis that keeps it convex.
    for (int axis = 0; axis < 2; ++axis) {
        const float d = axis == 0 ? dx : dy;
        if (d == 0) continue;
        // Only a grid that was valid before the move is guarded; an already folded grid takes the
        // move as it is.
        const bool wasValid = gridValid(grid);
        const std::vector<float> before = grid.points;
        for (const auto& [k, w] : weights)
            grid.points[k + axis] = std::clamp(grid.points[k + axis] + w * d, kPointMin, kPointMax);
        // The whole axis is undone at once, so the points of one move never part from each other.
        if (wasValid && !gridValid(grid)) grid.points = before;
    }
}

bool placeGridPoints(Grid& grid, const std::vector<int>& keys, const std::vector<Point2>& points, bool clamp) {
    const bool wasValid = gridValid(grid);
    const std::vector<float> before = grid.points;
    // Pairs beyond the shorter of the two lists are ignored, and invalid keys are skipped while
    // the others still land.
    for (size_t i = 0; i < keys.size() && i < points.size(); ++i) {
        if (!validKey(grid, keys[i])) continue;
        Point2 p = points[i];
        if (clamp) {
            p.x = std::clamp(p.x, kPointMin, kPointMax);
            p.y = std::clamp(p.y, kPointMin, kPointMax);
        }
        grid.points[keys[i]] = p.x;
        grid.points[keys[i] + 1] = p.y;
    }
    // A grid that was already folded before the call is accepted with true, whatever the new
    // points do.
    if (wasValid && !gridValid(grid)) {
        grid.points = before;
        return false;
    }
    return true;
}

bool wheelEdit(Grid& grid, const std::set<int>& selection, bool inside, Point2 mouse, Point2 origin,
               Point2 size, float wheel, bool turn, bool fine) {
    // The ! forms also reject NaN sizes; the division back to normalised coordinates needs both
    // sizes positive.
    if (wheel == 0 || !(size.x > 0) || !(size.y > 0)) return false;
    // all means the pointer is inside the outline and there is no selection of several points, so
    // every grid point is moved.
    const bool all = inside && selection.size() < 2;
    std::vector<int> keys;
    if (all) {
        for (int k = 0; k + 1 < static_cast<int>(grid.points.size()); k += 2) keys.push_back(k);
    } else if (selection.size() >= 2) {
        for (int k : selection)
            if (validKey(grid, k)) keys.push_back(k);
    }
    // Outside the outline with fewer than two selected keys, nothing is touched.
    if (keys.empty()) return false;
    // Screen pixels, so a turn keeps the shape undistorted on the canvas.
    std::vector<Point2> pts;
    // Each pixel position is added divided by the count, so c ends as the centroid of the moved
    // points.
    Point2 c;
    for (int k : keys) {
        pts.push_back({origin.x + grid.points[k] * size.x, origin.y + grid.points[k + 1] * size.y});
        c.x += pts.back().x / keys.size();
        c.y += pts.back().y / keys.size();
    }
    if (!turn) {
        // Wheel 2 without fine scales by 1.06^2 ≈ 1.124; a negative wheel shrinks by the inverse
        // factor.
        const float k = std::pow(fine ? 1.01f : 1.06f, wheel);
        // A whole-grid scale grows from the mouse, so the spot under the pointer stays put; a
        // selection grows from its own centroid.
        const Point2 pivot = all ? mouse : c;
        for (Point2& p : pts) p = {pivot.x + (p.x - pivot.x) * k, pivot.y + (p.y - pivot.y) * k};
    } else {
        // x right and y down: a positive angle turns clockwise as seen.
        const float a = (fine ? 0.5f : 3.0f) * wheel * kPi / 180;
        // Wheel 1 without fine gives 3 degrees, about 0.0524 radians.
        const float cs = std::cos(a), sn = std::sin(a);
        for (Point2& p : pts) {
            const float x = p.x - c.x, y = p.y - c.y;
            p = {c.x + cs * x - sn * y, c.y + sn * x + cs * y};
        }
    }
    // Converted back to normalised coordinates with no clamping, so scaling can push points past
    // -0.25..1.25; only a fold is refused.
    for (Point2& p : pts) p = {(p.x - origin.x) / size.x, (p.y - origin.y) / size.y};
    return placeGridPoints(grid, keys, pts, false);
}

// A monitor index out of range, or a monitor reporting a zero size, falls back to 1920 x 1080.
Point2 displaySize(const Screen& screen, const std::vector<Monitor>& monitors) {
    if (screen.monitor >= 0 && screen.monitor < static_cast<int>(monitors.size())) {
        const Monitor& m = monitors[screen.monitor];
        if (m.w > 0 && m.h > 0) return {static_cast<float>(m.w), static_cast<float>(m.h)};
    }
    return {1920, 1080};
}

std::vector<std::pair<int, float>> outlineWeights(int n, int drag, const std::set<int>& selection, float softBend) {
    std::vector<std::pair<int, float>> weights;
    // A drag index outside 0..n-1 moves nothing, so the list is empty.
    if (drag < 0 || drag >= n) return weights;
    if (selection.size() >= 2 && selection.count(drag)) {
        for (int i : selection)
            if (i >= 0 && i < n) weights.push_back({i, 1.0f});
        return weights;
    }
    weights.push_back({drag, 1.0f});
    // With n = 24 and softBend 0.5, k = lround(4) = 4, so the points 1, 2 and 3 away on each side
    // move by about 0.85, 0.5 and 0.15.
    const int k = static_cast<int>(std::lround(softBend * n / 3.0f));
    // A reach of fewer than two steps, or an outline of fewer than three points, leaves only the
    // dragged point.
    if (k < 2 || n < 3) return weights;
    // The two sides stop before they meet on the far side of the outline.
    for (int o = 1; o < k && (o == 1 || 2 * o < n); ++o) {
        const float w = 0.5f + 0.5f * std::cos(kPi * o / k);
        weights.push_back({(drag + o) % n, w});
        weights.push_back({(drag - o + n) % n, w});
    }
    return weights;
}

// i must be a pair index within slice.poly; the point goes from the slice's unit square through
// the grid to the output.
Point2 outlinePoint(const Slice& slice, int i) {
    float q[2];
    gridSample(slice.grid, slice.poly[2 * i], slice.poly[2 * i + 1], q);
    return {q[0], q[1]};
}

// n counts pairs, and indices outside 0..n-1 are skipped.
void placeOutlinePoints(Slice& slice, const std::vector<int>& indices, const std::vector<Point2>& targets) {
    const int n = static_cast<int>(slice.poly.size() / 2);
    for (size_t i = 0; i < indices.size() && i < targets.size(); ++i) {
        const int k = indices[i];
        if (k < 0 || k >= n) continue;
        // uv starts at the point's current place, the start invWarp searches from; when invWarp
        // fails, the point keeps that place.
        float uv[2] = {slice.poly[2 * k], slice.poly[2 * k + 1]};
        if (!invWarp(slice.grid, targets[i].x, targets[i].y, uv)) continue;
        slice.poly[2 * k] = uv[0];
        slice.poly[2 * k + 1] = uv[1];
    }
    // Moved points may now lie outside the unit square; fitPolyInBox brings them back before the
    // shape is renamed.
    fitPolyInBox(slice);
    slice.shape = "Custom";
}

void fitPolyInBox(Slice& slice) {
    std::vector<float>& poly = slice.poly;
    // The box starts as the unit square and only grows, so an outline wholly inside it leaves the
    // box unchanged and returns at once.
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    for (size_t i = 0; i + 1 < poly.size(); i += 2) {
        x0 = std::min(x0, poly[i]);
        x1 = std::max(x1, poly[i]);
        y0 = std::min(y0, poly[i + 1]);
        y1 = std::max(y1, poly[i + 1]);
    }
    if (x0 == 0 && y0 == 0 && x1 == 1 && y1 == 1) return;
    Grid& grid = slice.grid;
    if (grid.cols == 2 && grid.rows == 2 && grid.points.size() == 8) {
        // The quad grows to the box along its own perspective, and the outline is renumbered into
        // the grown square: nothing moves on the output.
        Grid grown = grid;
        // Here the corners are in lattice order TL, TR, BL, BR, unlike the clockwise order in
        // snapSliceMove; each one is the box corner taken through the old warp.
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};  // TL, TR, BL, BR
        for (int c = 0; c < 4; ++c) gridSample(grid, corners[c][0], corners[c][1], &grown.points[2 * c]);
        // Past the quad's horizon the grown quad would fold; then the outline is cut to the square.
        if (gridValid(grown) || !gridValid(grid)) {
            grid = grown;
            for (size_t i = 0; i + 1 < poly.size(); i += 2) {
                // For a box whose x runs from -0.2 to 1, x = -0.2 becomes 0, x = 1 stays 1 and x =
                // 0.4 becomes (0.4 + 0.2) / 1.2 = 0.5.
                poly[i] = (poly[i] - x0) / (x1 - x0);
                poly[i + 1] = (poly[i + 1] - y0) / (y1 - y0);
            }
            return;
        }
    }
    // Larger grids, and quads whose growth would fold, clamp each coordinate instead, which does
    // move those points on the output.
    for (float& v : poly) v = std::clamp(v, 0.0f, 1.0f);
}

bool makeEditable(Slice& slice) {
    if (slice.shapeType == ShapeRing) return false;
    // A polygon of three or more points is already editable; a polygon of fewer falls through to
    // the else branch and becomes the rectangle.
    if (slice.shapeType == ShapePolygon && slice.poly.size() >= 6) return true;
    if (slice.shapeType == ShapeCircle) {
        slice.poly.clear();
        for (int i = 0; i < 24; ++i) {
            // Starting at -pi/2 puts the first point at the top centre (0.5, 0), with the rest
            // following clockwise because y points down.
            const double t = 2 * 3.14159265358979 * i / 24 - 3.14159265358979 / 2;  // from the top
            slice.poly.push_back(static_cast<float>(0.5 + 0.5 * std::cos(t)));
            slice.poly.push_back(static_cast<float>(0.5 + 0.5 * std::sin(t)));
        }
    } else {
        // Eight points, the four corners and the four edge midpoints clockwise from the top left,
        // so each side can be bent at its middle.
        slice.poly = {0, 0, 0.5f, 0, 1, 0, 1, 0.5f, 1, 1, 0.5f, 1, 0, 1, 0, 0.5f};
    }
    slice.shapeType = ShapePolygon;
    slice.shape = "Custom";
    return true;
}

}  // namespace zul
