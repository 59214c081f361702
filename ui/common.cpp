// ui/common.cpp: the interface's shared state (scale, fonts, accents, learn prefix), start-up of
// Dear ImGui, the two looks, and the small text and layout widgets. Main thread.
#include "ui/common.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "root/app.h"
#include "core/paths.h"

namespace zul {
namespace ui {

// S starts at 1, so widgets drawn before setupUiFrom use unscaled sizes. setupUiFrom replaces it
// with the window's scale, and takes 1 when that scale is zero or negative.
float S = 1.0f;
// These gold and teal values are the normal look. applyTheme writes them again, together with
// their packed forms, so the starting values here must match its non-Christmas branch.
Rgba kGold{245 / 255.0f, 170 / 255.0f, 31 / 255.0f, 1};
Rgba kTeal{28 / 255.0f, 198 / 255.0f, 198 / 255.0f, 1};
const Rgba kRose{0.96f, 0.25f, 0.37f, 1};
const Rgba kMuted{0.55f, 0.60f, 0.68f, 1};
// The packed accents are read directly by draw-list code. They stay in step with kGold and kTeal
// only because applyTheme recomputes them through packed() after each change.
uint32_t kGoldU = IM_COL32(245, 170, 31, 255);
uint32_t kTealU = IM_COL32(28, 198, 198, 255);
const uint32_t kRoseU = IM_COL32(244, 63, 94, 255);
const uint32_t kMutedU = IM_COL32(140, 152, 172, 255);
// All three stay null until setupUiFrom runs. After it, none of them is null, because each falls
// back to another font.
ImFont* fBody = nullptr;
ImFont* fBold = nullptr;
ImFont* fBrand = nullptr;
std::string ctx;

// Set once by setupUiFrom, before the fallbacks fill in the missing fonts.
static bool gFontsFromFiles = false;

bool fontsFromFiles() { return gFontsFromFiles; }

// A negative alpha keeps the colour's own: vec4(kRose) is fully opaque, while vec4(kGold, 0.25f)
// is gold at a quarter opacity.
ImVec4 vec4(const Rgba& c, float alpha) { return ImVec4(c.r, c.g, c.b, alpha < 0 ? c.a : alpha); }

// This goes through ImGui's converter, so the result has the same byte order as IM_COL32 (red in
// the low byte).
uint32_t packed(const Rgba& c, float alpha) { return ImGui::ColorConvertFloat4ToU32(vec4(c, alpha)); }

double uiTime() { return ImGui::GetTime(); }

// Converts 0..255 channels to 0..1; for example, rgb(128, 80, 0) becomes about (0.50, 0.31, 0).
static ImVec4 rgb(int r, int g, int b, float a = 1) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a); }

// A font file beside the program, or null when it is missing or unreadable (checked first: the
// library treats a missing file as a programming error).
static ImFont* loadFont(const std::string& dir, const char* name, float px) {
    // dir is joined to the name with nothing between them, so it must end with "/".
    const std::string path = dir + name;
    if (!fileExists(path)) return nullptr;
    return ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), px);
}

