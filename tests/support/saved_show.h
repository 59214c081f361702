// tests/support/saved_show.h: what the shape and built-in show tests check against: the show as
// saveShow writes it to a file, and one display of a chosen size for the screens' aspect.
#pragma once

#include <nlohmann/json.hpp>

#include "core/show.h"
#include "files/show_file.h"
#include "mapping/outputs.h"
#include "tests/support/temp_dir.h"

namespace zul::test {

// The show saved to a file and read back as JSON; a failed save fails the calling test.
nlohmann::json savedShow(const Show& show);

// While it lives, one display of w x h pixels is connected (index 0) and no other.
struct OneDisplay {
    MonitorLister saved = gMonitorLister;
    OneDisplay(int w, int h);
    ~OneDisplay() { gMonitorLister = saved; }
};

// The first slice of screen 0 with this name in a saved show (a null JSON when none), and the
// x and y ranges of its grid points: {x0, y0, x1, y1}.
nlohmann::json savedSlice(const nlohmann::json& show, const std::string& name);
std::array<float, 4> pointRange(const nlohmann::json& slice);

}  // namespace zul::test
