// ui/icons.cpp: the 27 vector icons (lines and filled shapes, no textures), the icon button, the
// busy spinner and the generator thumbnail tile. Main thread, inside a Dear ImGui frame.
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "root/app.h"
#include "ui/common.h"

namespace zul::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

// Draws in units of R from the centre, y down.
struct Pen {
    ImDrawList* dl;
    ImVec2 c;
    // r is the pixel length of one unit, half the icon size, so coordinates from -1 to 1 span the
    // icon's square; t is the base stroke width in pixels that each stroke's w multiplies.
    float r, t;
    uint32_t col;

    // Maps unit coordinates to screen pixels: with size 20 (r 10), at(0.5, -0.5) is c plus (5,
    // -5), up and to the right because y grows downward.
    ImVec2 at(float x, float y) const { return ImVec2(c.x + x * r, c.y + y * r); }
    void line(float x0, float y0, float x1, float y1, float w = 1) const {
        dl->AddLine(at(x0, y0), at(x1, y1), col, t * w);
    }
    // Rounding is in pixels and goes straight to ImGui; only the corners are scaled by r.
    void rect(float x0, float y0, float x1, float y1, float rounding = 1.5f) const {
        dl->AddRect(at(x0, y0), at(x1, y1), col, rounding, t);
    }
    void fillRect(float x0, float y0, float x1, float y1, float rounding = 0) const {
        dl->AddRectFilled(at(x0, y0), at(x1, y1), col, rounding);
    }
    void tri(float x0, float y0, float x1, float y1, float x2, float y2) const {
        dl->AddTriangleFilled(at(x0, y0), at(x1, y1), at(x2, y2), col);
    }
    // Unlike the position, the radius is in pixels, so callers scale it by p.r or by t; segments 0
    // lets ImGui choose the count.
    void disc(float x, float y, float radius, int segments = 0) const {
        dl->AddCircleFilled(at(x, y), radius, col, segments);
    }
    // Always centred on c, with the radius in units.
    void circle(float radius, int segments) const { dl->AddCircle(c, radius * r, col, segments, t); }
    // Angles are radians from +x toward +y, which is downward on screen, so the angle turns
    // clockwise; the path is stroked open.
    void arc(float x, float y, float radius, float a0, float a1, int segments, float w = 1) const {
        dl->PathArcTo(at(x, y), radius * r, a0, a1, segments);
        dl->PathStroke(col, t * w);
    }
    // The points are joined in the order given; closed also joins the last point back to the
    // first.
    void poly(std::initializer_list<ImVec2> pts, bool closed, float w = 1) const {
        for (const ImVec2& p : pts) dl->PathLineTo(at(p.x, p.y));
        dl->PathStroke(col, t * w, closed ? ImDrawFlags_Closed : 0);
    }
    // A plus sign whose arms reach arm units from (x, y) in each of the four directions.
    void sparkle(float x, float y, float arm) const {
        line(x - arm, y, x + arm, y);
        line(x, y - arm, x, y + arm);
    }
};

}  // namespace

