// app/dev_shots_effects.cpp: the effect contact sheet: every effect at its defaults over the
// reference card, labelled with its index and name, saved as DIR/effects.png. Main thread, the
// editor's context current. Builds every effect program first, so the report's failures are complete.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/dev_shots.h"
#include "root/app.h"
#include "core/png.h"
#include "engine/effects.h"
#include "engine/reference_card.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace zul {

namespace {

constexpr int kTileW = 320, kTileH = 180, kLabelH = 22, kPad = 6, kCols = 8;

struct Sheet {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom

    void rect(int x0, int y0, int x1, int y1, const uint8_t c[3]) {
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
                p[3] = 255;
            }
    }

    // stb_easy_font's segments at twice their size; its quads are axis-aligned rectangles.
    void text(int x, int y, const std::string& s, const uint8_t c[3]) {
        static char buffer[64 * 1024];
        std::string copy = s;
        const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer, sizeof buffer);
        for (int q = 0; q < quads; ++q) {
            const float* v0 = reinterpret_cast<const float*>(buffer + q * 64);
            const float* v2 = reinterpret_cast<const float*>(buffer + q * 64 + 32);
            rect(x + static_cast<int>(v0[0] * 2), y + static_cast<int>(v0[1] * 2), x + static_cast<int>(v2[0] * 2),
                 y + static_cast<int>(v2[1] * 2), c);
        }
    }

    // A tile read back from a target (rows top to bottom), over grey checks where it is transparent.
    void tile(int x0, int y0, const std::vector<uint8_t>& px) {
        for (int y = 0; y < kTileH; ++y)
            for (int x = 0; x < kTileW; ++x) {
                const uint8_t* s = &px[(static_cast<size_t>(y) * kTileW + x) * 4];
                const float a = s[3] / 255.0f;
                const float bg = ((x / 10 + y / 10) % 2) ? 70 : 40;
                uint8_t* d = &rgba[(static_cast<size_t>(y0 + y) * w + x0 + x) * 4];
                for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(std::min(255.0f, s[k] * a + bg * (1 - a) + 0.5f));
                d[3] = 255;
            }
    }
};

}  // namespace

bool writeEffectShots(App& app, const std::string& dir, nlohmann::json& report, std::string* err) {
    Engine& e = app.engine;
    const std::vector<FxDef>& lib = fxLibrary();
    const int count = static_cast<int>(lib.size());
    for (int i = 0; i < count; ++i) e.fxProgram(i);

    // Fixed music state, so the beat-driven effects show something and the sheet is repeatable.
    const double time0 = e.time, beat0 = e.clock.beat;
    const float kick0 = e.kick, level0 = e.level, bass0 = e.bass;
    e.level = 0.4f;
    e.bass = 0.5f;
    e.kick = 0.6f;

    Sheet sheet;
    const int tiles = count + 1;  // the reference card first
    const int rows = (tiles + kCols - 1) / kCols;
    sheet.w = kPad + kCols * (kTileW + kPad);
    sheet.h = kPad + rows * (kTileH + kLabelH + kPad);
    sheet.rgba.assign(static_cast<size_t>(sheet.w) * sheet.h * 4, 0);
    const uint8_t bg[3] = {16, 18, 24}, ink[3] = {235, 235, 240}, dim[3] = {140, 140, 150};
    sheet.rect(0, 0, sheet.w, sheet.h, bg);

    Target a, b;
    a.ensure(kTileW, kTileH);
    b.ensure(kTileW, kTileH);
    bool ok = true;
    for (int n = 0; n < tiles && ok; ++n) {
        const int i = n - 1;
        const int x = kPad + (n % kCols) * (kTileW + kPad), y = kPad + (n / kCols) * (kTileH + kLabelH + kPad);
        e.time = 12.34;
        e.clock.beat = 0.1;
        Target* out = &a;
        std::vector<FxSlot> chain;
        if (i >= 0) chain.push_back(e.newFx(i));
        // Effects that remember earlier frames get a dozen frames of the card sliding left.
        const int frames = (i >= 0 && lib[i].prev) ? 12 : 1;
        for (int f = 0; f < frames && ok; ++f) {
            ok = drawReferenceCard(a, 0.015f * (frames - 1 - f), err);
            if (frames > 1) {
                e.time = 12.34 + f / 30.0;
                e.clock.beat = 0.55 + 0.05 * f;
            }
            if (ok) out = e.runChain(chain, &a, &b);
            if (out != &a) std::swap(a, b);  // keep the card's target fixed for the next frame
        }
        sheet.tile(x, y, readTarget(a));
        const std::string label = i < 0 ? "Reference card" : std::to_string(i) + "  " + lib[i].name;
        sheet.text(x + 4, y + kTileH + 4, label, i < 0 ? dim : ink);
    }
    a.release();
    b.release();
    e.time = time0;
    e.clock.beat = beat0;
    e.kick = kick0;
    e.level = level0;
    e.bass = bass0;
    if (!ok) return false;
    if (!writePng(dir + "/effects.png", sheet.w, sheet.h, sheet.rgba.data(), err)) return false;
    report["effects"] = count;
    return true;
}

}  // namespace zul