// This starts from the dark preset, so any colour not set here keeps its dark value. The sizes are
// unscaled pixels, which setupUiFrom multiplies by S afterwards. The accent colours (active
// button, headers, check mark, slider grab) are left for applyTheme.
static void setStyle() {
    ImGuiStyle& st = ImGui::GetStyle();
    ImGui::StyleColorsDark(&st);
    st.WindowPadding = ImVec2(12, 10);
    st.WindowRounding = 10;
    st.WindowBorderSize = 1;
    st.WindowTitleAlign = ImVec2(0, 0.5f);
    st.ChildRounding = 8;
    st.PopupRounding = 10;
    st.PopupBorderSize = 1;
    st.FramePadding = ImVec2(9, 5);
    st.FrameRounding = 7;
    st.FrameBorderSize = 0;
    st.ItemSpacing = ImVec2(8, 7);
    st.ItemInnerSpacing = ImVec2(6, 5);
    st.ScrollbarSize = 11;
    st.ScrollbarRounding = 8;
    st.GrabMinSize = 10;
    st.GrabRounding = 7;
    st.TabRounding = 7;
    st.TabBarBorderSize = 0;
    st.SeparatorTextBorderSize = 1;
    st.DockingSeparatorSize = 3;
    st.HoverDelayShort = 0.35f;

    ImVec4* c = st.Colors;
    c[ImGuiCol_Text] = rgb(232, 236, 241);
    c[ImGuiCol_TextDisabled] = rgb(110, 118, 132);
    c[ImGuiCol_WindowBg] = rgb(14, 17, 23);
    c[ImGuiCol_ChildBg] = rgb(14, 17, 23, 0);
    c[ImGuiCol_PopupBg] = rgb(19, 23, 31, 0.985f);
    c[ImGuiCol_Border] = rgb(36, 42, 54);
    c[ImGuiCol_FrameBg] = rgb(27, 32, 42);
    c[ImGuiCol_FrameBgHovered] = rgb(37, 44, 57);
    c[ImGuiCol_FrameBgActive] = rgb(43, 51, 65);
    c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgActive] = c[ImGuiCol_MenuBarBg] = rgb(10, 12, 17);
    c[ImGuiCol_ScrollbarBg] = rgb(0, 0, 0, 0);
    c[ImGuiCol_ScrollbarGrab] = rgb(44, 52, 67);
    c[ImGuiCol_ScrollbarGrabHovered] = rgb(60, 70, 88);
    // applyTheme replaces this colour to suit the look.
    c[ImGuiCol_SliderGrabActive] = rgb(255, 196, 80);
    c[ImGuiCol_Button] = rgb(31, 37, 48);
    c[ImGuiCol_ButtonHovered] = rgb(44, 52, 67);
    c[ImGuiCol_Separator] = rgb(36, 42, 54);
    c[ImGuiCol_ResizeGrip] = rgb(0, 0, 0, 0);
    c[ImGuiCol_TabHovered] = rgb(44, 52, 67);
    c[ImGuiCol_Tab] = rgb(19, 23, 31);
    c[ImGuiCol_TabSelected] = rgb(31, 37, 48);
    c[ImGuiCol_TabDimmed] = rgb(14, 17, 23);
    c[ImGuiCol_TabDimmedSelected] = rgb(25, 30, 39);
    c[ImGuiCol_DockingEmptyBg] = rgb(8, 10, 14);
    c[ImGuiCol_TableRowBgAlt] = rgb(255, 255, 255, 0.03f);
}

// The work rectangle is read from the internal window structure, which is why imgui_internal.h is
// included.
float contentRight() { return ImGui::GetCurrentWindowRead()->WorkRect.Max.x; }

void heading(const char* text) {
    ImGui::Dummy(ImVec2(0, 2 * S));
    // 12 px before the DPI font scale that setupUiFrom sets.
    ImGui::PushFont(fBold, 12);
    ImGui::PushStyleColor(ImGuiCol_Text, vec4(kMuted));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
    // The line starts 8*S right of the heading text and runs at the text's vertical middle.
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    const float right = contentRight();
    const float x0 = b.x + 8 * S;
    // When the text already reaches the content's right edge, no line is drawn.
    if (x0 < right) {
        const float y = (a.y + b.y) * 0.5f;
        ImGui::GetWindowDrawList()->AddLine(ImVec2(x0, y), ImVec2(right, y), kLineU, 1);
    }
}

