// mapping/output_draw.cpp: drawing one output: every slice warped through its grid, cut to its
// shape and coloured, masks and inverted masks, name labels, the edge-blend ramp and the grid
// overlay of the edited slice. Main thread, with the drawing context current.
// --- Set-up  --- One slice  --- The screen
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/log.h"
#include "engine/engine.h"
#include "engine/gl.h"
#include "mapping/outline_field.h"
#include "mapping/output_glsl.h"
#include "mapping/outputs.h"
#include "mapping/slice_geometry.h"
#include "mapping/slice_inner.h"
#include "mapping/warp_grid.h"

namespace zul {

static constexpr int kMeshSide = 33;  // vertices per side of a curved slice's mesh
static constexpr int kMeshIndices = (kMeshSide - 1) * (kMeshSide - 1) * 6;
static constexpr int kVertexFloats = 5;  // aPos (x, y, perspective weight), aUv

using Quad = std::array<float, 8>;  // TL, TR, BR, BL
static constexpr Quad kFullQuad{0, 0, 1, 0, 1, 1, 0, 1};
static constexpr Quad kTopFirst{0, 1, 1, 1, 1, 0, 0, 0};  // textures stored top row first (labels)

// --- Set-up

bool buildOutputProgram(Outputs& o, Program& program, const char* what, const char* vertex, const char* fragment) {
    std::string log;
    if (buildProgram(program, vertex, fragment, &log)) return true;
    const std::string sentence = std::string("The outputs could not build their ") + what + " program.";
    logWarning(sentence + "\n" + log.substr(0, kBuildLogChars));
    if (!o.buildErrors.empty()) o.buildErrors += ' ';
    o.buildErrors += sentence;
    return false;
}

enum SliceEdge { kEdgeNone, kEdgeAnalytic, kEdgeField, kEdgeMeasured };
static constexpr int kEdgeBits = 3, kLineBit = 4, kColourBit = 8, kBilinearBit = 16;
static_assert(kSliceProgramVariants == 2 * kBilinearBit && kSliceProgramVariants <= 32, "one bit of sliceProgramsTried each");

// The variant of the slice program that draws `variant` (an edge with the bits above), built on
// its first use; 0 when it does not build (said once).
static GLname sliceProgram(Outputs& o, int variant) {
    Program& p = o.slicePrograms[variant];
    if (p.id || (o.sliceProgramsTried >> variant & 1u)) return p.id;
    o.sliceProgramsTried |= 1u << variant;
    const int edge = variant & kEdgeBits;
    const std::string fragment = "#version 330 core\n#define EDGE " + std::to_string(edge) + "\n#define LINE " +
                                 ((variant & kLineBit) ? "1" : "0") + "\n#define COLOUR " +
                                 ((variant & kColourBit) ? "1" : "0") + "\n#define BILINEAR " +
                                 ((variant & kBilinearBit) ? "1" : "0") + "\n" +
                                 (edge >= kEdgeField ? kOutlineDistanceGlsl : "") + kSliceFragmentShader;
    if (!buildOutputProgram(o, p, "slice drawing", kSliceVertexShader, fragment.c_str())) return 0;
    glUseProgram(p.id);
    glUniform1i(p.u("uTex"), 0);
    glUniform1i(p.u("uField"), 1);
    return p.id;
}

static bool buildOutputPrograms(Outputs& o) {
    const std::string field = std::string("#version 330 core\n") + kOutlineDistanceGlsl + kOutlineFieldShader;
    bool ok = buildOutputProgram(o, o.fieldProgram, "outline field", kQuadVertexShader, field.c_str());
    ok = buildOutputProgram(o, o.pointProgram, "grid point", kPointVertexShader, kPointFragmentShader) && ok;
    ok = buildOutputProgram(o, o.blendProgram, "edge-blend", kQuadVertexShader, kEdgeBlendShader) && ok;
    std::vector<uint16_t> indices;
    indices.reserve(kMeshIndices);
    for (int row = 0; row < kMeshSide - 1; ++row)
        for (int col = 0; col < kMeshSide - 1; ++col) {
            const uint16_t L = static_cast<uint16_t>(row * kMeshSide + col);
            for (int k : {0, kMeshSide, 1, 1, kMeshSide, kMeshSide + 1}) indices.push_back(static_cast<uint16_t>(L + k));
        }
    // A quad split at an inner rectangle: outer corners 0..3 and inner ones 4..7 (TL, TR, BR, BL);
    // the inner quad, then the frame's four sides.
    for (int k : {4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7})
        indices.push_back(static_cast<uint16_t>(k));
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
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexFloats * 4, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kVertexFloats * 4, reinterpret_cast<const void*>(12));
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

// What drawing a slice needs of its shape, found before the picture is drawn: outline fields are
// drawn into framebuffers of their own.
struct SliceShape {
    std::vector<float> outline;  // slicePolygon; empty when the shape needs none
    float sw = 8, sh = 8;        // the slice's size on the output in pixels, at least 8 x 8
    FieldUse field;              // the outline's field, unless the program measures it per pixel
    InnerRect inner;             // drawn without the edge (findInner); none: the whole slice with it
};

static SliceShape measureShape(const Slice& slice, int w, int h) {
    SliceShape shape;
    shape.outline = slicePolygon(slice, static_cast<float>(w) / std::max(h, 1));
    if (gridScreenSize(slice.grid, static_cast<float>(w), static_cast<float>(h), &shape.sw, &shape.sh)) {
        shape.sw = std::max(8.0f, shape.sw);
        shape.sh = std::max(8.0f, shape.sh);
    }
    return shape;
}

// The GL state the slices of one draw leave behind, so that a slice sets only what differs; a
// pass that binds another program or texture resets it.
struct DrawState {
    int h = 1;  // output height in pixels
    int program = -1;
    int blend = -1;  // -1 unknown
    GLname texture = 0, field = 0;
};

// The variant a slice needs: the reference drawing takes the whole program for every slice.
static int sliceVariant(const Outputs& o, const Slice& s, bool polygon, float feather, const Quad& in) {
    int edge = kEdgeNone;
    if (polygon) {
        edge = o.referenceDrawing ? kEdgeMeasured : kEdgeField;
    } else if (o.referenceDrawing || s.shapeType != ShapeRect || feather > 0.001f || s.line > 0) {
        edge = kEdgeAnalytic;
    }
    const bool line = o.referenceDrawing || s.line > 0;
    const bool colour = o.referenceDrawing || s.saturation != 1 || s.contrast != 1;
    // A parallelogram's blend is linear in the slice point: read where the vertices say.
    const bool parallelogram = std::abs(in[0] - in[2] + in[4] - in[6]) < 1e-6f && std::abs(in[1] - in[3] + in[5] - in[7]) < 1e-6f;
    const bool bilinear = o.referenceDrawing || !parallelogram;
    return edge | (line ? kLineBit : 0) | (colour ? kColourBit : 0) | (bilinear ? kBilinearBit : 0);
}

// The edge's smoothing width: the antialiasing, 1.5 output pixels measured along the radius of
// circles and rings and down the slice for everything else.
static float antialiasWidth(const Slice& slice, const SliceShape& shape) {
    const bool round = shape.outline.empty() && (slice.shapeType == ShapeCircle || slice.shapeType == ShapeRing);
    return 1.5f / (round ? std::min(shape.sw, shape.sh) : shape.sh);
}

static float lineWidth(const Slice& slice, int h) { return slice.line > 0 ? std::max(slice.line * h, 1.0f) : 0.0f; }

// Finds the part of the slice that its edge leaves whole or empty (shape.inner). `cells`: the
// outline field's cell distances for a polygon.
static void findInner(const Outputs& o, const Slice& slice, SliceShape& shape, int h, const std::vector<float>* cells) {
    const bool polygon = !shape.outline.empty();
    if (o.referenceDrawing || (slice.shapeType == ShapePolygon && !polygon)) return;
    const float feather = slice.feather * 0.5f;
    const int edge = sliceVariant(o, slice, polygon, feather, kFullQuad) & kEdgeBits;
    if (edge == kEdgeNone || (polygon && (!cells || cells->empty()))) return;
    const int kind = polygon ? 3 : slice.shapeType;
    const float aspect = shape.sw / shape.sh;
    EdgeLimits limits;
    // The field is off by at most its texel diagonal; the program's own sums by far less.
    limits.margin = 1e-3f + (polygon ? 1.5f * shape.field.texel : 0.0f);
    const float line = lineWidth(slice, h);
    if (line > 0) {
        if (kind == ShapeRect || polygon) limits.emptyFrom = line / shape.sh;  // inside the band
    } else if (kind != ShapeRect || feather > 0.001f) {
        limits.wholeFrom = std::max(feather, antialiasWidth(slice, shape));
    }
    const std::vector<float> analytic = polygon ? std::vector<float>{} : cellDistances(kind, slice.ring, aspect, {});
    shape.inner = innerRect(polygon ? *cells : analytic, cellReach(kind, aspect), limits);
}

static void setBlend(DrawState& state, bool on) {
    if (state.blend == static_cast<int>(on)) return;
    if (on) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    state.blend = on;
}

static void bindUnit(int unit, GLname& bound, GLname texture) {
    if (bound == texture) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (unit != 0) glActiveTexture(GL_TEXTURE0);
    bound = texture;
}

static void putVertex(float* out, float x, float y, float weight, float u, float v) {
    out[0] = 2 * x - 1;
    out[1] = 1 - 2 * y;
    out[2] = weight;
    out[3] = u;
    out[4] = v;
}

// The slice's warp, uploaded: a perspective quad as one pair of triangles whose corners carry
// their perspective weight (with an inner rectangle: that quad and the frame around it, the
// rectangle's corners put on the quad's perspective), anything else (curved grids, quads that
// are not convex) as a mesh. True for the quad.
static bool uploadSliceGeometry(Outputs& o, const Grid& grid, const InnerRect& inner, const std::array<GLname, 4>& objects) {
    std::vector<float>& v = o.meshScratch;
    glBindVertexArray(objects[0]);
    glBindBuffer(GL_ARRAY_BUFFER, objects[1]);
    float weight[4];
    if (!o.referenceDrawing && gridQuadWeights(grid, weight)) {
        static constexpr int kCorner[4] = {0, 1, 3, 2};  // TL, TR, BR, BL among the grid's TL, TR, BL, BR
        static constexpr float kUv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        v.resize((inner.found() ? 8 : 4) * kVertexFloats);
        for (int k = 0; k < 4; ++k) {
            const float* p = &grid.points[2 * kCorner[k]];
            putVertex(&v[k * kVertexFloats], p[0], p[1], weight[k], kUv[2 * k], kUv[2 * k + 1]);
        }
        if (inner.found()) {
            const float us[2] = {static_cast<float>(inner.i0) / kInnerCells, static_cast<float>(inner.i1) / kInnerCells};
            const float vs[2] = {static_cast<float>(inner.j0) / kInnerCells, static_cast<float>(inner.j1) / kInnerCells};
            for (int k = 0; k < 4; ++k) {
                const float u = us[kUv[2 * k] > 0], vv = vs[kUv[2 * k + 1] > 0];
                float pos[2];
                gridSample(grid, u, vv, pos);
                // The weight is affine in (u, v) over a perspective quad.
                const float w = 1 + (weight[1] - 1) * u + (weight[3] - 1) * vv;
                putVertex(&v[(4 + k) * kVertexFloats], pos[0], pos[1], w, u, vv);
            }
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * 4), v.data(), GL_STREAM_DRAW);
        return true;
    }
    v.resize(kMeshSide * kMeshSide * kVertexFloats);
    float* out = v.data();
    for (int j = 0; j < kMeshSide; ++j) {
        const float vv = static_cast<float>(j) / (kMeshSide - 1);
        for (int i = 0; i < kMeshSide; ++i) {
            const float u = static_cast<float>(i) / (kMeshSide - 1);
            float pos[2];
            gridSample(grid, u, vv, pos);
            putVertex(out, pos[0], pos[1], 1, u, vv);
            out += kVertexFloats;
        }
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * 4), v.data(), GL_STREAM_DRAW);
    return false;
}

