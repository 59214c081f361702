// app/startup.cpp: start-up, the main loop and the ordered shutdown; see startup.h.
// --- Frames  --- Start-up  --- Main loop  --- Shutdown
#include "app/startup.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <stb_image.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app/crash_report.h"
#include "app/dev_tools.h"
#include "app/main_frame.h"
#include "app/software_gl.h"
#include "root/app.h"
#include "root/show_actions.h"
#include "root/recording.h"
#include "core/dialogs.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/window_theme.h"
#include "engine/generators.h"
#include "engine/gl.h"
#include "files/builtin_shows.h"
#include "files/show_file.h"
#include "mapping/outline_field.h"
#include "ui/common.h"
#include "ui/main_window.h"
#include "ui/splash.h"

namespace zul {

static constexpr double kReadySeconds = 0.9;  // least time the splash shows before "Ready" ends
static const char* const kAutosaveName = "autosave.zul.json";

// --- Frames

static void onDrop(GLFWwindow*, int count, const char** paths) {
    if (!gApp) return;
    for (int i = 0; i < count; ++i) gApp->droppedFiles.emplace_back(paths[i]);
}

static void splashFrame(App& app, float progress, const char* label) {
    pollEvents(app.window);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    drawSplash(app, progress, label, 1);
    presentUi(app.window, nullptr);
}

// --- Start-up

static std::string glRenderer() {
    const GLubyte* text = glGetString(GL_RENDERER);
    return text ? reinterpret_cast<const char*>(text) : "";
}

static GLname loadMark() {
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load((resourceDir() + "assets/mark.png").c_str(), &w, &h, &n, 4);
    if (!pixels) return 0;
    GLname tex = makeTexture(w, h, pixels, true);
    stbi_image_free(pixels);
    return tex;
}

std::string localClock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

bool restoreAutosave(App& app, const std::string& dataDir, const std::string& oldDir) {
    if (dataDir.empty()) {
        demoShow(app);
        return false;
    }
    const std::string path = dataFileToRead(dataDir, oldDir, kAutosaveName);
    if (loadShow(app, path, nullptr)) {
        app.showPath.clear();  // the autosave is never the user's own file
        return true;
    }
    if (path == dataDir + kAutosaveName && fileExists(path)) std::rename(path.c_str(), (dataDir + "autosave.unreadable.zul.json").c_str());
    demoShow(app);
    return false;
}

bool writeAutosave(const App& app, const std::string& dataDir, std::string* err) {
    std::string path;
    return dataFile(dataDir, kAutosaveName, &path, err) && saveShow(app.show, path, err);
}

void tellSaveFailure(App& app, const std::string& why) {
    app.say(why);
    std::fprintf(stderr, "%s\n", why.c_str());
}

bool softwareRenderer(const std::string& renderer) {
    std::string lower;
    for (char c : renderer) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

void startQuality(App& app, const std::string& renderer, bool fullQualityRun, bool tell) {
    RenderScale& q = app.engine.quality;
    const bool full = fullQualityRun || app.fullQuality;
    q.adaptive = !full;
    q.forceFull = fullQualityRun;
    q.software = !full && softwareRenderer(renderer);
    resetRenderScale(q, app.engine.comp.width, app.engine.comp.height);
    if (q.software && tell) app.say(kSoftwareDrawingMessage);
}

// Warm-up behind the splash: shader programs and thumbnails in slices of 25 ms.
static void warmUp(App& app, double t0, const std::string& file, bool closedUnexpectedly) {
    Engine& engine = app.engine;
    const int effects = engine.warmTotal() - 2 * kGeneratorCount;
    while (!glfwWindowShouldClose(app.window)) {
        const float f = engine.warmUp(0.025);
        splashFrame(app, 0.9f * f, warmLabel(engine.warmPos, effects));
        if (f >= 1) break;
    }
    splashFrame(app, 0.92f, "Opening your show");
    const bool restored = restoreAutosave(app, appDataDir(), oldDataDir());
    if (closedUnexpectedly) {
        const bool autosaveShown = restored && file.empty();  // a file of the command line replaces it
        app.say(unexpectedCloseMessage(autosaveShown ? fileClock(appDataDir() + kAutosaveName) : std::string(),
                                       logPath()));
    }
    // The file of the command line opens over the last session, which stays when it cannot.
    if (!file.empty()) ui::openGivenFile(app, file);
    for (double elapsed = glfwGetTime() - t0; elapsed < kReadySeconds && !glfwWindowShouldClose(app.window);
         elapsed = glfwGetTime() - t0)
        splashFrame(app, 0.92f + 0.08f * static_cast<float>(elapsed / kReadySeconds), "Ready");
}

// The window layout that an earlier version kept beside the program, read while the data folder
// has none; the library saves it to the data folder from then on.
static void readOldLayout() {
    const char* ini = ImGui::GetIO().IniFilename;
    if (!ini || fileExists(ini)) return;
    const std::string old = dataFileToRead("", oldDataDir(), "layout.ini");
    if (!old.empty()) ImGui::LoadIniSettingsFromDisk(old.c_str());
}

// --- Main loop

static void mainLoop(App& app) {
    LoopState state;
    state.last = state.lastAutosave = glfwGetTime();
    // The first failure to save is told; later ones of the same run would only repeat it.
    state.saveFailureTold = appDataDir().empty();
    if (state.saveFailureTold) tellSaveFailure(app, kNoDataFolderMessage);
    while (!glfwWindowShouldClose(app.window)) {
        beginFrame(app, state);
        endFrame(app, state);
    }
}

// --- Shutdown

// The App's own GL objects; the engine's go with Engine::shutdown.
static void releaseAppGl(App& app) {
    deleteTexture(app.markTexture);
    deleteTexture(app.edgeOverlayTexture);
    deleteTexture(app.cameraTexture);
    app.previewTarget.release();
    releaseOutlineFields(app.outputs);
    for (Screen& s : app.outputs.screens) {
        deleteTexture(s.photoTexture);
        s.photoLoaded.clear();
    }
}

static void shutdown(std::unique_ptr<App>& app, bool interactive) {
    GLFWwindow* window = app->window;
    std::string err;
    if (interactive && !writeAutosave(*app, appDataDir(), &err)) logWarning("The autosave failed: " + err);
    stopRecording(*app);  // the file is finished whatever closes the program
    app->outputs.closeAll();
    app->midi.closeAll();
    app->engine.shutdown();
    releaseAppGl(*app);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    gApp = nullptr;
    app.reset();
    gGlAlive = false;
    forgetQuadContext(window);
    glfwDestroyWindow(window);
    glfwTerminate();
}

// The run ended as it should: the next start has nothing to tell.
static void endLoggedRun(const std::string& dataDir) {
    endRun(dataDir);
    logLine("Closed");
    closeLog();
}

static std::string gWindowSystemError;

static void rememberWindowSystemError(int, const char* description) {
    gWindowSystemError = description ? description : "";
}

// A display that is busy accepting other clients can refuse the first connection; a user starting the
// program at that moment should not be told it has no window system, so a few short retries come first.
static bool startWindowSystem() {
    glfwSetErrorCallback(rememberWindowSystemError);
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (glfwInit()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200 * (attempt + 1)));
    }
    std::fprintf(stderr, "%s\n", gWindowSystemError.c_str());
    return false;
}

