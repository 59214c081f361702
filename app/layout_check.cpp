// app/layout_check.cpp: see layout_check.h.
#include "app/layout_check.h"

#include <algorithm>
#include <cstdio>

namespace zul {

// Rounding of the interface's pixel positions: edges that touch are not an overlap.
static constexpr float kSlack = 1.0f;

// Rounds each edge to a whole pixel for the problem sentence, so the rectangle 10.4, 20, 110.6, 40
// reads "[10, 20, 111, 40]".
static std::string rectText(const std::array<float, 4>& r) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.0f, %.0f, %.0f, %.0f]", r[0], r[1], r[2], r[3]);
    return text;
}

// Each edge may pass the outer edge by up to kSlack. With a screen that starts at x 0, a control
// at x0 = -0.5 still counts as inside, but one at x0 = -1.5 does not.
static bool inside(const std::array<float, 4>& r, const std::array<float, 4>& outer) {
    return r[0] >= outer[0] - kSlack && r[1] >= outer[1] - kSlack && r[2] <= outer[2] + kSlack && r[3] <= outer[3] + kSlack;
}

// Both the shared width and the shared height must exceed kSlack. [0,0,100,20] and [100,0,200,20]
// share a width of 0, which is only touching; move the second to start at 98 and it shares 2 > 1,
// which is an overlap.
static bool overlap(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return std::min(a[2], b[2]) - std::max(a[0], b[0]) > kSlack && std::min(a[3], b[3]) - std::max(a[1], b[1]) > kSlack;
}

// Works in three passes: whether each required name is present, then containment for the controls
// found, then overlap across every recorded control, required or not.
std::vector<std::string> layoutProblems(const DrawnLayout& drawn, const std::vector<std::string>& required) {
    std::vector<std::string> problems;
    std::vector<std::string> names;
    for (const std::string& want : required) {
        const bool prefix = !want.empty() && want.back() == '*';
        const std::string stem = prefix ? want.substr(0, want.size() - 1) : want;
        size_t found = 0;
        // Keys that begin with the stem sit next to each other in the sorted map, so the scan
        // starts at lower_bound and stops at the first key that does not match. An exact name
        // matches at most once, and a lone "*" has an empty stem and takes every control.
        for (auto it = drawn.spotRects.lower_bound(stem); it != drawn.spotRects.end(); ++it) {
            if (prefix ? it->first.compare(0, stem.size(), stem) != 0 : it->first != stem) break;
            names.push_back(it->first);
            ++found;
        }
        if (found == 0) problems.push_back(want + " is not on screen");
    }
    const std::array<float, 4> screen{0, 0, drawn.width, drawn.height};
    for (const std::string& name : names) {
        // Cannot throw, since every name came from spotRects.
        const std::array<float, 4>& r = drawn.spotRects.at(name);
        if (!inside(r, screen)) {
            problems.push_back(name + " " + rectText(r) + " reaches outside the editor's window");
            // A control already outside the editor is not also checked against its window, so it
            // gets one sentence.
            continue;
        }
        const auto w = drawn.spotWindows.find(name);
        // A control with no recorded window, or whose window has no rectangle, skips the window
        // check.
        const auto wr = w == drawn.spotWindows.end() ? drawn.windowRects.end() : drawn.windowRects.find(w->second);
        if (wr != drawn.windowRects.end() && !inside(r, wr->second))
            problems.push_back(name + " " + rectText(r) + " is cut by its window " + w->second + " " + rectText(wr->second));
    }
    // std::next(a) visits each unordered pair once. Controls without a window, and pairs in the
    // same window, are never compared.
    for (auto a = drawn.spotRects.begin(); a != drawn.spotRects.end(); ++a) {
        const auto wa = drawn.spotWindows.find(a->first);
        if (wa == drawn.spotWindows.end()) continue;
        for (auto b = std::next(a); b != drawn.spotRects.end(); ++b) {
            const auto wb = drawn.spotWindows.find(b->first);
            if (wb == drawn.spotWindows.end() || wb->second == wa->second) continue;
            if (overlap(a->second, b->second))
                problems.push_back(a->first + " (" + wa->second + ") and " + b->first + " (" + wb->second + ") overlap");
        }
    }
    return problems;
}

}  // namespace zul
