// app/layout_check.h: the self-test's layout check over the controls drawn in one frame: the named
// ones are there, whole, inside their window and the editor's; no control of one window lies over
// a control of another. Pure: it reads the rectangles the interface recorded.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace zul {

struct DrawnLayout {
    std::map<std::string, std::array<float, 4>> spotRects;   // x0, y0, x1, y1
    std::map<std::string, std::string> spotWindows;          // the window each control is in
    std::map<std::string, std::array<float, 4>> windowRects;  // what each window shows of itself
    float width = 0, height = 0;                               // the editor's window
};

// One sentence per problem; empty when the layout is sound. A name ending in '*' stands for every
// control whose name begins with what comes before it (at least one must be there).
std::vector<std::string> layoutProblems(const DrawnLayout& drawn, const std::vector<std::string>& required);

}  // namespace zul
