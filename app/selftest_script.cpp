// app/selftest_script.cpp: see selftest_script.h. The steps of a script, the targets they point
// at, and the report. Input reaches the editor only through selftest_input.
// --- Frames  --- Targets  --- Steps  --- Run and report
#include "app/selftest_script.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/main_frame.h"
#include "app/selftest_input.h"
#include "app/soak_record.h"
#include "root/app.h"
#include "root/show_actions.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/png.h"
#include "engine/gl.h"
#include "files/show_file.h"
#include "ui/main_window.h"
#include "mapping/outputs.h"

namespace zul {

using nlohmann::json;

static constexpr double kFrameSeconds = 1.0 / 60;
static constexpr int kSettleFrames = 4;    // before the first step: the windows take their places
static constexpr int kDragSteps = 10;      // frames of movement of a drag without "frames"
static constexpr int kResizeFrames = 30;   // most frames a resized window may take to follow
static constexpr int kAfterResizeFrames = 2;

struct ScriptRun {
    App* app = nullptr;
    std::string dir;
    LoopState loop;
    Target ui;  // every frame of the editor is drawn here; a shot reads it back
    std::vector<std::string> said;
    size_t expectFrom = 0;  // said[expectFrom..] is what the next "expect" looks at
    bool mouseKnown = false;
    float mouseX = 0, mouseY = 0;
    std::string frameError;  // what went wrong during the current step's frames
    std::function<bool(const Target&)> afterFrame;  // given the editor's picture after every frame
    bool stopped = false;                           // afterFrame said no more
    SoakRecord* soak = nullptr;  // a soak run: frames at the wall clock's pace, timed and recorded
    double frameEnd = 0;         // wall-clock seconds at the end of the previous frame
    int loadingFrames = 0;       // frames left that still belong to opening a show
};

// Frames that open a show (it says "Opened ...") and the first two drawn after it are the show
// loading; a soak run holds them to no frame-time limit.
static constexpr int kLoadingFramesAfterOpen = 2;

static void noteFrame(ScriptRun& run, size_t saidBefore) {
    if (!run.soak) return;
    for (size_t i = saidBefore; i < run.said.size(); ++i)
        if (run.said[i].rfind("Opened ", 0) == 0) run.loadingFrames = kLoadingFramesAfterOpen + 1;
    const double now = glfwGetTime();
    run.soak->oscReceived = run.app->osc.received;
    run.soak->artNetReceived = run.app->artNet.received;
    noteSoakFrame(*run.soak, now, now - run.frameEnd, run.loadingFrames > 0);
    run.loadingFrames = std::max(run.loadingFrames - 1, 0);
    soakSample(*run.soak, now, false);
    run.frameEnd = glfwGetTime();
}

// --- Frames

static void runFrames(ScriptRun& run, const InputFrames& frames) {
    for (const std::vector<InputEvent>& events : frames) {
        if (run.stopped) return;
        const size_t saidBefore = run.said.size();
        beginFrame(*run.app, run.loop);
        // The pointer is restated every frame, so nothing else can move it: the back end reads the
        // system cursor only for a focused window, and the hidden window never is one.
        if (run.mouseKnown) feedInput(*run.app, moveFrames(run.mouseX, run.mouseY)[0]);
        feedInput(*run.app, events);
        for (const InputEvent& e : events) {
            if (e.kind != InputEvent::Move) continue;
            run.mouseKnown = true;
            run.mouseX = e.x;
            run.mouseY = e.y;
        }
        // A step sees the controls of the last frame drawn; a control out of view records none.
        run.app->spots.clear();
        endFrame(*run.app, run.loop);
        if (run.afterFrame && !run.afterFrame(run.ui)) run.stopped = true;
        if (takeUnexpectedDialogs() > 0 && run.frameError.empty()) run.frameError = "unexpected dialog";
        noteFrame(run, saidBefore);
    }
}

static void idleFrames(ScriptRun& run, int count) { runFrames(run, InputFrames(std::max(count, 0))); }

// Idle frames at the pace of the wall clock (each frame's time is the time it took, as in a
// user's run) until `done` says so or `seconds` of the wall clock have passed; false then. For
// what happens outside the program at its own pace: a video's sound heard, a server restarted.
template <class Done>
static bool wallClockFrames(ScriptRun& run, double seconds, Done done) {
    const double steady = run.loop.step;
    run.loop.step = 0;
    run.loop.last = glfwGetTime();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool ok = done();
    while (!ok && std::chrono::steady_clock::now() < end && !glfwWindowShouldClose(run.app->window)) {
        idleFrames(run, 1);
        ok = done();
    }
    run.loop.step = steady;
    return ok;
}

// --- Targets

// A target: a spot name, window pixels [x, y], {"spot": name, "dx": .., "dy": ..}, or
// {"canvas": [u, v]}, a point of the edited screen in output coordinates (0..1 across the mapping
// canvas drawn last frame). The one place that turns targets into window pixels.
static bool resolveTarget(const App& app, const json& t, float* x, float* y, std::string* err) {
    auto spotAt = [&](const std::string& name, float dx, float dy) {
        auto it = app.spots.find(name);
        if (it == app.spots.end()) {
            *err = "no spot " + name;
            return false;
        }
        *x = it->second[0] + dx;
        *y = it->second[1] + dy;
        return true;
    };
    if (t.is_string()) return spotAt(t.get<std::string>(), 0, 0);
    if (t.is_array() && t.size() == 2 && t[0].is_number() && t[1].is_number()) {
        *x = t[0].get<float>();
        *y = t[1].get<float>();
        return true;
    }
    if (t.is_object() && t.contains("canvas")) {
        const json& uv = t["canvas"];
        const auto& r = app.canvasRect;
        if (!uv.is_array() || uv.size() != 2 || !uv[0].is_number() || !uv[1].is_number()) {
            *err = "\"canvas\" must be [u, v]";
            return false;
        }
        if (r[2] <= 0 || r[3] <= 0) {
            *err = "no mapping canvas on screen";
            return false;
        }
        *x = r[0] + uv[0].get<float>() * r[2];
        *y = r[1] + uv[1].get<float>() * r[3];
        return true;
    }
    if (t.is_object() && t.contains("spot") && t["spot"].is_string()) {
        const json dx = t.value("dx", json(0)), dy = t.value("dy", json(0));
        if (dx.is_number() && dy.is_number())
            return spotAt(t["spot"].get<std::string>(), dx.get<float>(), dy.get<float>());
    }
    *err = "bad target " + t.dump();
    return false;
}

// --- Steps

// Members are read without exceptions: a member of the wrong type fails the step with a sentence.
static bool textOf(const json& step, const char* key, std::string* out, std::string* err) {
    if (!step.contains(key) || !step[key].is_string()) {
        *err = std::string("\"") + key + "\" must be text";
        return false;
    }
    *out = step[key].get<std::string>();
    return true;
}

static bool optionalText(const json& step, const char* key, std::string* out, std::string* err) {
    return !step.contains(key) || textOf(step, key, out, err);
}

static bool optionalFlag(const json& step, const char* key, bool* out, std::string* err) {
    if (!step.contains(key)) return true;
    if (!step[key].is_boolean()) {
        *err = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    *out = step[key].get<bool>();
    return true;
}

static bool optionalCount(const json& step, const char* key, int* out, std::string* err) {
    if (!step.contains(key)) return true;
    if (!step[key].is_number_unsigned() || step[key].get<uint64_t>() > 1000000) {
        *err = std::string("\"") + key + "\" must be a whole number of at least 0";
        return false;
    }
    *out = step[key].get<int>();
    return true;
}

static bool modsOf(const json& step, int* mods, std::string* err) {
    *mods = 0;
    std::string combo;
    return optionalText(step, "mods", &combo, err) && (combo.empty() || parseKeys(combo, mods, nullptr, err));
}

static bool clickStep(ScriptRun& run, const json& step, std::string* err) {
    float x = 0, y = 0;
    int mods = 0;
    std::string button = "left";
    bool twice = false;
    if (!resolveTarget(*run.app, step["click"], &x, &y, err) || !modsOf(step, &mods, err) ||
        !optionalText(step, "button", &button, err) || !optionalFlag(step, "double", &twice, err))
        return false;
    if (button != "left" && button != "right") {
        *err = "unknown button " + button;
        return false;
    }
    runFrames(run, clickFrames(x, y, button == "right" ? 1 : 0, twice, mods));
    return true;
}

static bool moveStep(ScriptRun& run, const json& step, std::string* err) {
    float x = 0, y = 0;
    if (!resolveTarget(*run.app, step["move"], &x, &y, err)) return false;
    runFrames(run, moveFrames(x, y));
    return true;
}

static bool dragStep(ScriptRun& run, const json& step, std::string* err) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int mods = 0, frames = kDragSteps;
    if (!resolveTarget(*run.app, step["drag"], &x0, &y0, err) ||
        !resolveTarget(*run.app, step.value("to", json()), &x1, &y1, err) || !modsOf(step, &mods, err) ||
        !optionalCount(step, "frames", &frames, err))
        return false;
    runFrames(run, dragFrames(x0, y0, x1, y1, frames, mods));
    return true;
}

// Escape on the first open output window, through that window's own key handler as the window
// library calls it; then the frames in which the editor follows.
static bool outputKey(ScriptRun& run, const std::string& combo, std::string* err) {
    if (combo != "escape") {
        *err = "only \"escape\" is pressed on an output";
        return false;
    }
    for (const Screen& screen : run.app->outputs.screens) {
        if (!screen.window) continue;
        outputWindowKey(screen.window, GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
        outputWindowKey(screen.window, GLFW_KEY_ESCAPE, 0, GLFW_RELEASE, 0);
        idleFrames(run, 2);
        return true;
    }
    *err = "no output window is open";
    return false;
}

// {"key": combo}, pressed in the editor; {"key": "escape", "on": "output"} on an output window.
static bool keyStep(ScriptRun& run, const json& step, std::string* err) {
    std::string combo, on;
    int mods = 0, key = 0;
    if (!textOf(step, "key", &combo, err) || !optionalText(step, "on", &on, err)) return false;
    if (on == "output") return outputKey(run, combo, err);
    if (!on.empty()) {
        *err = "\"on\" must be \"output\"";
        return false;
    }
    if (!parseKeys(combo, &mods, &key, err)) return false;
    runFrames(run, keyFrames(mods, key));
    return true;
}

static bool typeStep(ScriptRun& run, const json& step, std::string* err) {
    std::string text;
    if (!textOf(step, "type", &text, err)) return false;
    runFrames(run, typeFrames(text));
    return true;
}

static bool wheelStep(ScriptRun& run, const json& step, std::string* err) {
    float x = 0, y = 0;
    int mods = 0;
    if (!step["wheel"].is_number()) {
        *err = "\"wheel\" must be a number";
        return false;
    }
    if (!resolveTarget(*run.app, step.value("at", json()), &x, &y, err) || !modsOf(step, &mods, err))
        return false;
    runFrames(run, wheelFrames(x, y, step["wheel"].get<float>(), mods));
    return true;
}

static bool dropStep(ScriptRun& run, const json& step, std::string* err) {
    float x = 0, y = 0;
    std::vector<std::string> paths;
    for (const json& p : step["drop"].is_array() ? step["drop"] : json::array({json()})) {
        if (!p.is_string()) {
            *err = "\"drop\" must be a list of paths";
            return false;
        }
        paths.push_back(p.get<std::string>());
    }
    if (!resolveTarget(*run.app, step.value("at", json()), &x, &y, err)) return false;
    runFrames(run, dropFrames(x, y, paths));
    return true;
}

static bool answerStep(ScriptRun&, const json& step, std::string* err) {
    const json& a = step["answer"];
    if (a.is_null()) {
        queueDialogAnswer(std::nullopt);
    } else if (a.is_string()) {
        queueDialogAnswer(a.get<std::string>());
    } else {
        *err = "\"answer\" must be a path or null";
        return false;
    }
    return true;
}

static bool framesStep(ScriptRun& run, const json& step, std::string* err) {
    int frames = 0;
    if (!optionalCount(step, "frames", &frames, err)) return false;
    idleFrames(run, frames);
    return true;
}

// {"midi": [status, data1, data2]}: a message as if a device had sent it, then one frame to read it.
static bool midiStep(ScriptRun& run, const json& step, std::string* err) {
    const json& m = step["midi"];
    uint8_t bytes[3] = {};
    bool ok = m.is_array() && m.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) {
        ok = m[i].is_number_unsigned() && m[i].get<uint64_t>() <= 255;
        if (ok) bytes[i] = static_cast<uint8_t>(m[i].get<uint64_t>());
    }
    MidiMsg msg;
    if (!ok || !decodeShort(bytes, 3, &msg)) {
        *err = "\"midi\" must be [status, data1, data2] of a channel message";
        return false;
    }
    run.app->midi.post(msg);
    idleFrames(run, 1);
    return true;
}

// {"wait": s}: s seconds of steady frames; {"wait": s, "clock": "wall"}: s seconds of the wall clock,
// as is every wait of a soak run.
static bool waitStep(ScriptRun& run, const json& step, std::string* err) {
    std::string clock;
    if (!step["wait"].is_number() || step["wait"].get<double>() < 0) {
        *err = "\"wait\" must be seconds of at least 0";
        return false;
    }
    if (!optionalText(step, "clock", &clock, err)) return false;
    if (!clock.empty() && clock != "wall") {
        *err = "\"clock\" must be \"wall\"";
        return false;
    }
    if (clock == "wall" || run.soak) {
        wallClockFrames(run, step["wait"].get<double>(), [] { return false; });
        return true;
    }
    idleFrames(run, static_cast<int>(std::lround(step["wait"].get<double>() / kFrameSeconds)));
    return true;
}

// {"until": text, "seconds": s}: frames at the wall clock's pace until the text is said (looked for
// from where the last "expect" left off), for at most s seconds (30 by default).
static bool untilStep(ScriptRun& run, const json& step, std::string* err) {
    std::string text;
    if (!textOf(step, "until", &text, err)) return false;
    const json seconds = step.contains("seconds") ? step["seconds"] : json(30.0);
    if (!seconds.is_number() || seconds.get<double>() < 0) {
        *err = "\"seconds\" must be at least 0";
        return false;
    }
    const bool said = wallClockFrames(run, seconds.get<double>(), [&] {
        const auto from = run.said.begin() + static_cast<long>(std::min(run.expectFrom, run.said.size()));
        const auto found = std::find(from, run.said.end(), text);
        if (found == run.said.end()) return false;
        run.expectFrom = static_cast<size_t>(found - run.said.begin()) + 1;
        return true;
    });
    if (!said) *err = "not said within " + seconds.dump() + " seconds: " + text;
    return said;
}

static bool sizeStep(ScriptRun& run, const json& step, std::string* err) {
    const json& s = step["size"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_number_unsigned() || !s[1].is_number_unsigned() ||
        s[0].get<int>() < 1 || s[1].get<int>() < 1) {
        *err = "\"size\" must be [width, height] in pixels";
        return false;
    }
    const int w = s[0].get<int>(), h = s[1].get<int>();
    glfwSetWindowSize(run.app->window, w, h);
    int haveW = 0, haveH = 0;
    for (int i = 0; i < kResizeFrames && (haveW != w || haveH != h); ++i) {
        idleFrames(run, 1);
        glfwGetFramebufferSize(run.app->window, &haveW, &haveH);
    }
    if (haveW != w || haveH != h) {
        *err = "the window stays " + std::to_string(haveW) + " x " + std::to_string(haveH);
        return false;
    }
    idleFrames(run, kAfterResizeFrames);  // the layout follows the new size
    return true;
}

static bool shotStep(ScriptRun& run, const json& step, std::string* err) {
    std::string name;
    if (!textOf(step, "shot", &name, err)) return false;
    if (run.ui.w <= 0 || run.ui.h <= 0) {
        *err = "no frame was drawn";
        return false;
    }
    const std::vector<uint8_t> pixels = readTarget(run.ui);
    return writePng(run.dir + "/" + name, run.ui.w, run.ui.h, pixels.data(), err);
}

static bool saveStep(ScriptRun& run, const json& step, std::string* err) {
    std::string path;
    return textOf(step, "save", &path, err) && saveShow(run.app->show, path, err);
}

static std::string jsonText(const std::string& text) {
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

static bool expectStep(ScriptRun& run, const json& step, std::string* err) {
    std::string text;
    if (!textOf(step, "expect", &text, err)) return false;
    bool found = false;
    std::string since;
    for (size_t i = run.expectFrom; i < run.said.size(); ++i) {
        found = found || run.said[i] == text;
        since += (since.empty() ? "" : ", ") + jsonText(run.said[i]);
    }
    run.expectFrom = run.said.size();
    if (!found) *err = "not said: " + jsonText(text) + " (said: " + (since.empty() ? "nothing" : since) + ")";
    return found;
}

using StepFn = bool (*)(ScriptRun&, const json&, std::string*);
struct StepKind {
    const char* key;  // the member that names the step
    StepFn run;
};
// Looked up in this order: a drag's own "frames" member must not make it a "frames" step.
static const StepKind kStepKinds[] = {
    {"click", clickStep}, {"move", moveStep},     {"drag", dragStep},     {"key", keyStep},
    {"type", typeStep},   {"wheel", wheelStep},   {"drop", dropStep},     {"answer", answerStep},
    {"midi", midiStep},   {"frames", framesStep}, {"wait", waitStep},   {"size", sizeStep},     {"shot", shotStep},
    {"save", saveStep},   {"expect", expectStep}, {"until", untilStep},
};

static bool runStep(ScriptRun& run, const json& step, std::string* err) {
    if (!step.is_object()) {
        *err = "a step must be an object";
        return false;
    }
    if (glfwWindowShouldClose(run.app->window)) {
        *err = "the editor window was closed";
        return false;
    }
    for (const StepKind& kind : kStepKinds) {
        if (!step.contains(kind.key)) continue;
        run.frameError.clear();
        const bool ok = kind.run(run, step, err);
        if (ok && !run.frameError.empty()) *err = run.frameError;
        return ok && run.frameError.empty();
    }
    *err = "unknown step";
    return false;
}

// --- Run and report

// The steady clock, the editor drawn into the run's target, what is said collected. Every script
// starts from the same new show, whatever the autosave held: cheap to draw on a software driver.
// A script that wants the welcome demo picks it from the Show menu.
static void beginRun(ScriptRun& run, App& app) {
    run.app = &app;
    run.loop.step = kFrameSeconds;
    run.loop.autosave = false;
    run.loop.uiTarget = &run.ui;
    app.sayLog = &run.said;
    newShow(app);
}

bool runScriptSteps(App& app, const std::string& scriptText, const std::function<bool(const Target&)>& afterFrame,
                    std::string* err) {
    const json script = json::parse(scriptText, nullptr, false);
    if (!script.is_array()) {
        *err = "the script is not a JSON list of steps";
        return false;
    }
    ScriptRun run;
    run.afterFrame = afterFrame;
    beginRun(run, app);
    idleFrames(run, kSettleFrames);
    bool passed = true;
    for (const json& step : script) {
        std::string why;
        if (run.stopped) break;
        if (runStep(run, step, &why) || run.stopped) continue;
        *err = "step " + step.dump() + " failed: " + why;
        passed = false;
        break;
    }
    app.sayLog = nullptr;
    run.ui.release();
    return passed;
}

// Plays the script's steps once, or for a soak round after round until its time is up (looked at
// between steps). Every step of the first round is reported, later rounds only their failures.
static bool playSteps(ScriptRun& run, const json& script, double soakSeconds, json* steps) {
    bool passed = true;
    const double start = glfwGetTime();
    for (int round = 1;; ++round) {
        if (run.soak) run.soak->round = round;
        for (const json& step : script) {
            if (run.soak && glfwGetTime() - start >= soakSeconds) return passed;
            if (run.soak) run.soak->step = step.dump();
            std::string err;
            const bool ok = runStep(run, step, &err);
            if (!ok) std::fprintf(stderr, "selftest: step %s failed: %s\n", step.dump().c_str(), err.c_str());
            json entry = {{"step", step}, {"ok", ok}, {"error", err}};
            if (run.soak) entry["round"] = round;
            if (round == 1 || !ok) steps->push_back(entry);
            passed = passed && ok;
            if (run.soak && glfwWindowShouldClose(run.app->window)) return false;
        }
        if (!run.soak || script.empty()) return passed;
    }
}

int runScript(App& app, const std::string& dir, const std::string& scriptPath, const std::string& file,
              double soakSeconds, bool autosave) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "Could not make the folder %s\n", dir.c_str());
        return 1;
    }
    std::string text;
    const json script = readFile(scriptPath, &text) ? json::parse(text, nullptr, false) : json();
    bool passed = script.is_array();
    if (!passed) std::fprintf(stderr, "selftest: %s is not a readable JSON list of steps\n", scriptPath.c_str());

    ScriptRun run;
    run.app = &app;
    run.dir = dir;
    SoakRecord soak;
    if (soakSeconds > 0) {
        // The show plays in real time, as in front of an audience, and autosaves when the run has
        // a data folder of its own to save into.
        run.soak = &soak;
        run.loop.step = 0;
        run.loop.autosave = autosave;
    } else {
        run.loop.step = kFrameSeconds;
        run.loop.autosave = false;
    }
    run.loop.uiTarget = &run.ui;
    app.sayLog = &run.said;
    // Every script starts from the same new show, whatever the autosave held: cheap to draw on a
    // software driver. A script that wants the welcome demo picks it from the Show menu.
    newShow(app);
    if (run.soak) {
        // As the editor does behind its splash: every program built and drawn once, so that the
        // show's first minutes are not spent compiling shaders on the software driver.
        while (app.engine.warmUp(1.0) < 1) {
        }
        std::string err;
        if (passed && !startSoakRecord(soak, dir, glfwGetTime(), &err)) {
            std::fprintf(stderr, "selftest: %s\n", err.c_str());
            passed = false;
        }
        run.frameEnd = run.loop.last = run.loop.lastAutosave = glfwGetTime();
        run.loadingFrames = kLoadingFramesAfterOpen + 1;  // the show is opened before the first frame
    }
    if (!file.empty()) ui::openGivenFile(app, file);
    json steps = json::array();
    if (passed) {
        idleFrames(run, kSettleFrames);
        passed = playSteps(run, script, soakSeconds, &steps);
    }
    endSoakRecord(soak, glfwGetTime());
    app.sayLog = nullptr;
    run.ui.release();

    int w = 0, h = 0;
    glfwGetWindowSize(app.window, &w, &h);
    const json report = {{"ok", passed},      {"steps", steps},        {"messages", run.said},
                         {"spots", app.spots}, {"window", {w, h}}};
    std::string err;
    const std::string reportText = report.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
    if (!replaceFile(dir + "/report.json", reportText, &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    return passed ? 0 : 1;
}

}  // namespace zul