// Values below 1 or at or above kIconCount draw nothing, and so does any value in range that has
// no case.
void drawIcon(ImDrawList* dl, int icon, const ImVec2& c, float size, uint32_t colour) {
    if (icon < 1 || icon >= kIconCount) return;
    // Stroke width is 11% of the size but never below 1.2 px: size 20 gives 2.2 px, while size 8
    // would give 0.88 and is raised to 1.2.
    const float t = std::max(0.11f * size, 1.2f);
    const Pen p{dl, c, size / 2, t, colour};
    switch (icon) {
    case IconFile:
        p.rect(-0.6f, -0.8f, 0.6f, 0.8f);
        p.line(-0.3f, -0.25f, 0.3f, -0.25f);
        p.line(-0.3f, 0.15f, 0.3f, 0.15f);
        break;
    case IconTap:
        p.disc(0, 0, 0.32f * p.r);
        p.circle(0.75f, 24);
        break;
    case IconRefresh:
        // The arc spans 0.4 to 5.4 rad, leaving a gap of about 1.28 rad just above the +x axis;
        // the triangle at the upper right marks the arrow end.
        p.arc(0, 0, 0.7f, 0.4f, 5.4f, 20);
        p.tri(0.45f, -0.95f, 0.95f, -0.35f, 0.25f, -0.25f);
        break;
    case IconSound:
        p.fillRect(-0.85f, -0.3f, -0.45f, 0.3f);
        // Together with the next triangle this fills the cone quad (-0.5,-0.3), (0.05,-0.8),
        // (0.05,0.8), (-0.5,0.3) beside the box; the two arcs of ±0.9 rad open to the right.
        p.tri(-0.5f, -0.3f, 0.05f, -0.8f, 0.05f, 0.8f);
        p.tri(-0.5f, -0.3f, 0.05f, 0.8f, -0.5f, 0.3f);
        p.arc(0.05f, 0, 0.45f, -0.9f, 0.9f, 10);
        p.arc(0.05f, 0, 0.8f, -0.9f, 0.9f, 12);
        break;
    case IconPower:
        // Leaving 0.75 rad on each side of straight up (-π/2) opens a 1.5 rad gap at the top,
        // which the vertical stroke passes through.
        p.arc(0, 0, 0.72f, -kPi / 2 + 0.75f, 3 * kPi / 2 - 0.75f, 22);
        p.line(0, -0.95f, 0, -0.1f);
        break;
    case IconLive:
        p.disc(0, 0, 0.3f * p.r);
        // The pairs are centred on 0 and π, so the waves face right and left, each spanning ±0.8
        // rad.
        for (float a0 : {0.0f, kPi}) {
            p.arc(0, 0, 0.62f, a0 - 0.8f, a0 + 0.8f, 10);
            p.arc(0, 0, 0.95f, a0 - 0.8f, a0 + 0.8f, 12);
        }
        break;
    case IconQuad:
        p.poly({{-0.85f, -0.55f}, {0.7f, -0.8f}, {0.85f, 0.65f}, {-0.7f, 0.8f}}, true);
        // The thinner cross lines join the midpoints of opposite sides, e.g. the top side's
        // midpoint is (-0.075, -0.675).
        p.line(-0.07f, -0.68f, 0.07f, 0.73f, 0.8f);
        p.line(-0.78f, 0.12f, 0.78f, -0.07f, 0.8f);
        break;
    case IconKeys:
        p.rect(-0.85f, -0.65f, 0.85f, 0.65f);
        // Three keys 0.22 wide, with their left edges 0.42 apart, hang from the top edge down to
        // 0.15.
        for (float x : {-0.53f, -0.11f, 0.31f}) p.fillRect(x, -0.65f, x + 0.22f, 0.15f);
        break;
    case IconInfo:
        p.circle(0.85f, 24);
        // The dot radius is in pixels (0.8 t), so it grows with the stroke width.
        p.disc(0, -0.42f, 0.8f * t);
        p.line(0, -0.12f, 0, 0.5f, 1.2f);
        break;
    case IconDisplay:
        p.rect(-0.9f, -0.7f, 0.9f, 0.45f);
        p.line(0, 0.45f, 0, 0.75f);
        p.line(-0.4f, 0.8f, 0.4f, 0.8f);
        break;
    case IconUndo:
        // From 3.4 to 6.6 rad the arc runs over the top of its centre; its left end sits near
        // (-0.48, 0), where the arrowhead is.
        p.arc(0.1f, 0.15f, 0.6f, 3.4f, 6.6f, 16);
        p.tri(-0.95f, 0, -0.25f, -0.05f, -0.62f, 0.55f);
        break;
    case IconRedo:
        // Mirrors the undo icon about the vertical axis: each angle θ becomes π − θ (3.4 gives
        // -0.26, 6.6 gives -3.46), and x positions change sign.
        p.arc(-0.1f, 0.15f, 0.6f, -3.46f, -0.26f, 16);
        p.tri(0.95f, 0, 0.25f, -0.05f, 0.62f, 0.55f);
        break;
    case IconPlus:
        p.line(0, -0.7f, 0, 0.7f, 1.2f);
        p.line(-0.7f, 0, 0.7f, 0, 1.2f);
        break;
    case IconTrash:
        p.rect(-0.5f, -0.45f, 0.5f, 0.85f);
        p.line(-0.75f, -0.5f, 0.75f, -0.5f);
        p.line(-0.22f, -0.8f, 0.22f, -0.8f);
        break;
    case IconCopy:
        p.rect(-0.75f, -0.45f, 0.35f, 0.8f);
        p.rect(-0.3f, -0.85f, 0.75f, 0.35f);
        break;
    case IconUp:
        p.line(-0.6f, 0.3f, 0, -0.35f, 1.2f);
        p.line(0, -0.35f, 0.6f, 0.3f, 1.2f);
        break;
    case IconDown:
        p.line(-0.6f, -0.3f, 0, 0.35f, 1.2f);
        p.line(0, 0.35f, 0.6f, -0.3f, 1.2f);
        break;
    case IconLock:
        p.fillRect(-0.6f, -0.1f, 0.6f, 0.85f, 2);
        // π to 2π is the upper half circle because y points down, so the shackle stands on the
        // body's top edge at y -0.1.
        p.arc(0, -0.1f, 0.4f, kPi, 2 * kPi, 12);
        break;
    case IconPencil:
        p.line(-0.7f, 0.7f, 0.55f, -0.55f, 1.6f);
        p.tri(-0.85f, 0.85f, -0.75f, 0.45f, -0.45f, 0.75f);
        break;
    case IconWand:
        p.line(-0.8f, 0.8f, 0.25f, -0.25f, 1.6f);
        p.sparkle(0.55f, -0.6f, 0.22f);
        p.sparkle(0.75f, 0.05f, 0.14f);
        p.sparkle(-0.05f, -0.8f, 0.14f);
        break;
    case IconGrid:
        p.rect(-0.8f, -0.8f, 0.8f, 0.8f, 1);
        // Lines at ±0.27 split the 1.6-unit square into three cells of about 0.53.
        for (float v : {-0.27f, 0.27f}) {
            p.line(v, -0.8f, v, 0.8f, 0.8f);
            p.line(-0.8f, v, 0.8f, v, 0.8f);
        }
        break;
    case IconEye:
        // The lower-centred arc draws the upper lid and the upper-centred arc the lower lid; their
        // ends come within about 0.12 units of each other near x ±0.88.
        p.arc(0, 0.75f, 1.2f, -2.4f, -0.74f, 14);
        p.arc(0, -0.75f, 1.2f, 0.74f, 2.4f, 14);
        p.disc(0, 0, 0.28f * p.r);
        break;
    case IconPlay:
        p.tri(-0.5f, -0.7f, 0.75f, 0, -0.5f, 0.7f);
        break;
    case IconStop:
        p.fillRect(-0.6f, -0.6f, 0.6f, 0.6f, 2);
        break;
    case IconFolder:
        p.rect(-0.8f, -0.45f, 0.8f, 0.7f);
        p.line(-0.8f, -0.45f, -0.5f, -0.75f);
        p.line(-0.5f, -0.75f, -0.05f, -0.75f);
        p.line(-0.05f, -0.75f, 0.15f, -0.45f);
        break;
    case IconSave:
        p.rect(-0.75f, -0.75f, 0.75f, 0.75f);
        p.fillRect(-0.4f, -0.75f, 0.35f, -0.25f);
        p.rect(-0.4f, 0.15f, 0.4f, 0.75f, 0);
        break;
    case IconPoints: {
        const ImVec2 pts[5] = {{0, -0.85f}, {0.85f, -0.2f}, {0.55f, 0.8f}, {-0.55f, 0.8f}, {-0.85f, -0.2f}};
        p.poly({pts[0], pts[1], pts[2], pts[3], pts[4]}, true, 0.8f);
        // Vertex dots are sized in pixels from t so they stay in proportion to the stroke.
        for (const ImVec2& q : pts) p.disc(q.x, q.y, 1.6f * t);
        break;
    }
    default:
        break;
    }
}

