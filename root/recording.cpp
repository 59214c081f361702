// root/recording.cpp: see recording.h. The recording's state is this file's: the encoder and its
// thread, the read-back buffers and the target a screen's picture is drawn into. Pictures are
// placed by the wall clock (soundNow), as the sound the output mixes is.
#include "root/recording.h"

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/paths.h"
#include "engine/frame_capture.h"
#include "engine/gl_objects.h"
#include "media/sound_output.h"
#include "root/app.h"

namespace zul {

namespace {

struct Recording {
    bool on = false;
    RecordRequest request;
    VideoEncoder encoder;
    FrameCapture capture;
    Target picture;          // a screen's picture, or the composition at the recorded size
    int w = 0, h = 0;
    double startedAt = 0;    // soundNow() at the start
    int64_t lastSlot = -1;   // the last picture number started
};

Recording& rec() {
    static Recording* r = new Recording;  // never destroyed: the sound thread's tap may point at it
    return *r;
}

RecordRequest gLastRequest;

// On the sound server's thread: the sound as it will be heard, on the recording's clock.
void onSound(void* user, const float* stereo, int frames, double heardAt) {
    Recording& r = *static_cast<Recording*>(user);
    r.encoder.pushSound(stereo, frames, heardAt - r.startedAt);
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir;
    return "/tmp";
}

std::string clockText(double seconds) {
    const long s = std::lround(std::max(seconds, 0.0));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The size of what is recorded: the composition's, or the screen's display (1280 x 720 when it is
// on none), as an offline render of it would be.
void recordedSize(App& app, int screen, int* w, int* h) {
    if (screen < 0) {
        *w = app.engine.comp.width;
        *h = app.engine.comp.height;
        return;
    }
    const Screen& out = app.outputs.screens[screen];
    const std::vector<Monitor> displays = Outputs::monitors();
    const bool onDisplay = out.monitor >= 0 && out.monitor < static_cast<int>(displays.size());
    *w = onDisplay ? displays[out.monitor].w : 1280;
    *h = onDisplay ? displays[out.monitor].h : 720;
}

void takeReadyPictures(Recording& r) {
    int64_t slot = 0;
    while (const uint8_t* px = captureTake(r.capture, &slot)) {
        r.encoder.pushFrame(px, true, slot);
        captureDone(r.capture);
    }
}

}  // namespace

std::string videosFolder() {
    const std::string home = homeFolder();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirs = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::string text;
    if (readFile(dirs, &text)) {
        const size_t at = text.find("\nXDG_VIDEOS_DIR=\"");
        const size_t from = text.rfind("XDG_VIDEOS_DIR=\"", 0) == 0 ? 16 : at == std::string::npos ? at : at + 17;
        const size_t to = from == std::string::npos ? from : text.find('"', from);
        if (to != std::string::npos) {
            std::string dir = text.substr(from, to - from);
            if (dir.rfind("$HOME", 0) == 0) dir = home + dir.substr(5);
            if (!dir.empty() && dir != home && dir != home + "/") return dir;
        }
    }
    return home + "/Videos";
}

std::string defaultRecordingPath(VideoFormat format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "Mervok %Y-%m-%d %H-%M-%S", &local);
    return videosFolder() + "/" + name + formatExtension(format);
}

bool startRecording(App& app, const RecordRequest& request, std::string* err) {
    Recording& r = rec();
    if (r.on) stopRecording(app);
    if (request.screen >= static_cast<int>(app.outputs.screens.size())) {
        *err = "There is no output screen " + std::to_string(request.screen + 1) + " to record";
        return false;
    }
    gLastRequest = request;
    r.request = request;
    recordedSize(app, request.screen, &r.w, &r.h);
    EncoderSettings settings;
    settings.path = request.path;
    settings.format = request.format;
    settings.width = r.w;
    settings.height = r.h;
    settings.fps = request.fps;
    if (!r.encoder.open(settings, err)) return false;
    captureResize(r.capture, r.w, r.h);
    r.lastSlot = -1;
    r.startedAt = soundNow();
    r.on = true;
    soundSetTap(onSound, &r);
    const std::string& note = r.encoder.note();
    app.say((note.empty() ? "" : note + ". ") + "Recording to " + nameOf(r.encoder.settings().path));
    return true;
}

void recordStep(App& app) {
    Recording& r = rec();
    if (!r.on) return;
    if (!r.encoder.running()) {  // the encoder stopped by itself: the disk is full
        const std::string why = r.encoder.failure();
        stopRecording(app);
        if (!why.empty()) app.say(why);
        return;
    }
    takeReadyPictures(r);
    const int64_t slot = static_cast<int64_t>(std::floor((soundNow() - r.startedAt) * r.request.fps));
    if (slot <= r.lastSlot) return;  // the editor runs faster than the recording
    if (slot > r.lastSlot + 1) r.encoder.countDropped(static_cast<int>(slot - r.lastSlot - 1));
    r.lastSlot = slot;

    const Target* source = app.engine.output;
    if (r.request.screen >= 0 && r.request.screen < static_cast<int>(app.outputs.screens.size())) {
        r.picture.ensure(r.w, r.h);
        app.outputs.renderTo(app.outputs.screens[r.request.screen], r.picture, app.engine.sources(), -1, {}, false);
        source = &r.picture;
    } else if (source && (source->w != r.w || source->h != r.h)) {
        r.picture.ensure(r.w, r.h);
        copyTarget(*source, r.picture, true);
        source = &r.picture;
    }
    if (!source || !captureStart(r.capture, *source, slot)) r.encoder.countDropped();
}

void stopRecording(App& app) {
    Recording& r = rec();
    if (!r.on) return;
    soundSetTap(nullptr, nullptr);
    captureDrain(r.capture, [&](const uint8_t* px, int64_t slot) { r.encoder.pushFrame(px, true, slot, true); });
    const RecordingStatus status = recordingStatus();
    std::string err;
    const bool ok = r.encoder.finish(&err);
    releaseCapture(r.capture);
    r.picture.release();
    r.on = false;
    std::string said = "Recorded " + clockText(status.seconds) + " to " + nameOf(status.path);
    if (status.dropped > 0) said += " (" + std::to_string(status.dropped) + " pictures dropped)";
    app.say(ok ? said : err);
}

RecordingStatus recordingStatus() {
    Recording& r = rec();
    RecordingStatus s;
    s.on = r.on;
    if (!r.on) return s;
    s.seconds = (r.lastSlot + 1) / double(r.request.fps);
    s.dropped = r.encoder.framesDropped();
    s.path = r.encoder.settings().path;
    return s;
}

const RecordRequest& lastRecordRequest() { return gLastRequest; }

}  // namespace zul
