// mapping/output_draw.cpp: drawing one output: every slice warped through its grid, cut to its
// shape and coloured, masks and inverted masks, name labels, the edge-blend ramp and the grid
// overlay of the edited slice. Main thread, with the drawing context current.
// --- Set-up  --- One slice  --- The screen
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/gl.h"
#include "mapping/output_glsl.h"
#include "mapping/outputs.h"
#include "mapping/slice_geometry.h"
#include "mapping/warp_grid.h"

namespace zul {

static constexpr int kMeshSide = 33;  // vertices per side of a slice's mesh
static constexpr int kMeshIndices = (kMeshSide - 1) * (kMeshSide - 1) * 6;
static constexpr int kVertexFloats = 6;  // aPos, aTex, aUv

using Quad = std::array<float, 8>;  // TL, TR, BR, BL
static constexpr Quad kFullQuad{0, 0, 1, 0, 1, 1, 0, 1};
static constexpr Quad kTopFirst{0, 1, 1, 1, 1, 0, 0, 0};  // textures stored top row first (labels)

// --- Set-up

bool buildOutputProgram(Outputs& o, Program& program, const char* what, const char* vertex, const char* fragment) {
    std::string log;
    if (buildProgram(program, vertex, fragment, &log)) return true;
    const std::string sentence = std::string("The outputs could not build their ") + what + " program.";
    std::fprintf(stderr, "%s\n%s\n", sentence.c_str(), log.substr(0, kBuildLogChars).c_str());
    if (!o.buildErrors.empty()) o.buildErrors += ' ';
    o.buildErrors += sentence;
    return false;
}

static bool buildOutputPrograms(Outputs& o) {
    bool ok = buildOutputProgram(o, o.sliceProgram, "slice drawing", kSliceVertexShader, kSliceFragmentShader);
    ok = buildOutputProgram(o, o.pointProgram, "grid point", kPointVertexShader, kPointFragmentShader) && ok;
    ok = buildOutputProgram(o, o.blendProgram, "edge-blend", kQuadVertexShader, kEdgeBlendShader) && ok;
    std::vector<uint16_t> indices;
    indices.reserve(kMeshIndices);
    for (int row = 0; row < kMeshSide - 1; ++row)
        for (int col = 0; col < kMeshSide - 1; ++col) {
            const uint16_t L = static_cast<uint16_t>(row * kMeshSide + col);
            for (int k : {0, kMeshSide, 1, 1, kMeshSide, kMeshSide + 1}) indices.push_back(static_cast<uint16_t>(L + k));
        }
    glGenBuffers(1, &o.meshIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, o.meshIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    return ok;
}

static void makeContextObjects(const Outputs& o, std::array<GLname, 4>& objects) {
    if (!objects[0]) {
        glGenVertexArrays(1, &objects[0]);
        glGenBuffers(1, &objects[1]);
        glBindVertexArray(objects[0]);
        glBindBuffer(GL_ARRAY_BUFFER, objects[1]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, o.meshIndices);
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, 2, GL_FLOAT, GL_FALSE, kVertexFloats * 4,
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(a * 8)));
        }
    }
    if (!objects[2]) {
        glGenVertexArrays(1, &objects[2]);
        glGenBuffers(1, &objects[3]);
        glBindVertexArray(objects[2]);
        glBindBuffer(GL_ARRAY_BUFFER, objects[3]);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    }
    glBindVertexArray(0);
}

// --- One slice

struct SliceDraw {
    GLname texture = 0;
    float gain = 1;
    bool keepAlpha = false;  // a single layer's transparency stays
    Quad quad = kFullQuad;
};