// Width is 2p + f, plus a 6 S gap and the text width when there is a label: with a 16 px font and
// FramePadding.x 8, an unlabelled button is 2 × 5.6 + 15.2 = 26.4 px wide.
bool iconButton(const char* id, int icon, const char* label, bool filled, const Rgba& colour, const char* tooltip) {
    const float f = 0.95f * ImGui::GetFontSize();
    const bool hasLabel = label && *label;
    const float p = hasLabel ? ImGui::GetStyle().FramePadding.x : 0.7f * ImGui::GetStyle().FramePadding.x;
    const float extra = hasLabel ? 6 * S + ImGui::CalcTextSize(label).x : 0;
    const ImVec2 size(2 * p + f + extra, ImGui::GetFrameHeight());
    int pushed = 0;
    // Hover lightens each channel by 0.08, capped at 1; pushed stays 0 when not filled, so the pop
    // below removes nothing.
    if (filled) {
        ImGui::PushStyleColor(ImGuiCol_Button, vec4(colour));
        const Rgba h{std::min(colour.r + 0.08f, 1.0f), std::min(colour.g + 0.08f, 1.0f),
                     std::min(colour.b + 0.08f, 1.0f), colour.a};
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, vec4(h));
        pushed = 2;
    }
    // The "##" prefix makes the button draw no text; the icon and label are painted over its
    // rectangle afterwards.
    const bool clicked = ImGui::Button((std::string("##") + id).c_str(), size);
    ImGui::PopStyleColor(pushed);
    if (gApp) spot(*gApp, id);

    uint32_t ink;
    // A disabled item uses the disabled text colour; a filled button whose weighted luminance
    // times alpha exceeds 0.5 gets near-black ink, e.g. (0.96, 0.67, 0.12, 1) gives 0.70.
    if (ImGui::GetItemFlags() & ImGuiItemFlags_Disabled) {
        ink = ImGui::GetColorU32(ImGuiCol_TextDisabled);
    } else if (filled && (0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b) * colour.a > 0.5f) {
        ink = IM_COL32(12, 14, 20, 255);
    } else {
        ink = ImGui::GetColorU32(ImGuiCol_Text);
    }
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    const float midY = (a.y + b.y) * 0.5f;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The icon is centred p + f/2 from the left edge; the label starts after the same 6 S gap that
    // the width allowed for.
    drawIcon(dl, icon, ImVec2(a.x + p + f / 2, midY), f, ink);
    if (hasLabel) {
        const float th = ImGui::GetFontSize();
        dl->AddText(ImVec2(a.x + p + f + 6 * S, midY - th / 2), ink, label);
    }
    // tip is called after the button, so it applies to the button item.
    tip(tooltip);
    return clicked;
}

