// app/dev_shots_generators.cpp: the generator contact sheet of `--shots DIR`: every generator at
// 2 s and at 7 s, labelled, plus one picture per generator. Main thread, editor context current.
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/dev_shots.h"
#include "root/app.h"
#include "core/paths.h"
#include "core/png.h"
#include "engine/generators.h"
#include "engine/gl.h"

namespace zul {

// Each shot is 16:9.
static constexpr int kShotW = 256, kShotH = 144;
static constexpr int kColumns = 4;        // generators per row, each as two pictures side by side
// kGap separates cells and the pair of shots inside a cell. kLabelH is the label strip above each
// pair. kHeaderH holds the sheet's title line.
static constexpr int kGap = 8, kLabelH = 22, kHeaderH = 34;
static constexpr float kLabelPixels = 15;  // font height of the labels
static constexpr double kEarly = 2, kLate = 7;  // seconds of generator time
static constexpr uint8_t kBackground[3] = {18, 20, 26};

// An RGBA picture, rows top to bottom.
struct Sheet {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

// Labels in Inter, drawn with stb_truetype; without the font the sheet simply has no labels.
struct LabelFont {
    // stb_truetype's info reads the font bytes in place, so `data` has to stay alive and unmoved
    // while `info` is in use.
    std::string data;
    stbtt_fontinfo info{};
    // Scale converts font units to pixels for a 15-pixel height. Ascent is in font units.
    float scale = 0;
    int ascent = 0;
    bool ok = false;
};

// Tries the program's own resource folder first, then a system path. The first file that reads and
// parses as a font (index 0) wins. If neither works, ok stays false.
static LabelFont loadLabelFont() {
    LabelFont f;
    for (const std::string& path : {resourceDir() + "assets/fonts/Inter-Regular.otf",
                                    std::string("/usr/share/fonts/opentype/inter/Inter-Regular.otf")}) {
        if (!readFile(path, &f.data)) continue;
        const auto* bytes = reinterpret_cast<const unsigned char*>(f.data.data());
        if (!stbtt_InitFont(&f.info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) continue;
        f.scale = stbtt_ScaleForPixelHeight(&f.info, kLabelPixels);
        int descent = 0, gap = 0;
        // Only the ascent is kept, to place the baseline. Descent and line gap are not used.
        stbtt_GetFontVMetrics(&f.info, &f.ascent, &descent, &gap);
        f.ok = true;
        break;
    }
    return f;
}

// Writes `text` with its top-left corner at (x, y), light grey, clipped to the sheet.
static void drawLabel(Sheet& sheet, const LabelFont& font, int x, int y, const std::string& text) {
    if (!font.ok) return;
    const int baseline = y + static_cast<int>(std::lround(font.ascent * font.scale));
    float pen = static_cast<float>(x);
    // Each byte is taken as a code point from 0 to 255, so a multi-byte UTF-8 character is drawn
    // byte by byte.
    for (size_t i = 0; i < text.size(); ++i) {
        const int ch = static_cast<unsigned char>(text[i]);
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointHMetrics(&font.info, ch, &advance, &bearing);
        // The box is relative to the pen and the baseline: y0 is negative for ink above the
        // baseline.
        stbtt_GetCodepointBitmapBox(&font.info, ch, font.scale, font.scale, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A glyph with no ink, such as a space, only moves the pen.
        if (gw > 0 && gh > 0) {
            std::vector<uint8_t> glyph(static_cast<size_t>(gw) * gh);
            stbtt_MakeCodepointBitmap(&font.info, glyph.data(), gw, gh, gw, font.scale, font.scale, ch);
            const int left = static_cast<int>(std::lround(pen)) + x0, top = baseline + y0;
            for (int gy = 0; gy < gh; ++gy) {
                for (int gx = 0; gx < gw; ++gx) {
                    const int sx = left + gx, sy = top + gy;
                    // Clipping happens per pixel, so labels near an edge are cut off rather than
                    // skipped.
                    if (sx < 0 || sy < 0 || sx >= sheet.w || sy >= sheet.h) continue;
                    const float a = glyph[static_cast<size_t>(gy) * gw + gx] / 255.0f;
                    uint8_t* out = &sheet.px[(static_cast<size_t>(sy) * sheet.w + sx) * 4];
                    // Blends toward grey 225 by coverage. Example: background 18 at coverage 0.5
                    // gives 18 + 103.5, rounded to 122.
                    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::lround(out[c] + (225 - out[c]) * a));
                }
            }
        }
        // The pen stays fractional and is rounded only per glyph, so spacing does not drift.
        // Kerning is taken against the next character.
        pen += advance * font.scale;
        if (i + 1 < text.size())
            pen += font.scale * stbtt_GetCodepointKernAdvance(&font.info, ch, static_cast<unsigned char>(text[i + 1]));
    }
}

// Copies whole rows with no clipping. `shot` must be kShotW × kShotH RGBA, and the cell must lie
// inside the sheet.
static void paste(Sheet& sheet, int x, int y, const std::vector<uint8_t>& shot) {
    const size_t row = static_cast<size_t>(kShotW) * 4;
    for (int r = 0; r < kShotH; ++r)
        std::copy_n(&shot[row * r], row, &sheet.px[(static_cast<size_t>(y + r) * sheet.w + x) * 4]);
}

// Generator `index` at `time` as a thumbnail is drawn: on opaque black, blended, reactions neutral.
static std::vector<uint8_t> renderShot(Engine& engine, Target& target, int index, double time) {
    // The same target is reused for every shot. It is sized, bound and cleared to opaque black
    // before each one.
    target.ensure(kShotW, kShotH);
    target.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Clip clip;
    // A fresh Clip per shot, so nothing set up for an earlier generator carries over.
    engine.setGenerator(clip, index);
    clip.genTime = time;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    engine.drawSource(clip, kShotW, kShotH);
    glDisable(GL_BLEND);
    std::vector<uint8_t> px = readTarget(target);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // blending leaves see-through parts below 1
    return px;
}

// Zero-pads to two digits so that file names sort in order: 03.png before 12.png. Indexes of 100
// or more get three digits.
static std::string twoDigits(int i) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", i);
    return text;
}

// Compiles every generator first. It then renders each one at 2 s and 7 s into the sheet and saves
// the 2 s picture on its own as generators/NN.png. Reactions are restored even when a write fails.
bool writeGeneratorShots(App& app, const std::string& dir, nlohmann::json& report, std::string* err) {
    Engine& engine = app.engine;
    engine.compileAll();
    const std::string one = dir + "/generators";
    if (!makeFolders(one)) {
        if (err) *err = "Could not make the folder " + one;
        return false;
    }

    // Example: a cell is 2·256 + 8 = 520 pixels wide and 22 + 144 = 166 pixels tall, so four
    // columns make a sheet 8 + 4·528 = 2120 pixels wide.
    const int cellW = 2 * kShotW + kGap, cellH = kLabelH + kShotH;
    // Rounds up, so a last row that is only partly filled still gets space.
    const int rows = (kGeneratorCount + kColumns - 1) / kColumns;
    Sheet sheet;
    sheet.w = kGap + kColumns * (cellW + kGap);
    sheet.h = kHeaderH + rows * (cellH + kGap);
    sheet.px.resize(static_cast<size_t>(sheet.w) * sheet.h * 4);
    for (size_t i = 0; i < sheet.px.size(); i += 4) {
        std::copy_n(kBackground, 3, &sheet.px[i]);
        sheet.px[i + 3] = 255;
    }
    const LabelFont font = loadLabelFont();
    drawLabel(sheet, font, kGap, 9, "Generators at 2 s (left) and 7 s (right)");

    // Reactions are quieted for every shot and then put back, so the shots do not depend on the
    // music playing.
    const Reactions saved = quietReactions(engine);
    Target target;
    bool ok = true;
    // The loop stops after the first PNG that fails to write. `err` then holds its message, and
    // the sheet is not written.
    for (int i = 0; i < kGeneratorCount && ok; ++i) {
        const int x = kGap + (i % kColumns) * (cellW + kGap);
        const int y = kHeaderH + (i / kColumns) * (cellH + kGap);
        drawLabel(sheet, font, x, y + 2, std::to_string(i) + "  " + kEffects[i].name);
        // The early shot is kept because it goes both onto the sheet and into its own file.
        const std::vector<uint8_t> early = renderShot(engine, target, i, kEarly);
        paste(sheet, x, y + kLabelH, early);
        paste(sheet, x + kShotW + kGap, y + kLabelH, renderShot(engine, target, i, kLate));
        ok = writePng(one + "/" + twoDigits(i) + ".png", kShotW, kShotH, early.data(), err);
    }
    target.release();
    // renderShot leaves its target bound. The window's framebuffer is bound again here before the
    // editor draws.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    restoreReactions(engine, saved);
    if (!ok || !writePng(dir + "/generators.png", sheet.w, sheet.h, sheet.px.data(), err)) return false;
    report["generators"] = kGeneratorCount;
    return true;
}

}  // namespace zul
