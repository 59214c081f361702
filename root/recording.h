// root/recording.h: live recording of the composition or of one output screen's picture while
// the show plays. Pictures are read back through the engine's frame capture and handed to the
// encoder (media/video_encoder.h) a frame later; the sound is what the sound output mixes. One
// recording at a time for the whole program; its state lives in recording.cpp. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "media/video_encoder.h"

namespace zul {
struct App;

struct RecordRequest {
    int screen = -1;  // -1: the composition; else the picture output screen `screen` shows
    std::string path;
    VideoFormat format = VideoFormat::Mp4H264;
    int fps = 30;     // 30 or 60
};

struct RecordingStatus {
    bool on = false;
    double seconds = 0;   // recorded so far
    int64_t dropped = 0;  // pictures that could not be taken in time
    std::string path;     // the file being written
};

// The user's Videos folder (XDG_VIDEOS_DIR from the user's folder settings, else ~/Videos).
std::string videosFolder();
// "<Videos>/Mervok 2026-12-15 21-04-05.mp4": a new name for each second, in the format's extension.
std::string defaultRecordingPath(VideoFormat format);

// Starts writing the file; false with a sentence (nothing written) when it cannot. The status
// line says where it goes, and why the format changed when its encoder is missing.
bool startRecording(App& app, const RecordRequest& request, std::string* err);
// Once a frame, after the engine has rendered: hands the pictures read back earlier to the encoder
// and starts reading this frame's, when a picture is due. Never waits for the GPU or the encoder.
// Stops the recording (and says why) when the encoder stopped (a full disk).
void recordStep(App& app);
// Finishes the file (the pictures in flight, the encoder's last pictures, the container's index)
// and says "Recorded 0:12 to NAME". Nothing when not recording.
void stopRecording(App& app);
RecordingStatus recordingStatus();
// The last request started, for the popup to offer again.
const RecordRequest& lastRecordRequest();

}  // namespace zul
