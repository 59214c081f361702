// tests/support/saved_show.cpp: see saved_show.h.
#include "tests/support/saved_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zul::test {

nlohmann::json savedShow(const Show& show) {
    TempDir dir;
    const std::string path = dir.str() + "saved.zul.json";
    std::string err;
    // A failed save is recorded but does not stop the test, so the read below may find no file.
    EXPECT_TRUE(saveShow(show, path, &err)) << err;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing does not throw. Invalid or empty text gives a discarded JSON value instead.
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// Read each time the lister is called, not when it is set, so the last OneDisplay's size holds for
// every call.
static int gDisplayW = 1920, gDisplayH = 1080;

OneDisplay::OneDisplay(int w, int h) {
    gDisplayW = w;
    gDisplayH = h;
    // Replaces the process-wide lister with one that always reports a single primary monitor of
    // this size.
    gMonitorLister = [] {
        Monitor m;
        m.name = "Test display";
        m.w = gDisplayW;
        m.h = gDisplayH;
        m.primary = true;
        return std::vector<Monitor>{m};
    };
}

// Looks only at the first screen. Returns JSON null when no slice has the name.
nlohmann::json savedSlice(const nlohmann::json& show, const std::string& name) {
    for (const auto& slice : show["screens"][0]["slices"])
        if (slice["name"] == name) return slice;
    return nullptr;
}

// The points are a flat x, y list, and the result is {min x, min y, max x, max y}. For example,
// [0.2, 0.5, 0.8, 0.1] gives {0.2, 0.1, 0.8, 0.5}. A trailing odd value is ignored, and no points
// leave ±1e9.
std::array<float, 4> pointRange(const nlohmann::json& slice) {
    std::array<float, 4> r{1e9f, 1e9f, -1e9f, -1e9f};
    const auto& pts = slice["points"];
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        const float x = pts[i].get<float>(), y = pts[i + 1].get<float>();
        r[0] = std::min(r[0], x);
        r[1] = std::min(r[1], y);
        r[2] = std::max(r[2], x);
        r[3] = std::max(r[3], y);
    }
    return r;
}

}  // namespace zul::test
