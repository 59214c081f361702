// tests/app/journey_fixture.h: the fixture of the first-user journeys: runs a script of
// tests/app/scripts/journeys through build/mervok and answers questions about its report.
#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace zul::test {

struct Journey : ::testing::Test {
    TempDir dir;
    ScriptRun run;
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
    // With MERVOK_JOURNEY_SHOTS=FOLDER the run's shots, report and saved shows are kept in
    // FOLDER/<test name>, to be looked at.
    void TearDown() override {
        const char* keep = std::getenv("MERVOK_JOURNEY_SHOTS");
        if (!keep || !*keep) return;
        const std::filesystem::path to =
            std::filesystem::path(keep) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::error_code ec;
        std::filesystem::remove_all(to, ec);
        std::filesystem::create_directories(to, ec);
        std::filesystem::copy(dir.path, to, std::filesystem::copy_options::recursive, ec);
    }
    // Runs journeys/NAME.json, `args` added to the command line; true when every step passed.
    bool travel(const std::string& name, const std::map<std::string, std::string>& placeholders = {},
                const std::vector<std::string>& args = {}) {
        // A journey draws many frames of full-size generators: on a loaded software driver that
        // takes minutes.
        run = runScript(dir, "journeys/" + name + ".json", placeholders, {}, 280, args);
        EXPECT_TRUE(run.report.is_object()) << run.err;
        EXPECT_EQ(run.status, 0) << run.report.dump(1);
        return run.status == 0;
    }
    // True when the last frame drew this spot.
    bool shows(const std::string& spot) const { return run.report["spots"].contains(spot); }
    // True when a step equal to this JSON text ran and passed.
    bool stepPassed(const std::string& stepText) const {
        const nlohmann::json step = nlohmann::json::parse(stepText);
        for (const nlohmann::json& s : run.report["steps"])
            if (s["step"] == step) return s.value("ok", false);
        return false;
    }
    bool said(const std::string& text) const { return test::said(run, text); }
    // True when the journey took this shot, the picture is not blank (one colour, or a handful, is
    // a frame that drew nothing) and every one of `spots` was drawn in it, besides the toolbar's Go
    // live and the status bar's frame rate, which every picture of the editor holds.
    bool shot(const std::string& name, std::vector<std::string> spots = {}) const {
        spots.insert(spots.end(), {"golive", "status:fps"});
        const std::string path = (dir.path / "out" / name).string();
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!px) {
            ADD_FAILURE() << name << " was not taken or cannot be read";
            return false;
        }
        std::set<uint32_t> colours;
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 7) {
                const unsigned char* p = px + 4 * (static_cast<size_t>(y) * w + x);
                colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            }
        stbi_image_free(px);
        bool ok = colours.size() >= 32;
        if (!ok) ADD_FAILURE() << name << " is blank: " << colours.size() << " colours";
        const auto shots = run.report.find("shots");
        const nlohmann::json drawn =
            shots != run.report.end() && shots->contains(name) ? (*shots)[name] : nlohmann::json::array();
        for (const std::string& spot : spots) {
            const bool there = std::find(drawn.begin(), drawn.end(), spot) != drawn.end();
            if (!there) ADD_FAILURE() << name << " does not show " << spot;
            ok = ok && there;
        }
        return ok;
    }
    // A show the journey saved under its folder, parsed (null when missing).
    nlohmann::json saved(const std::string& name) const { return savedShow(dir, name); }
};

// The slices of a saved show's first screen (an empty list when there are none).
inline nlohmann::json slicesOf(const nlohmann::json& show) {
    if (!show.is_object() || !show["screens"].is_array() || show["screens"].empty()) return nlohmann::json::array();
    const nlohmann::json& slices = show["screens"][0]["slices"];
    return slices.is_array() ? slices : nlohmann::json::array();
}

// The first slice of the first screen with this name (null when none).
inline nlohmann::json sliceNamed(const nlohmann::json& show, const std::string& name) {
    for (const nlohmann::json& slice : slicesOf(show))
        if (slice.value("name", "") == name) return slice;
    return nullptr;
}

// The layer a slice shows (null for the composition or a source out of range).
inline nlohmann::json layerOf(const nlohmann::json& show, const nlohmann::json& slice) {
    const int source = slice.is_object() ? slice.value("source", -1) : -1;
    if (source < 0 || !show.is_object() || source >= static_cast<int>(show["layers"].size())) return nullptr;
    return show["layers"][source];
}

// The clip a layer plays (null when none).
inline nlohmann::json playingClip(const nlohmann::json& layer) {
    const int active = layer.is_object() ? layer.value("active", -1) : -1;
    if (active < 0 || active >= static_cast<int>(layer["clips"].size())) return nullptr;
    return layer["clips"][active];
}

}  // namespace zul::test
