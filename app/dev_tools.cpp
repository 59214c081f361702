// app/dev_tools.cpp: see dev_tools.h. Main thread, editor context current.
#include "app/dev_tools.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/dev_convert.h"
#include "app/dev_demo_video.h"
#include "app/dev_profile.h"
#include "app/dev_shots.h"
#include "app/frame_work.h"
#include "app/selftest_script.h"
#include "control/artnet.h"
#include "root/app.h"
#include "root/artnet_console.h"
#include "root/show_actions.h"
#include "core/paths.h"
#include "core/png.h"
#include "engine/gl.h"
#include "files/mapper_import.h"
#include "files/show_file.h"
#include "ui/common.h"
#include "ui/main_window.h"
#include "ui/splash.h"

namespace zul {

// Prints the message as one line on standard error and returns exit status 1.
static int failWith(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
}

// Draws one user-interface frame (`draw` fills it) into an off-screen target of the editor
// window's size and saves it; the hidden window's own framebuffer cannot be read reliably.
template <class DrawFn>
static bool saveUiFrame(App& app, const std::string& path, DrawFn draw, std::string* err) {
    // Both backends and ImGui start a new frame. `draw` builds the windows, and Render then closes
    // the frame.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    draw();
    ImGui::Render();
    int w = 0, h = 0;
    // The size comes from the framebuffer in pixels, not the window size, so the picture matches
    // what would be drawn on a high-density display.
    glfwGetFramebufferSize(app.window, &w, &h);
    Target target;
    target.ensure(w, h);
    target.bind();
    // This dark colour shows wherever the interface leaves the picture uncovered.
    glClearColor(0.03f, 0.035f, 0.05f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The target is released right after the read-back, so each picture gets a fresh target.
    std::vector<uint8_t> pixels = readTarget(target);
    target.release();
    return writePng(path, w, h, pixels.data(), err);
}

// One frame of the main loop's picture steps, without windows.
static void stepFrame(App& app, double dt) {
    // Same order as the main loop: engine update, then frame work, then render, then Art-Net
    // output.
    app.engine.update(dt);
    frameWork(app, dt);
    app.engine.render();
    artNetStep(app);
}

// Draws a colour through the shared quad into a small target and reads it back.
static bool quadCheck(std::string* detail) {
    Program p;
    std::string log;
    // Accepting either 127 or 128 allows for either rounding of 0.5 × 255 = 127.5.
    const char* fs = "#version 330 core\nout vec4 c;\nuniform vec4 uColor;\nvoid main() { c = uColor; }\n";
    if (!buildProgram(p, kQuadVertexShader, fs, &log)) {
        *detail = "the check program did not build: " + log;
        return false;
    }
    Target t;
    t.ensure(4, 4);
    t.bind();
    glUseProgram(p.id);
    glUniform4f(p.u("uColor"), 1.0f, 0.5f, 0.0f, 1.0f);
    drawQuad();
    std::vector<uint8_t> px = readTarget(t);
    t.release();
    p.release();
    // Only the first of the 4×4 pixels is checked, because the full-target quad gives every pixel
    // the same colour.
    const bool ok = px[0] == 255 && (px[1] == 127 || px[1] == 128) && px[2] == 0 && px[3] == 255;
    if (!ok) *detail = "read back " + std::to_string(px[0]) + "," + std::to_string(px[1]) + "," +
                       std::to_string(px[2]) + "," + std::to_string(px[3]);
    return ok;
}

// Listens to the system sound for a second of frames kept to the wall clock, as the editor does;
// the detail tells the loudest level heard, or why it could not listen.
static bool audioCheck(App& app, std::string* detail) {
    // If the input does not start, `start` fills `detail` with the reason and the check fails.
    if (!app.engine.audio.start(0, detail)) return false;
    float loudest = 0;
    // Sixty sleeps of 1/60 s, each followed by a frame step, make about one second of frames.
    for (int i = 0; i < 60; ++i) {
        std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60));
        stepFrame(app, 1.0 / 60);
        loudest = std::max(loudest, app.engine.level);
    }
    *detail = "loudest level " + std::to_string(loudest);
    return true;
}