static void drawSlice(Outputs& o, const Slice& slice, int w, int h, const SliceDraw& d,
                      const std::array<GLname, 4>& objects) {
    Program& p = o.sliceProgram;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    glUniform1f(p.u("uGain"), d.gain);
    glUniform1f(p.u("uLayer"), d.keepAlpha ? 1.0f : 0.0f);
    glUniform1f(p.u("uMask"), slice.mask ? 1.0f : 0.0f);
    const std::vector<float> outline = slicePolygon(slice, static_cast<float>(w) / std::max(h, 1));
    const float shape = outline.empty() ? static_cast<float>(slice.shapeType) : 3.0f;
    glUniform1f(p.u("uShape"), shape);
    glUniform3f(p.u("uTint"), slice.tint[0], slice.tint[1], slice.tint[2]);
    glUniform1f(p.u("uContrast"), slice.contrast);
    glUniform1f(p.u("uSat"), slice.saturation);
    glUniform1f(p.u("uLine"), slice.line > 0 ? std::max(slice.line * h, 1.0f) : 0.0f);
    glUniform1f(p.u("uRing"), slice.ring);
    // The slice's size on the output in pixels, at least 8 x 8.
    float sw = 8, sh = 8;
    if (gridScreenSize(slice.grid, static_cast<float>(w), static_cast<float>(h), &sw, &sh)) {
        sw = std::max(8.0f, sw);
        sh = std::max(8.0f, sh);
    }
    glUniform1f(p.u("uAspectS"), sw / sh);
    glUniform1f(p.u("uHeightPx"), sh);
    const bool round = outline.empty() && (slice.shapeType == ShapeCircle || slice.shapeType == ShapeRing);
    glUniform1f(p.u("uAA"), 1.5f / (round ? std::min(sw, sh) : sh));
    const int n = std::min(static_cast<int>(outline.size() / 2), 64);
    if (n >= 3) {
        glUniform2fv(p.u("uPoly"), n, outline.data());
        glUniform2f(p.u("uPolyLast"), outline[2 * (n - 1)], outline[2 * (n - 1) + 1]);
    }
    glUniform1f(p.u("uPolyN"), n >= 3 ? static_cast<float>(n) : 0.0f);

    std::vector<float>& mesh = o.meshScratch;
    mesh.resize(kMeshSide * kMeshSide * kVertexFloats);
    const Quad& q = d.quad;
    float* v = mesh.data();
    for (int j = 0; j < kMeshSide; ++j) {
        const float vv = j / 32.0f;
        for (int i = 0; i < kMeshSide; ++i) {
            const float u = i / 32.0f;
            float pos[2];
            gridSample(slice.grid, u, vv, pos);
            const float w0 = (1 - u) * (1 - vv), w1 = u * (1 - vv), w2 = u * vv, w3 = (1 - u) * vv;
            const float tx = w0 * q[0] + w1 * q[2] + w2 * q[4] + w3 * q[6];
            const float ty = w0 * q[1] + w1 * q[3] + w2 * q[5] + w3 * q[7];
            *v++ = 2 * pos[0] - 1;
            *v++ = 1 - 2 * pos[1];
            *v++ = tx;
            *v++ = 1 - ty;
            *v++ = u;
            *v++ = vv;
        }
    }
    glBindVertexArray(objects[0]);
    glBindBuffer(GL_ARRAY_BUFFER, objects[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * 4), mesh.data(), GL_STREAM_DRAW);
    glUniform1f(p.u("uOpacity"), slice.opacity * std::clamp(slice.gate, 0.0f, 1.0f));
    glUniform1f(p.u("uFeather"), slice.feather * 0.5f);
    glDrawElements(GL_TRIANGLES, kMeshIndices, GL_UNSIGNED_SHORT, nullptr);
}

static bool drawable(const Slice& s) { return s.on && s.grid.points.size() >= 8 && s.gate > 0.001f; }

// A name label with a dark plate behind it, both temporary slices over rectangles of the output.
static void drawLabel(Outputs& o, int w, int h, GLname texture, float x0, float y0, float x1, float y1, float pad,
                      float padY, float plateOpacity, const std::array<GLname, 4>& objects) {
    Slice plate;
    gridRect(plate.grid, x0 - pad, y0 - padY, x1 + pad, y1 + padY);
    plate.mask = true;
    plate.opacity = plateOpacity;
    drawSlice(o, plate, w, h, SliceDraw{}, objects);
    Slice label;
    gridRect(label.grid, x0, y0, x1, y1);
    drawSlice(o, label, w, h, SliceDraw{texture, 1, true, kTopFirst}, objects);
}

// --- The screen

static void edgeBlendPass(Outputs& o, const std::array<float, 4>& edges, float gamma) {
    Program& p = o.blendProgram;
    glUseProgram(p.id);
    glUniform4f(p.u("uEdge"), edges[0], edges[1], edges[2], edges[3]);
    glUniform1f(p.u("uGamma"), gamma);
    drawQuad();
    glUseProgram(o.sliceProgram.id);
}

