// engine/text_texture.cpp: letter textures of text clips and name labels, rasterised with
// stb_truetype from the three font files beside the program. Main thread, a context current.
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "core/paths.h"
#include "engine/engine.h"
#include "engine/gl.h"

namespace zul {

// Indexed by clip.font clamped to 0..2.
static const char* const kFontFiles[3] = {"inter_tight_500.ttf", "inter_tight_700.ttf", "inter_tight_800.ttf"};

// Longer texts are cut: nobody projects a novel, and the letter picture must stay drawable.
static constexpr size_t kMaxCodePoints = 2000;

// UTF-8 into lines of code points; a line feed starts a new line, carriage returns are dropped,
// invalid bytes become U+FFFD.
static std::vector<std::vector<int>> decodeLines(const std::string& text) {
    // Starts with one empty line, so empty text still yields one line.
    std::vector<std::vector<int>> lines(1);
    const std::u16string wide = widen(text);
    size_t count = 0;
    // The cap counts every kept unit, line feeds and skipped carriage returns included; a
    // surrogate pair counts once.
    for (size_t i = 0; i < wide.size() && count < kMaxCodePoints; ++i, ++count) {
        int cp = wide[i];
        // A high surrogate with any following unit is merged into one code point.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size()) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(cp);
    }
    return lines;
}

GLname Engine::textTexture(Clip& clip) {
    // Font and text form the cache key. An unchanged key with a texture returns the cached one
    // without rasterising.
    const std::string key = std::to_string(clip.font) + "|" + clip.text;
    if (clip.textTexture && clip.textKey == key) return clip.textTexture->id;
    clip.textKey = key;
    clip.textTexture.reset();
    clip.textWidth = clip.textHeight = 0;

    // Fonts are read once. A missing file leaves that slot empty, and clips using it get 0.
    if (fonts.empty()) {
        fonts.resize(3);
        for (int i = 0; i < 3; ++i) {
            std::string bytes;
            if (readFile(resourceDir() + "assets/fonts/" + kFontFiles[i], &bytes)) fonts[i].assign(bytes.begin(), bytes.end());
        }
    }
    const std::vector<unsigned char>& file = fonts[std::clamp(clip.font, 0, 2)];
    stbtt_fontinfo font;
    if (file.empty() || stbtt_GetFontOffsetForIndex(file.data(), 0) < 0 ||
        !stbtt_InitFont(&font, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)))
        return 0;

    const auto lines = decodeLines(clip.text);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    // Scaled so ascent minus descent is 200 pixels.
    float s = 200.0f / static_cast<float>(ascent - descent);
    auto lineWidth = [&](const std::vector<int>& line, float scale) {
        float w = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font, line[i], &advance, &bearing);
            w += advance + (i + 1 < line.size() ? stbtt_GetCodepointKernAdvance(&font, line[i], line[i + 1]) : 0);
        }
        return w * scale;
    };
    auto measure = [&](float scale, float* widest, float* pitch) {
        *widest = 1;
        for (const auto& line : lines) *widest = std::max(*widest, lineWidth(line, scale));
        *pitch = (ascent - descent + gap) * scale;
    };
    float widest = 0, pitch = 0;
    measure(s, &widest, &pitch);
    // A letter picture larger than the driver's largest texture would not draw: scale it to fit.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const float limit = static_cast<float>(std::max(maxSize, 256));
    // 24 is a 12-pixel margin on each side. With a limit of 4096 and a width of 8000, over is
    // about 1.96, and the scale shrinks by 1.01 more than that so rounding stays inside.
    const float over = std::max((widest + 24) / limit, (pitch * lines.size() + 24) / limit);
    if (over > 1) {
        s /= over * 1.01f;
        measure(s, &widest, &pitch);
    }
    const int w = static_cast<int>(widest) + 24;
    const int h = static_cast<int>(pitch * lines.size()) + 24;
    std::vector<unsigned char> coverage(static_cast<size_t>(w) * h, 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        // Each line is centred within the widest line.
        float x = 12 + (widest - lineWidth(line, s)) / 2;
        // The baseline is the top margin plus the ascent, moved down one pitch per line.
        const int baseline = 12 + static_cast<int>(std::floor(ascent * s)) + static_cast<int>(li * pitch);
        for (size_t i = 0; i < line.size(); ++i) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBox(&font, line[i], s, s, &x0, &y0, &x1, &y1);
            const int gx = static_cast<int>(x) + x0, gy = baseline + y0;
            // Glyphs that fall outside the picture or have no box are not drawn, but their advance
            // still moves x.
            if (gx >= 0 && gy >= 0 && gx + (x1 - x0) <= w && gy + (y1 - y0) <= h && x1 > x0 && y1 > y0)
                stbtt_MakeCodepointBitmap(&font, &coverage[static_cast<size_t>(gy) * w + gx], x1 - x0, y1 - y0, w, s,
                                          s, line[i]);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font, line[i], &advance, &bearing);
            x += (advance + (i + 1 < line.size() ? stbtt_GetCodepointKernAdvance(&font, line[i], line[i + 1]) : 0)) * s;
        }
    }
    // White with coverage as alpha, so uTint in the media pass supplies the colour.
    std::vector<unsigned char> rgba(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    GLname tex = makeTexture(w, h, rgba.data(), true);
    // Mipmaps keep the letters smooth when drawn much smaller than their 200-pixel rasterisation.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    clip.textTexture = shareTexture(tex, w, h);
    clip.textWidth = w;
    clip.textHeight = h;
    return tex;
}

// Labels are cached by their text. The first use sets the text and font 2; later calls reuse the
// clip and its texture cache.
GLname Engine::label(const std::string& text, int* w, int* h) {
    Clip& clip = labels[text];
    if (clip.kind != KindText) {
        setText(clip, text);
        clip.font = 2;
    }
    const GLname tex = textTexture(clip);
    if (w) *w = clip.textWidth;
    if (h) *h = clip.textHeight;
    return tex;
}

}  // namespace zul