// Runs the checks in order and writes DIR/selftest.json even when some fail. Returns 0 only if
// every check passed, and 1 if a check failed or the report could not be written.
static int selfTest(App& app, const std::string& dir, bool audio) {
    if (!makeFolders(dir)) return failWith("Could not make the folder " + dir);
    nlohmann::json checks = nlohmann::json::array();
    bool passed = true;
    // Records every check in the report. Each failure is also printed at once, and one failure
    // makes `passed` false for good.
    auto check = [&](const char* name, bool ok, const std::string& detail) {
        checks.push_back({{"name", name}, {"ok", ok}, {"detail", detail}});
        passed = passed && ok;
        if (!ok) std::fprintf(stderr, "selftest: %s failed: %s\n", name, detail.c_str());
    };
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Version 3.3 becomes 33 and 4.1 becomes 41, so any version from 3.3 up passes.
    check("opengl 3.3", major * 10 + minor >= 33, std::to_string(major) + "." + std::to_string(minor));
    std::string detail;
    check("quad read-back", quadCheck(&detail), detail);
    // The program's own files, found beside it or where it was installed.
    check("assets", app.markTexture != 0 && ui::fontsFromFiles(), resourceDir() + "assets/");
    // Three steps of 1/60 s add 0.05 s to the clock, which the next check expects within ±0.001.
    for (int i = 0; i < 3; ++i) stepFrame(app, 1.0 / 60);
    check("engine clock", app.engine.time > 0.049 && app.engine.time < 0.051, std::to_string(app.engine.time));
    if (audio) {
        detail.clear();
        check("audio input", audioCheck(app, &detail), detail);
    }
    std::string err;
    check("editor picture", saveUiFrame(app, dir + "/editor.png", [&] { drawUi(app); }, &err), err);

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    nlohmann::json report = {{"renderer", renderer ? renderer : ""},
                             {"glVersion", std::to_string(major) + "." + std::to_string(minor)},
                             {"buildFailures", app.engine.buildFailures},
                             {"checks", checks},
                             {"passed", passed}};
    // A write failure here overrides the check results with exit status 1.
    if (!replaceFile(dir + "/selftest.json", report.dump(1) + "\n", &err)) return failWith(err);
    return passed ? 0 : 1;
}

// Saves the splash, then the editor after one frame step, then the generator and effect sheets. It
// stops at the first failure. The build counts go into shots.json only when every picture was
// written.
static int shots(App& app, const std::string& dir) {
    if (!makeFolders(dir)) return failWith("Could not make the folder " + dir);
    std::string err;
    if (!saveUiFrame(app, dir + "/splash.png", [&] { drawSplash(app, 0.45f, "Building the visuals", 1); }, &err))
        return failWith(err);
    // One step fills the engine's state before the editor is drawn.
    stepFrame(app, 1.0 / 60);
    if (!saveUiFrame(app, dir + "/editor.png", [&] { drawUi(app); }, &err)) return failWith(err);
    nlohmann::json report = nlohmann::json::object();
    if (!writeGeneratorShots(app, dir, report, &err) || !writeEffectShots(app, dir, report, &err))
        return failWith(err);
    report["buildFailures"] = app.engine.buildFailures;
    report["buildErrors"] = app.engine.buildErrors;
    if (!replaceFile(dir + "/shots.json", report.dump(1) + "\n", &err)) return failWith(err);
    return 0;
}

static int importMapper(App& app, const CommandLine& cl) {
    std::string err;
    // The show is saved only if the import succeeded. Either failure's message is printed.
    if (!importMapperShow(app, cl.importIn, &err) || !saveShow(app.show, cl.importOut, &err)) return failWith(err);
    return 0;
}

// The first non-empty option in this fixed order wins, and the self-test is the fallback. Example:
// with both an import input and --shots given, only the import runs.
int runTool(App& app, const CommandLine& cl) {
    if (!cl.importIn.empty()) return importMapper(app, cl);
    if (!cl.convertIn.empty()) return convertShowTool(app, cl);
    if (!cl.renderShow.empty()) return renderShowTool(app, cl);
    if (!cl.profileShow.empty()) return profileTool(app, cl);
    if (!cl.demoVideo.empty()) return demoVideoTool(app, cl);
    if (!cl.shots.empty()) return shots(app, cl.shots);
    if (!cl.script.empty()) return runScript(app, cl.selftest, cl.script, cl.file, cl.soakSeconds, !cl.userdata.empty());
    return selfTest(app, cl.selftest, cl.audio);
}

}  // namespace zul
