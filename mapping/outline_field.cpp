// mapping/outline_field.cpp: see outline_field.h. Main thread.
#include "mapping/outline_field.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/gl.h"
#include "mapping/slice_geometry.h"
#include "mapping/slice_inner.h"

namespace zul {

// A field unused for this many draws goes: long enough to serve every screen and the editor's
// views for a few frames, short enough that fields left behind by a dragged corner do not pile up.
static constexpr unsigned long long kKeepDraws = 32;
static constexpr int kMinFieldSide = 16, kMaxFieldSide = 512;

void setOutlineUniforms(Program& p, const std::vector<float>& outline, float aspect) {
    const int n = std::min(static_cast<int>(outline.size() / 2), kMaxPolyPoints);
    glUniform2fv(p.u("uPoly"), n, outline.data());
    glUniform2f(p.u("uPolyLast"), outline[2 * (n - 1)], outline[2 * (n - 1) + 1]);
    glUniform1f(p.u("uPolyN"), static_cast<float>(n));
    glUniform1f(p.u("uAspectS"), aspect);
}

// A texel is marked when the distance around it bends by more than half a texel: creases where
// two edges meet at an angle, and corners, but not the gentle turns of rounded corners.
static constexpr float kBendTexels = 0.5f;

static int fieldSide(float pixels) {
    return std::clamp(static_cast<int>(std::ceil(pixels / kFieldTexelPixels)) + 1, kMinFieldSide, kMaxFieldSide);
}

// The larger spacing of a field's texels in distance units: x is measured in slice heights too.
static float texelSpacing(const OutlineField& f, float aspect) {
    return std::max(aspect / static_cast<float>(f.w - 1), 1.0f / static_cast<float>(f.h - 1));
}

static bool drawField(Outputs& o, OutlineField& f, const std::vector<float>& outline, float aspect) {
    Program& p = o.fieldProgram;
    if (!p.id) return false;
    glGenTextures(1, &f.texture);
    glBindTexture(GL_TEXTURE_2D, f.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32F, f.w, f.h, 0, GL_RG, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Framebuffers are not shared between contexts: this one lives only while the field is drawn.
    GLname fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.texture, 0);
    glViewport(0, 0, f.w, f.h);
    glDisable(GL_BLEND);
    glUseProgram(p.id);
    setOutlineUniforms(p, outline, aspect);
    glUniform2f(p.u("uFieldSize"), static_cast<float>(f.w), static_cast<float>(f.h));
    glUniform1f(p.u("uFieldBend"), kBendTexels * texelSpacing(f, aspect));
    drawQuad();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glFlush();  // other contexts sharing the texture see it complete
    return true;
}

FieldUse outlineField(Outputs& o, const std::vector<float>& outline, float sw, float sh, bool* drew,
                      const std::vector<float>** cells) {
    *cells = nullptr;
    const float aspect = sw / sh;
    std::vector<float> key = outline;
    key.insert(key.end(), {aspect, static_cast<float>(fieldSide(sw)), static_cast<float>(fieldSide(sh))});
    auto found = std::find_if(o.outlineFields.begin(), o.outlineFields.end(),
                              [&](const OutlineField& f) { return f.key == key; });
    if (found == o.outlineFields.end()) {
        OutlineField f;
        f.w = fieldSide(sw);
        f.h = fieldSide(sh);
        if (!drawField(o, f, outline, aspect)) return {};
        *drew = true;
        f.cells = cellDistances(3, 0, aspect, outline);
        f.key = std::move(key);
        o.outlineFields.push_back(std::move(f));
        found = o.outlineFields.end() - 1;
    }
    found->usedAt = o.drawCount;
    *cells = &found->cells;
    const float w = static_cast<float>(found->w), h = static_cast<float>(found->h);
    return {found->texture, {(w - 1) / w, (h - 1) / h, 0.5f / w, 0.5f / h}, texelSpacing(*found, aspect)};
}

void forgetUnusedOutlineFields(Outputs& o) {
    auto stale = [&](OutlineField& f) {
        if (f.usedAt + kKeepDraws >= o.drawCount) return false;
        deleteTexture(f.texture);
        return true;
    };
    o.outlineFields.erase(std::remove_if(o.outlineFields.begin(), o.outlineFields.end(), stale), o.outlineFields.end());
}

void releaseOutlineFields(Outputs& o) {
    for (OutlineField& f : o.outlineFields) deleteTexture(f.texture);
    o.outlineFields.clear();
}

}  // namespace zul