// The sweep length 1.4 s + 3.6 swings between 2.2 and 5.0 rad every 2π/2.3 ≈ 2.7 s, while the
// start angle turns 5.5 rad per second.
void spinner(ImDrawList* dl, const ImVec2& c, float radius, float time, uint32_t colour, float thickness) {
    const float s = std::sin(2.3f * static_cast<float>(time));
    // i from 0 to 28 gives 29 points, so the arc is stroked as 28 segments.
    for (int i = 0; i <= 28; ++i) {
        const float a = i * (1.4f * s + 3.6f) / 28 + 5.5f * static_cast<float>(time);
        dl->PathLineTo(ImVec2(c.x + radius * std::cos(a), c.y + radius * std::sin(a)));
    }
    // With no thickness given it is 22% of the radius but at least 2 px: radius 10 gives 2.2.
    dl->PathStroke(colour, thickness > 0 ? thickness : std::max(0.22f * radius, 2.0f));
}

void generatorThumbnail(App& app, ImDrawList* dl, int index, const ImVec2& a, const ImVec2& b, float spinnerRadius) {
    // The dark rounded tile is drawn first so that it shows behind or in place of the thumbnail.
    dl->AddRectFilled(a, b, IM_COL32(22, 26, 34, 255), 6 * S);
    if (const GLname thumb = app.engine.genThumb(index)) {
        // UVs (0,1) to (1,0) flip the texture vertically, so a picture stored bottom row first
        // appears upright.
        dl->AddImageRounded(static_cast<ImTextureID>(thumb), a, b, ImVec2(0, 1), ImVec2(1, 0), IM_COL32_WHITE, 6 * S);
    } else {
        // While genThumb returns 0 the tile shows a spinner animated by uiTime.
        spinner(dl, ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2), spinnerRadius, uiTime(), kMutedU);
    }
}

}  // namespace zul::ui