// A null or empty text shows no tooltip at all.
void tip(const char* text) {
    if (text && *text && ImGui::IsItemHovered(ImGuiHoveredFlags_DelayShort | ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", text);
}

void note(const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, vec4(kMuted));
    ImGui::TextWrapped("%s", text);
    ImGui::PopStyleColor();
}

bool textField(const char* label, std::string& text, int maxChars, float width) {
    // The fixed 512-byte buffer caps every field at 511 characters, whatever maxChars asks for.
    char buf[512];
    // For example, maxChars 40 gives a limit of 40, maxChars 1000 gives 511, and a negative value
    // gives 0.
    const size_t limit = std::min<size_t>(static_cast<size_t>(std::max(maxChars, 0)), sizeof buf - 1);
    // copy returns how many characters it wrote, and the terminator goes right after them. A
    // longer text is shown cut, and the cut form replaces the string only if the user edits it.
    buf[text.copy(buf, limit)] = 0;
    if (width > 0) ImGui::SetNextItemWidth(width);
    // limit + 1 counts the terminator. The string is assigned only on the frames when InputText
    // reports a change.
    if (!ImGui::InputText(label, buf, limit + 1)) return false;
    text = buf;
    return true;
}

float buttonWidth(const char* label) {
    // The icon takes 0.95 of the font size. A label adds a 6*S gap plus the text width. An
    // icon-only button uses 70% of the padding on each side; with font 15 and padding 9 that is
    // 12.6 + 14.25 = 26.85.
    const float f = 0.95f * ImGui::GetFontSize();
    const float p = ImGui::GetStyle().FramePadding.x;
    if (label && *label) return 2 * p + f + 6 * S + ImGui::CalcTextSize(label).x;
    return 2 * 0.7f * p + f;
}


void flow(float w) {
    // Measured from the previous item's right edge. When the next item of width w would pass
    // contentRight, SameLine is skipped and the item wraps to a new line.
    const float end = ImGui::GetItemRectMax().x;
    if (end + ImGui::GetStyle().ItemSpacing.x + w <= contentRight()) ImGui::SameLine();
}

void divider(float h) {
    // A 10*S gap sits on each side. The line covers the middle 60% of h (0.2 to 0.8), and a
    // 1-pixel dummy reserves its place in the layout.
    ImGui::SameLine(0, 10 * S);
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddLine(ImVec2(p.x, p.y + 0.2f * h), ImVec2(p.x, p.y + 0.8f * h), kLineU, 1);
    ImGui::Dummy(ImVec2(1, h));
    ImGui::SameLine(0, 10 * S);
}

void flowDivider(float w) {
    // 21*S matches what divider takes: two gaps of 10*S plus the 1-pixel dummy, which is exactly
    // 21 at S 1. When it doesn't fit, no divider is drawn and the next item wraps.
    if (ImGui::GetItemRectMax().x + 21 * S + w <= contentRight()) divider(ImGui::GetFrameHeight());
}

void spot(App& app, const std::string& name) {
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    // A control scrolled or clipped out of view, or so far that its middle is hidden, cannot be
    // clicked there: it records nothing.
    if (!ImGui::IsItemVisible() || !ImGui::IsRectVisible(c, ImVec2(c.x + 1, c.y + 1))) return;
    app.spots[name] = {c.x, c.y};
    // The whole rectangle and the window around it: a control whose middle shows may still be cut
    // by its window's edge, which the layout checks look for.
    app.spotRects[name] = {a.x, a.y, b.x, b.y};
    // The root window is used, so a control inside a child or docked window is filed under its
    // top-level window.
    const ImGuiWindow* root = ImGui::GetCurrentWindowRead()->RootWindow;
    app.spotWindows[name] = root->Name;
    const ImRect clip = root->InnerClipRect;
    app.windowRects[root->Name] = {clip.Min.x, clip.Min.y, clip.Max.x, clip.Max.y};
}

void keepPopupOnScreen() {
    // Each axis is clamped into the main viewport's work area. The max is applied last, so a popup
    // larger than the area lines up with its top-left corner. Example: with an area 1280 wide, a
    // 300-wide popup at x 1100 moves to min(1100, 980) = 980.
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const ImVec2 fit(std::max(vp->WorkPos.x, std::min(pos.x, vp->WorkPos.x + vp->WorkSize.x - size.x)),
                     std::max(vp->WorkPos.y, std::min(pos.y, vp->WorkPos.y + vp->WorkSize.y - size.y)));
    if (fit.x != pos.x || fit.y != pos.y) ImGui::SetWindowPos(fit);
}

bool choiceCombo(App& app, const char* label, int* current, const char* const items[], int count,
                 const std::string& spotName) {
    // An out-of-range value shows an empty preview.
    const bool valid = *current >= 0 && *current < count;
    const bool open = ImGui::BeginCombo(label, valid ? items[*current] : "");
    // The box's spot is recorded whether or not the combo is open.
    spot(app, spotName);
    if (!open) return false;
    bool picked = false;
    for (int i = 0; i < count; ++i) {
        // Row IDs come from the index, so two rows with the same text don't clash.
        ImGui::PushID(i);
        if (ImGui::Selectable(items[i], i == *current)) {
            *current = i;
            picked = true;
        }
        // When the list opens, keyboard focus starts on the current row.
        if (i == *current) ImGui::SetItemDefaultFocus();
        spot(app, std::string("menu:") + items[i]);
        ImGui::PopID();
    }
    ImGui::EndCombo();
    return picked;
}

bool beginWindow(App& app, const char* title) {
    const bool open = ImGui::Begin(title);
    const ImGuiWindow* w = ImGui::GetCurrentWindowRead();
    // Only a docked window whose tab is currently laid out records a tab spot; an undocked or lone
    // window records none.
    if (w->DockIsActive && w->DC.DockTabItemRect.GetWidth() > 0) {
        const ImVec2 c = w->DC.DockTabItemRect.GetCenter();
        app.spots[std::string("tab:") + title] = {c.x, c.y};
    }
    return open;
}

void beginBar(const char* id, float x, float y, float w, float h, float padX, float padY, Rgba background) {
    // Position, size and viewport are set every frame, so the bar cannot drift or become a
    // platform window of its own.
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::SetNextWindowViewport(ImGui::GetMainViewport()->ID);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(padX, padY));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, vec4(background));
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoDocking);
    // These are popped right after Begin, which has already taken the padding, border, rounding
    // and background for this window. Widgets inside the bar therefore get the normal style.
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

}  // namespace ui

