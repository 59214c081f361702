// mapping/outputs.h: the output screens, the displays they go to, and the programs and per-context
// objects shared by all output drawing. Main thread only.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/model.h"
#include "engine/gl_objects.h"

namespace zul {

struct Sources;

// One connected display.
struct Monitor {
    std::string name;  // "<name> (<w>x<h>)"
    int x = 0, y = 0;  // position on the desktop
    int w = 1920, h = 1080;  // current video mode
    bool primary = false;
};

// Lists the connected displays; the window library's list by default. Tests replace it to
// simulate several displays (Xvfb has one).
using MonitorLister = std::vector<Monitor> (*)();
extern MonitorLister gMonitorLister;

// A polygon outline's signed distance field over a slice's unit square, in a float texture
// (outline_field.cpp). Shared by every slice with the same outline, size and aspect.
struct OutlineField {
    std::vector<float> key;  // the outline's points, then the aspect and the texture's width and height
    GLname texture = 0;
    int w = 0, h = 0;
    unsigned long long usedAt = 0;  // Outputs::drawCount of its last use
    std::vector<float> cells;       // the distance at the centre of each cell (cellDistances)
};

// The slice program's variants (output_glsl.h): the edge (0..3), then one bit each for the
// outline band, colour correction and an input quad blended per pixel.
constexpr int kSliceProgramVariants = 32;

class Outputs {
public:
    std::vector<Screen> ownScreens;  // the screens of outputs built on their own (tools, tests)
    std::vector<Screen>& screens = ownScreens;  // the screens drawn: the show's (see core/show.h)
    // Each built when a slice first needs it; a bit of sliceProgramsTried is set on the first try.
    std::array<Program, kSliceProgramVariants> slicePrograms;
    unsigned sliceProgramsTried = 0;
    Program fieldProgram, pointProgram, blendProgram;
    bool ready = false;
    std::array<GLname, 4> editorObjects{};  // the editor context's own vertex arrays and buffers
    GLname meshIndices = 0;                 // shared by all contexts
    std::string buildErrors;  // sentences about output programs that failed to build, until shown
    std::vector<float> meshScratch;         // one slice's vertices, reused every draw
    std::vector<OutlineField> outlineFields;  // kept while slices use them, across screens and contexts
    unsigned long long drawCount = 0;         // draws so far: outline fields unused for a while go
    // Tests only: draws every slice as a 33 x 33 mesh with the whole slice program, polygon
    // outlines measured at every pixel: the way the picture was drawn before quads, outline
    // fields and program variants.
    bool referenceDrawing = false;

    Outputs() = default;
    explicit Outputs(std::vector<Screen>& shown) : screens(shown) {}
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    static std::vector<Monitor> monitors();
    // Appends a default screen named "Screen <n>" on the first non-primary display no other
    // screen uses, else -1 (a plain window).
    Screen& addScreen();
    // Output width / height.
    float aspect(const Screen& screen) const;
    // Opens and closes output windows to match the screens.
    void sync(GLFWwindow* editor);
    // Draws every open output window and swaps it; the editor's context is current afterwards.
    void present(GLFWwindow* editor, const Sources& sources, int editScreen, int editSlice,
                 const std::set<int>& selectedPoints);
    // Destroys every output window; `enabled` stays as it is.
    void closeAll();
    // Closes every output window, releases the outgoing screens' photo textures and puts `next`
    // in their place; no screens at all give one default screen (addScreen).
    void replaceScreens(std::vector<Screen> next);
    int openCount() const;
    // The display that holds the centre of the editor window, -1 if none.
    int editorMonitor(GLFWwindow* editor) const;

    // Draws the screen into the current framebuffer of size w x h. `objects` are the drawing
    // context's own mesh and line vertex arrays and buffers, made when 0.
    void draw(Screen& screen, int w, int h, const Sources& sources, int editSlice,
              const std::set<int>& selectedPoints, bool showGrid, std::array<GLname, 4>& objects);
    // The same picture drawn into a target, with the editor's own per-context objects.
    void renderTo(Screen& screen, Target& target, const Sources& sources, int editSlice,
                  const std::set<int>& selectedPoints, bool showGrid);
};

// The key handler of every output window: Escape asks the window to close, and the next sync
// switches its screen off. Called by the window library (and by the self-test, as it would be).
void outputWindowKey(GLFWwindow* window, int key, int scancode, int action, int mods);

// Builds one of the output programs; `what` names its job in the sentence ("slice drawing"). A
// failure is written to standard error with the compiler's log and its sentence is added to
// outputs.buildErrors, which the main loop shows in the status line.
bool buildOutputProgram(Outputs& outputs, Program& program, const char* what, const char* vertex,
                        const char* fragment);

}  // namespace zul