enum SlicePart { kWholeSlice, kInnerPart, kFramePart };

// Draws a part of the geometry uploadSliceGeometry left in the buffer.
static void drawSlicePart(bool quad, const InnerRect& r, SlicePart part) {
    const auto at = [](int index) { return reinterpret_cast<const void*>(static_cast<intptr_t>(index) * 2); };
    if (quad) {
        if (part == kWholeSlice) glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        else if (part == kInnerPart) glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, at(kMeshIndices));
        else glDrawElements(GL_TRIANGLES, 24, GL_UNSIGNED_SHORT, at(kMeshIndices + 6));
        return;
    }
    if (part == kWholeSlice) {
        glDrawElements(GL_TRIANGLES, kMeshIndices, GL_UNSIGNED_SHORT, nullptr);
        return;
    }
    // The mesh's cells are the lattice's, row by row, six indices each: the end of one row of the
    // frame and the start of the next are one run.
    constexpr int K = kInnerCells;
    static_assert(K == kMeshSide - 1, "inner rectangles are cut along the mesh");
    const auto run = [&](int from, int to) {  // cells from..to - 1
        if (to > from) glDrawElements(GL_TRIANGLES, (to - from) * 6, GL_UNSIGNED_SHORT, at(from * 6));
    };
    if (part == kInnerPart) {
        for (int j = r.j0; j < r.j1; ++j) run(j * K + r.i0, j * K + r.i1);
        return;
    }
    int from = 0;
    for (int j = r.j0; j < r.j1; ++j) {
        run(from, j * K + r.i0);
        from = j * K + r.i1;
    }
    run(from, K * K);
}

