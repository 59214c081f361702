// root/app.h: the root of everything for the whole run: the show, engine, outputs, devices and the
// editor's state. Its floor (root/) includes the subsystems below; only ui/ and app/ include it.
// Created after the editor's OpenGL context exists, destroyed before its window; reached through
// gApp. Main thread only.
// Floor: root/, above the subsystems; includes them, and only ui/ and app/ include it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "control/artnet.h"
#include "control/link_session.h"
#include "control/midi.h"
#include "control/osc.h"
#include "core/model.h"
#include "core/settings.h"
#include "core/show.h"
#include "engine/engine.h"
#include "mapping/edge_detect.h"
#include "mapping/history.h"
#include "mapping/outputs.h"
#include "media/camera.h"

namespace zul {

struct App {
    bool easy = true;        // Easy mode (true) or Pro mode
    bool christmas = false;  // the Christmas look
    std::array<float, 4> workArea{};  // x, y, width, height under the toolbar
    Show show;        // first: the engine plays its composition, the outputs draw its screens
    Engine engine{show.comp};
    Outputs outputs{show.screens};
    ArtNet artNet;
    Osc osc;
    LinkSession link;
    Midi midi;
    GLFWwindow* window = nullptr;  // the editor window

    // Editor state.
    int selLayer = 0, selClip = 0;  // selected deck slot; out of range = nothing selected
    int inspectorTab = 0;           // 0 clip, 1 layer, 2 composition
    int editScreen = 0;
    int editSlice = 0;
    std::set<int> selectedPoints;   // point keys of the selected slice's grid
    float softBend = 0;             // 0..1
    std::string showPath;           // empty until opened or saved under a name
    bool showChanged = false;       // changed since opened or saved, by an edit that says so (relinked media)
    std::string message;
    double messageTime = -10;       // engine time at which `message` was set
    std::vector<std::string>* sayLog = nullptr;  // when set (the self-test), every said text is appended
    std::vector<std::string> droppedFiles;
    std::vector<std::string> audioDevices;
    Target previewTarget;
    GLname markTexture = 0;
    float uiScale = 1;
    bool drawing = false, drawMask = false, pointsMode = false;
    bool snapToEdges = true;
    bool inputStage = false;
    bool snap = true;
    std::vector<float> drawnPoints;  // x, y pairs in output coordinates
    int currentOutlinePoint = -1;
    std::set<int> selectedOutlinePoints;
    bool focusMapping = false, focusDeck = false;  // one-shot; the window that obeys clears it
    std::array<float, 4> canvasRect{};
    std::map<std::string, std::array<float, 2>> spots;  // centres of named controls
    // The rectangles (x0, y0, x1, y1) of the named controls and of the windows they are drawn in,
    // for the self-test's layout checks; filled every frame like spots.
    std::map<std::string, std::array<float, 4>> spotRects, windowRects;
    std::map<std::string, std::string> spotWindows;  // the window each named control is drawn in
    bool tracing = false, traceMask = false;
    std::vector<float> traceMarks, tracedOutline;
    float traceSensitivity = 0.6f;
    int traceMaxPoints = 24;
    bool traceDirty = false;
    bool showEdges = true;
    EdgeImage edgeImage;
    GLname edgeOverlayTexture = 0;
    float edgeOverlaySensitivity = -1;
    Camera camera;
    std::vector<std::string> cameraNames;
    int cameraIndex = 0;
    GLname cameraTexture = 0;
    int cameraWidth = 0, cameraHeight = 0;
    uint64_t cameraSerial = 0;
    std::vector<uint8_t> cameraFrame;  // RGBA, rows top to bottom
    uint8_t artNetColumn = 0;
    bool oscAllInterfaces = false;  // listen beyond 127.0.0.1; the user's setting, never the show's
    double oscSentAt = -10;         // engine time the last state was due: the feedback's schedule
    // On a software renderer: generators at full size anyway, and Automatic never lowers them;
    // the user's setting.
    bool fullQuality = false;
    bool showPerformance = false;  // the Performance window is open
    // The first-run card over the Easy stage was put away; the user's setting. Runs that do not
    // read the settings never show it.
    bool firstStepsSeen = true;
    bool linkOn = false;            // tempo shared over the network; the user's setting
    // The tempo last taken from or given to the session; not a number right after a show is put in
    // place, so that the session's tempo is kept rather than the show's proposed.
    float linkBpm = 0;
    double artNetSentAt = 0;
    MappingHistory history;
    double identifyUntil = -10;
    std::vector<std::string> midiPorts;
    bool midiLearn = false;
    std::string learnTarget, learnLabel;
    float learnMin = 0, learnMax = 1;
    std::map<std::string, float> midiValues;
    double midiLastTime = -10;
    std::string midiLast;
    double midiScanTime = -100;     // engine time of the last device scan
    std::map<int, bool> midiCcHigh;  // controller (channel * 128 + number): last value above 63
    std::set<std::string> midiLost;   // wanted devices unplugged during the run, until they return
    double readyTime = -1;
    std::string autosavedAt;  // "HH:MM" of the last successful autosave

    App() = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Shows a message in the status line for 3.5 seconds.
    void say(const std::string& text);
    Layer* selectedLayer();
    Clip* selectedClip();
};

extern App* gApp;

// The user's preferences the App runs with, to be saved (core/settings.h), and the same applied.
Settings settingsOf(const App& app);
void applySettings(App& app, const Settings& settings);

// Removes a layer from the deck and keeps the slices pointing at the same layers: slices showing a
// later layer follow it as it moves up, slices that showed the removed one show the composition.
void removeLayer(App& app, int index);

}  // namespace zul
