// media/video_player.h: one open video file. Decoding, playback and sound join here with the
// video work; until then nothing can be opened and clips of kind video draw nothing.
#pragma once

#include <string>

namespace zul {

class VideoPlayer {
public:
    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // False with a sentence for the user when the file cannot be played.
    bool open(const std::string& path, std::string* err);
};

}  // namespace zul