static void drawGridOverlay(Outputs& o, const Grid& grid, const std::set<int>& selected,
                            const std::array<GLname, 4>& objects) {
    Program& p = o.pointProgram;
    glUseProgram(p.id);
    glBindVertexArray(objects[2]);
    glBindBuffer(GL_ARRAY_BUFFER, objects[3]);
    auto upload = [](std::vector<float> pts) {
        for (size_t i = 0; i + 1 < pts.size(); i += 2) {
            pts[i] = 2 * pts[i] - 1;
            pts[i + 1] = 1 - 2 * pts[i + 1];
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pts.size() * 4), pts.data(), GL_STREAM_DRAW);
        return static_cast<GLsizei>(pts.size() / 2);
    };
    glUniform4f(p.u("uColor"), 1, 0.84f, 0.35f, 1);
    glUniform1f(p.u("uRound"), 0);
    glUniform1f(p.u("uSize"), 1);
    for (const std::vector<float>& line : gridLines(grid, 48)) glDrawArrays(GL_LINE_STRIP, 0, upload(line));
    glEnable(GL_PROGRAM_POINT_SIZE);
    glUniform1f(p.u("uRound"), 1);
    const int count = static_cast<int>(grid.points.size() / 2);
    for (int i = 0; i < count; ++i) {
        const bool sel = selected.count(2 * i) > 0;
        upload({grid.points[2 * i], grid.points[2 * i + 1]});
        glUniform4f(p.u("uColor"), 1, 1, 1, 1);
        glUniform1f(p.u("uSize"), sel ? 18.0f : 14.0f);
        glDrawArrays(GL_POINTS, 0, 1);
        if (sel) {
            glUniform4f(p.u("uColor"), 0.11f, 0.78f, 0.78f, 1);
        } else {
            glUniform4f(p.u("uColor"), 0.02f, 0.03f, 0.05f, 1);
        }
        glUniform1f(p.u("uSize"), sel ? 13.0f : 9.0f);
        glDrawArrays(GL_POINTS, 0, 1);
    }
    glDisable(GL_PROGRAM_POINT_SIZE);
}

void Outputs::draw(Screen& screen, int w, int h, const Sources& sources, int editSlice,
                   const std::set<int>& selectedPoints, bool showGrid, std::array<GLname, 4>& objects) {
    if (!ready) {
        buildOutputPrograms(*this);
        ready = true;
    }
    makeContextObjects(*this, objects);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(sliceProgram.id);
    glUniform1i(sliceProgram.u("uTex"), 0);

    const bool testMode = screen.test && sources.testPattern != 0;
    bool inverted = false;
    for (const Slice& slice : screen.slices) {
        if (!drawable(slice)) continue;
        if (slice.mask && slice.invert) {
            inverted = true;
            continue;
        }
        SliceDraw d{sources.comp, sources.gain, false, slice.inputQuad};
        if (testMode && !slice.mask) {
            d = SliceDraw{sources.testPattern, 1, false, kFullQuad};
        } else if (slice.source >= 0 && slice.source < static_cast<int>(sources.layerTex.size()) &&
                   sources.layerTex[slice.source] != 0) {
            d.texture = sources.layerTex[slice.source];
            d.gain = slice.source < static_cast<int>(sources.layerGain.size()) ? sources.layerGain[slice.source] : 1;
            d.keepAlpha = true;
        }
        drawSlice(*this, slice, w, h, d, objects);
    }
    if (inverted) {
        // Coverage of the union of the inverted masks goes into alpha; then every colour is
        // multiplied by it, so everything outside them turns black.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        for (const Slice& slice : screen.slices)
            if (drawable(slice) && slice.mask && slice.invert) drawSlice(*this, slice, w, h, SliceDraw{}, objects);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glBlendFunc(GL_ZERO, GL_DST_ALPHA);
        edgeBlendPass(*this, {0, 0, 0, 0}, 1);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (screen.labelTexture) {
        const float k = std::min(0.6f * (static_cast<float>(w) / h) / std::max(screen.labelAspect, 0.2f), 0.5f) * 0.5f;
        drawLabel(*this, w, h, screen.labelTexture, 0.2f, 0.5f - k, 0.8f, 0.5f + k, 0.03f, 0.04f, 0.8f, objects);
    }
    if (screen.showNames) {
        for (const Slice& slice : screen.slices) {
            if (!slice.labelTexture || slice.grid.points.size() < 8) continue;
            float c[2];
            gridSample(slice.grid, 0.5f, 0.5f, c);
            const float k = h * (slice.labelAspect * 0.04f) / w * 0.5f;
            drawLabel(*this, w, h, slice.labelTexture, c[0] - k, c[1] - 0.02f, c[0] + k, c[1] + 0.02f, 0.006f, 0.008f,
                      0.75f, objects);
        }
    }
    const auto& edges = screen.blend;
    if (edges[0] + edges[1] + edges[2] + edges[3] > 0.0005f) {
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        edgeBlendPass(*this, edges, screen.blendGamma);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDisable(GL_BLEND);
    if (showGrid && editSlice >= 0 && editSlice < static_cast<int>(screen.slices.size()))
        drawGridOverlay(*this, screen.slices[editSlice].grid, selectedPoints, objects);
    glBindVertexArray(0);
}

void Outputs::renderTo(Screen& screen, Target& target, const Sources& sources, int editSlice,
                       const std::set<int>& selectedPoints, bool showGrid) {
    target.bind();
    draw(screen, target.w, target.h, sources, editSlice, selectedPoints, showGrid, editorObjects);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace zul