// Puts a slice program in use (built on first use); null when it does not build.
static Program* useSliceProgram(Outputs& o, DrawState& state, int variant) {
    if (state.program != variant) {
        if (!sliceProgram(o, variant)) return nullptr;
        glUseProgram(o.slicePrograms[variant].id);
        state.program = variant;
    }
    return &o.slicePrograms[variant];
}

static void drawSlice(Outputs& o, DrawState& state, const Slice& slice, const SliceShape& shape, const SliceDraw& d,
                      const std::array<GLname, 4>& objects) {
    const bool polygon = !shape.outline.empty();
    if (slice.shapeType == ShapePolygon && !polygon) return;  // fewer than three points cover nothing
    const float opacity = slice.opacity * std::clamp(slice.gate, 0.0f, 1.0f);
    const float feather = slice.feather * 0.5f;
    const Quad& q = d.quad;
    const int variant = sliceVariant(o, slice, polygon, feather, q);
    const int edge = variant & kEdgeBits;
    const InnerRect& inner = shape.inner;
    // The inner part is drawn without the edge, or not at all when the edge leaves it empty.
    const int innerVariant = variant & (kColourBit | kBilinearBit);
    const bool split = edge != kEdgeNone && inner.found();
    // A pixel the slice covers wholly at full opacity replaces what is below: blending would
    // change nothing.
    const bool covers = !slice.mask && !d.keepAlpha && opacity >= 1;
    bindUnit(0, state.texture, d.texture);
    const float in[8] = {q[0], 1 - q[1], q[2], 1 - q[3], q[4], 1 - q[5], q[6], 1 - q[7]};
    const auto setLook = [&](Program& p) {
        glUniform2fv(p.u("uIn"), 4, in);
        glUniform4f(p.u("uLook"), d.gain, opacity, slice.saturation, slice.contrast);
        glUniform3f(p.u("uTint"), slice.tint[0], slice.tint[1], slice.tint[2]);
        glUniform2f(p.u("uKind"), slice.mask ? 1.0f : 0.0f, d.keepAlpha ? 1.0f : 0.0f);
    };
    const bool quad = uploadSliceGeometry(o, slice.grid, split ? inner : InnerRect{}, objects);
    const auto drawInner = [&] {
        if (inner.empty) return;
        Program* p = useSliceProgram(o, state, innerVariant);
        if (!p) return;
        setBlend(state, !covers);
        setLook(*p);
        drawSlicePart(quad, inner, kInnerPart);
    };
    // Whichever part's program is in use goes first.
    const bool innerFirst = split && state.program == innerVariant;
    if (innerFirst) drawInner();
    Program* program = useSliceProgram(o, state, variant);
    if (!program) return;
    Program& p = *program;
    setBlend(state, edge != kEdgeNone || !covers);
    setLook(p);
    if (edge != kEdgeNone) {
        const float aa = antialiasWidth(slice, shape);
        const float line = lineWidth(slice, state.h);
        glUniform4f(p.u("uShape"), polygon ? 3.0f : static_cast<float>(slice.shapeType), slice.ring, aa, feather);
        if (variant & kLineBit) glUniform2f(p.u("uLine"), line, shape.sh);
        if (polygon) {
            setOutlineUniforms(p, shape.outline, shape.sw / shape.sh);
        } else {
            glUniform1f(p.u("uAspectS"), shape.sw / shape.sh);
        }
        if (edge == kEdgeField) {
            bindUnit(1, state.field, shape.field.texture);
            const float* m = shape.field.map;
            glUniform4f(p.u("uFieldMap"), m[0], m[1], m[2], m[3]);
            // Distances (negative inside) whose errors would show: inside up to the feather, the
            // antialiasing or the outline's band, one texel beyond either end.
            const float reach = line > 0 ? line / shape.sh : std::max(feather, aa);
            glUniform2f(p.u("uFieldShows"), -reach - shape.field.texel, shape.field.texel);
        }
    }
    drawSlicePart(quad, inner, split ? kFramePart : kWholeSlice);
    if (split && !innerFirst) drawInner();
}

