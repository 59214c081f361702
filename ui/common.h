// ui/common.h: the user-interface foundation every editor window shares: scale, fonts, accent
// colours, the look (normal and Christmas), vector icons and the small widgets. Main thread, inside
// a Dear ImGui frame. Kept free of imgui.h so that including it costs nothing; the widgets take
// ImGui's own types by forward declaration.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImDrawList;
struct ImFont;
struct ImVec2;
struct ImVec4;

namespace zul {
struct App;
struct FxSlot;
struct Param;

// Once at start-up, after the Dear ImGui context exists and before the first frame; `scale` is the
// editor window's horizontal content scale.
void setupUi(App& app, float scale);
// The same with the fonts taken from `fontDir` (ending with "/").
void setupUiFrom(App& app, float scale, const std::string& fontDir);
// After setupUi and the settings, and whenever the Christmas look is switched.
void applyTheme(App& app);

namespace ui {

// Every pixel size of the interface is multiplied by S, the editor window's content scale.
extern float S;

// Accents: gold and teal change with the look; rose and muted never do. The U forms are ImGui's
// packed colours (red in the low byte).
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
extern Rgba kGold, kTeal;
extern const Rgba kRose, kMuted;
extern uint32_t kGoldU, kTealU;
extern const uint32_t kRoseU, kMutedU;
// Divider lines drawn by the widgets.
inline constexpr uint32_t kLineU = 0xFF463730u;  // 48, 55, 70

extern ImFont* fBody;   // 15 px body text
extern ImFont* fBold;   // 15 px bold
extern ImFont* fBrand;  // 17 px heaviest: the product name and large display text

// MIDI-learn prefix of the parameters being drawn ("L/0/C/2/", "comp/", ...); empty when the
// controls cannot be learned. Set and restored by its users within a frame.
extern std::string ctx;

enum Icon {
    IconNone, IconFile, IconTap, IconRefresh, IconSound, IconPower, IconLive, IconQuad, IconKeys,
    IconInfo, IconDisplay, IconUndo, IconRedo, IconPlus, IconTrash, IconCopy, IconUp, IconDown,
    IconLock, IconPencil, IconWand, IconGrid, IconEye, IconPlay, IconStop, IconFolder, IconSave,
    IconPoints
};
inline constexpr int kIconCount = 28;

// Fonts that could not be loaded from assets/fonts/ fall back (body: the built-in font; bold: body;
// brand: bold). True when all three came from their files.
bool fontsFromFiles();

ImVec4 vec4(const Rgba& c, float alpha = -1);  // alpha < 0 keeps the colour's own
// The contrast of two opaque colours as the accessibility guidelines measure it: 1 to 21; text
// wants 4.5 at least.
float contrastRatio(const ImVec4& a, const ImVec4& b);
uint32_t packed(const Rgba& c, float alpha = -1);

// A section heading: small bold muted text with a line to the right edge.
void heading(const char* text);
// A tooltip for the last item after the short hover delay (also over disabled items).
void tip(const char* text);
// A line of explanation, wrapped to the window, in the muted colour.
void note(const char* text);

// A one-line text field editing `text` directly, at most `maxChars` characters (width <= 0 keeps
// the current item width); true when it changed the text this frame.
bool textField(const char* label, std::string& text, int maxChars, float width = 0);

// Width iconButton takes for this label (null or empty: an icon-only button).
float buttonWidth(const char* label);
// Flow layout for toolbars: the next item of width w stays on this line when it fits.
void flow(float w);
// As flow, with a divider line before the next item when it fits.
void flowDivider(float w);
// Screen x of the right edge of the current window's content region.
float contentRight();
// A vertical divider line of height h on the current line.
void divider(float h);

// One vector icon of `size` pixels centred at c; 0 and values past 27 draw nothing.
void drawIcon(ImDrawList* dl, int icon, const ImVec2& c, float size, uint32_t colour);
// A button with an icon and an optional label; true on the frame it is clicked. `id` is also the
// name under which its centre is recorded in the App's spots (for the self-test).
bool iconButton(const char* id, int icon, const char* label = nullptr, bool filled = false,
                const Rgba& colour = Rgba{}, const char* tooltip = nullptr);
// A breathing busy arc; thickness <= 0 picks one from the radius.
void spinner(ImDrawList* dl, const ImVec2& c, float radius, float time, uint32_t colour, float thickness = 0);
// A generator's tile from a to b: its thumbnail, rounded, on the dark tile colour, or a spinner of
// `spinnerRadius` while the thumbnail is not drawn yet.
void generatorThumbnail(App& app, ImDrawList* dl, int index, const ImVec2& a, const ImVec2& b, float spinnerRadius);

// Begins a dockable editor window and records the centre of its tab as "tab:<title>" while it is
// docked among others. End() follows whatever it returns.
bool beginWindow(App& app, const char* title);
// A fixed strip of the main window (toolbar, status bar): no title, never moved, docked or saved;
// square, borderless, with this padding and background. Ended with ImGui::End.
void beginBar(const char* id, float x, float y, float w, float h, float padX, float padY, Rgba background);
// Records the centre of the last drawn item in the App's spots under `name`.
void spot(App& app, const std::string& name);
// Moves the current popup back inside the editor window when it has grown past its edge (a popup
// is placed only when it opens). Called inside the popup, before its end.
void keepPopupOnScreen();
// A combo over fixed choices, as ImGui::Combo, whose box records the spot `spotName` and whose
// open rows record "menu:" + their text. True when a row was picked, the current one too: a value
// that matches no row (shown as some row) takes that row's value when it is picked.
bool choiceCombo(App& app, const char* label, int* current, const char* const items[], int count,
                 const std::string& spotName);

// One labelled slider row for a parameter; true when the slider changed it. Whole numbers are
// rounded after every change. The "~" button opens the animate popup.
bool paramRow(App& app, const char* label, Param& p, float min, float max, bool whole = false,
              const char* learnName = nullptr);
// The animate popup's cycle lengths: the entry shown for `beats` (within 0.01), else "1 bar".
int cycleIndex(float beats);
extern const char* const kCycleNames[8];
extern const float kCycleBeats[8];

// Menus of every effect by group; choosing one appends a new slot.
void effectMenu(App& app, std::vector<FxSlot>& chain);
// The editor of one effect chain (clip, layer or composition effects).
void effectChain(App& app, std::vector<FxSlot>& chain, const char* id);

// What an effect chain's buttons ask for; at most one action is applied per frame.
enum ChainAction { ChainNone, ChainRemove, ChainMoveUp, ChainDuplicate };
// Applies one action to slot i; out-of-range slots and "move up" on the first do nothing.
void applyChainAction(std::vector<FxSlot>& chain, int i, ChainAction action);

// The MIDI-learn overlay of the last drawn item (only while learn is on) and the name of the
// message linked to a target (empty when none).
void midiSpot(App& app, const std::string& target, const std::string& label, float min, float max);
std::string midiFor(const App& app, const std::string& target);

// The UI time in seconds (animations of the interface; not the engine's clock).
double uiTime();

}  // namespace ui
}  // namespace zul