void setupUi(App& app, float scale) { setupUiFrom(app, scale, resourceDir() + "assets/fonts/"); }

void setupUiFrom(App&, float scale, const std::string& fontDir) {
    using namespace ui;
    // A zero or negative scale falls back to 1.
    S = scale > 0 ? scale : 1.0f;
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_DockingEnable;
    // The library keeps the pointer for the whole run. Without a data folder the layout is not
    // kept, rather than written into whatever the current folder is.
    static std::string layoutFile;
    io.IniFilename = dataFile(appDataDir(), "layout.ini", &layoutFile, nullptr) ? layoutFile.c_str() : nullptr;

    // 15, 15 and 17 are unscaled pixel sizes; the FontScaleDpi set below scales them.
    fBody = loadFont(fontDir, "inter_tight_500.ttf", 15);
    fBold = loadFont(fontDir, "inter_tight_700.ttf", 15);
    fBrand = loadFont(fontDir, "inter_tight_800.ttf", 17);
    // This is recorded before the fallbacks below replace the null fonts.
    gFontsFromFiles = fBody && fBold && fBrand;
    // The fallback chain is body to the built-in font, bold to body, brand to bold, so no font
    // pointer is null afterwards.
    if (!fBody) fBody = io.Fonts->AddFontDefault();
    if (!fBold) fBold = fBody;
    if (!fBrand) fBrand = fBold;
    io.FontDefault = fBody;

    // setStyle rebuilds the style from the dark preset, and ScaleAllSizes is applied once to that
    // fresh base, so running setup again doesn't compound the scale. applyTheme must follow to set
    // the accents.
    setStyle();
    ImGuiStyle& st = ImGui::GetStyle();
    st.ScaleAllSizes(S);
    st.FontScaleDpi = S;
}

void applyTheme(App& app) {
    using namespace ui;
    // The Christmas look turns gold into red and teal into green. The rose and muted accents stay
    // the same in both looks.
    if (app.christmas) {
        kGold = Rgba{222 / 255.0f, 52 / 255.0f, 58 / 255.0f, 1};
        kTeal = Rgba{46 / 255.0f, 170 / 255.0f, 90 / 255.0f, 1};
    } else {
        kGold = Rgba{245 / 255.0f, 170 / 255.0f, 31 / 255.0f, 1};
        kTeal = Rgba{28 / 255.0f, 198 / 255.0f, 198 / 255.0f, 1};
    }
    // These packed forms are what the draw-list code reads, so they are refreshed together with
    // the float colours.
    kGoldU = packed(kGold);
    kTealU = packed(kTeal);
    ImVec4* c = ImGui::GetStyle().Colors;
    c[ImGuiCol_ButtonActive] = vec4(kGold, 0.6f);
    c[ImGuiCol_Header] = vec4(kGold, 0.18f);
    c[ImGuiCol_HeaderHovered] = vec4(kGold, 0.28f);
    c[ImGuiCol_HeaderActive] = vec4(kGold, 0.4f);
    c[ImGuiCol_TabSelectedOverline] = vec4(kGold);
    c[ImGuiCol_DockingPreview] = vec4(kGold, 0.5f);
    c[ImGuiCol_SeparatorHovered] = vec4(kTeal);
    c[ImGuiCol_SeparatorActive] = vec4(kGold);
    c[ImGuiCol_DragDropTarget] = vec4(kTeal);
    c[ImGuiCol_NavCursor] = vec4(kTeal);
    c[ImGuiCol_CheckMark] = app.christmas ? vec4(kTeal) : vec4(kGold);
    // A slider's value is written over its grab: the grab is a deep amber that the light text
    // stands out on (4.5:1 at least, held by a test), still plainly a grab against the frame.
    c[ImGuiCol_SliderGrab] = app.christmas ? rgb(170, 40, 46) : rgb(128, 80, 0);
    c[ImGuiCol_SliderGrabActive] = app.christmas ? rgb(186, 46, 52) : rgb(146, 92, 0);
}

static float luminance(const ImVec4& c) {
    // Each sRGB channel is converted to linear light, with the usual 0.04045 threshold between the
    // straight and power segments.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    // Relative luminance uses the 0.2126/0.7152/0.0722 weights; alpha is ignored.
    return 0.2126f * linear(c.x) + 0.7152f * linear(c.y) + 0.0722f * linear(c.z);
}

float ui::contrastRatio(const ImVec4& a, const ImVec4& b) {
    const float la = luminance(a), lb = luminance(b);
    // The lighter luminance goes on top. White on black gives (1 + 0.05) / (0 + 0.05) = 21, and
    // two equal colours give 1.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace zul