static bool drawable(const Slice& s) { return s.on && s.grid.points.size() >= 8 && s.gate > 0.001f; }

// A name label with a dark plate behind it, both temporary slices over rectangles of the output.
static void drawLabel(Outputs& o, DrawState& state, int w, GLname texture, float x0, float y0, float x1, float y1,
                      float pad, float padY, float plateOpacity, const std::array<GLname, 4>& objects) {
    Slice plate;
    gridRect(plate.grid, x0 - pad, y0 - padY, x1 + pad, y1 + padY);
    plate.mask = true;
    plate.opacity = plateOpacity;
    drawSlice(o, state, plate, measureShape(plate, w, state.h), SliceDraw{}, objects);
    Slice label;
    gridRect(label.grid, x0, y0, x1, y1);
    drawSlice(o, state, label, measureShape(label, w, state.h), SliceDraw{texture, 1, true, kTopFirst}, objects);
}

// --- The screen

static void edgeBlendPass(Outputs& o, DrawState& state, const std::array<float, 4>& edges, float gamma) {
    Program& p = o.blendProgram;
    glUseProgram(p.id);
    state.program = -1;
    setBlend(state, true);
    glUniform4f(p.u("uEdge"), edges[0], edges[1], edges[2], edges[3]);
    glUniform1f(p.u("uGamma"), gamma);
    drawQuad();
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
    ++drawCount;
    // Outline fields first: a new one is drawn into a framebuffer of its own.
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    std::vector<SliceShape> shapes(screen.slices.size());
    bool drewFields = false;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Slice& slice = screen.slices[i];
        if (!drawable(slice)) continue;
        SliceShape& shape = shapes[i];
        shape = measureShape(slice, w, h);
        const std::vector<float>* cells = nullptr;
        if (!referenceDrawing && !shape.outline.empty())
            shape.field = outlineField(*this, shape.outline, shape.sw, shape.sh, &drewFields, &cells);
        findInner(*this, slice, shape, h, cells);
    }
    forgetUnusedOutlineFields(*this);
    if (drewFields) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLname>(framebuffer));

    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawState state;
    state.h = h;
    state.texture = state.field = ~0u;  // unknown
    glActiveTexture(GL_TEXTURE0);

    const bool testMode = screen.test && sources.testPattern != 0;
    bool inverted = false;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Slice& slice = screen.slices[i];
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
        drawSlice(*this, state, slice, shapes[i], d, objects);
    }
    if (inverted) {
        // Coverage of the union of the inverted masks goes into alpha; then every colour is
        // multiplied by it, so everything outside them turns black.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        for (size_t i = 0; i < shapes.size(); ++i) {
            const Slice& slice = screen.slices[i];
            if (drawable(slice) && slice.mask && slice.invert) drawSlice(*this, state, slice, shapes[i], SliceDraw{}, objects);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glBlendFunc(GL_ZERO, GL_DST_ALPHA);
        edgeBlendPass(*this, state, {0, 0, 0, 0}, 1);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (screen.labelTexture) {
        const float k = std::min(0.6f * (static_cast<float>(w) / h) / std::max(screen.labelAspect, 0.2f), 0.5f) * 0.5f;
        drawLabel(*this, state, w, screen.labelTexture, 0.2f, 0.5f - k, 0.8f, 0.5f + k, 0.03f, 0.04f, 0.8f, objects);
    }
    if (screen.showNames) {
        for (const Slice& slice : screen.slices) {
            if (!slice.labelTexture || slice.grid.points.size() < 8) continue;
            float c[2];
            gridSample(slice.grid, 0.5f, 0.5f, c);
            const float k = h * (slice.labelAspect * 0.04f) / w * 0.5f;
            drawLabel(*this, state, w, slice.labelTexture, c[0] - k, c[1] - 0.02f, c[0] + k, c[1] + 0.02f, 0.006f,
                      0.008f, 0.75f, objects);
        }
    }
    const auto& edges = screen.blend;
    if (edges[0] + edges[1] + edges[2] + edges[3] > 0.0005f) {
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        edgeBlendPass(*this, state, edges, screen.blendGamma);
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