int runApp(int argc, char** argv) {
    const CommandLine cl = parseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (!cl.error.empty()) {  // before anything starts: no window, no settings, no autosave
        std::fprintf(stderr, "%s\n\n%s", cl.error.c_str(), usageText().c_str());
        return kUsageExitStatus;
    }
    if (cl.help || cl.version) {
        std::fputs(cl.help ? usageText().c_str() : (versionText() + "\n").c_str(), stdout);
        return 0;
    }
    const bool tool = cl.toolMode();
    std::string dataDir;  // where the log and the run marker live; empty for tool runs
    // No box may appear in tool mode: nobody is there to close it.
    auto fail = [tool, &dataDir](const std::string& text) {
        logLine(text);
        endLoggedRun(dataDir);
        if (tool) {
            std::fprintf(stderr, "%s\n", text.c_str());
        } else {
            errorBox(text);
        }
        return 1;
    };

    if (cl.software) selectSoftwareGL();
    // A script run given a data folder keeps its settings and layout there, as a user's run does.
    const bool userFiles = !tool || (!cl.script.empty() && !cl.userdata.empty());
    if (tool && userFiles) useDataDir(cl.userdata);
    if (tool) answerDialogsFromQueue();
    // Any other self-test's look and mode switches land in its own folder, where its test reads them.
    if (!userFiles) keepSettingsFile(cl.selftest.empty() ? std::string() : cl.selftest + "/settings.json");
    installCloseSignals();
    installCrashReport();
    // Runs on the user's files keep a log there; other tool runs leave the data folder alone.
    dataDir = userFiles ? appDataDir() : std::string();
    if (userFiles && !openLog(dataDir) && !dataDir.empty())
        std::fprintf(stderr, "Could not open the log %s%s\n", dataDir.c_str(), kLogName);
    const bool closedUnexpectedly = beginRun(dataDir);
    logLine("Mervok Visual Engine started");
    if (!startWindowSystem()) return fail(kWindowSystemMessage);

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_MAXIMIZED, tool ? GLFW_FALSE : GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, tool ? GLFW_FALSE : GLFW_TRUE);
    // The window class is the application id, so the desktop finds the menu entry and its icon.
    glfwWindowHintString(GLFW_X11_CLASS_NAME, MERVOK_APP_ID);
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "mervok");
    // The demo video records the editor at 1920 x 1080.
    const bool demo = !cl.demoVideo.empty();
    GLFWwindow* window = glfwCreateWindow(demo ? 1920 : 1600, demo ? 1080 : 900, "Mervok Visual Engine",
                                          nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        if (cl.software || tool) return fail(kOpenGl33Message);
        if (softwareGLInstalled()) {
            endLoggedRun(dataDir);  // before the restarted program begins its own run on the folder
            if (restartWithSoftwareGL()) return 0;
        }
        return fail(kOpenGl33Message);
    }

    glfwMakeContextCurrent(window);
    std::string missing;
    if (!loadGL(&missing)) return fail(std::string(kMissingFunctionsMessage) + ": " + missing);
    gGlAlive = true;
    if (const GLubyte* renderer = glGetString(GL_RENDERER))
        logLine(std::string("OpenGL renderer: ") + reinterpret_cast<const char*>(renderer));
    glfwSwapInterval(1);
    requestDarkTitleBar(window);

    auto app = std::make_unique<App>();
    gApp = app.get();
    app->window = window;

    ImGui::CreateContext();
    float scaleX = 1, scaleY = 1;
    glfwGetWindowContentScale(window, &scaleX, &scaleY);
    app->uiScale = scaleX;
    setupUi(*app, scaleX);
    if (userFiles) {
        applySettings(*app, readSettings());
        readOldLayout();
    }
    // Tool runs neither read nor write the user's window layout: their pictures and spots must
    // not depend on it.
    if (!userFiles) ImGui::GetIO().IniFilename = nullptr;
    applyTheme(*app);
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 330");
    glfwSetDropCallback(window, onDrop);

    app->markTexture = loadMark();
    if (!tool) splashFrame(*app, 0, "Starting");

    std::string shaderLog;
    if (!app->engine.init(&shaderLog)) return fail(kShaderMessage + shaderLog);
    app->outputs.addScreen();

    if (tool) {
        if (closedUnexpectedly) app->say(unexpectedCloseMessage(std::string(), logPath()));
        // A script or a profile takes the decisions of a real start; the other tools draw exact,
        // full-size pictures.
        const bool offline = cl.script.empty() && cl.profileShow.empty();
        startQuality(*app, glRenderer(), cl.fullQuality || offline, false);
        const int status = runTool(*app, cl);
        shutdown(app, false);
        endLoggedRun(dataDir);
        return status;
    }

    // Kept as a full path: the show's file is where later saves go, whatever the current folder.
    std::error_code ec;
    const std::filesystem::path given = cl.file.empty() ? std::filesystem::path() : std::filesystem::absolute(cl.file, ec);
    warmUp(*app, glfwGetTime(), ec ? cl.file : given.string(), closedUnexpectedly);
    app->readyTime = glfwGetTime();
    startQuality(*app, glRenderer(), cl.fullQuality, true);
    mainLoop(*app);
    shutdown(app, true);
    endLoggedRun(dataDir);
    return 0;
}

}  // namespace zul
