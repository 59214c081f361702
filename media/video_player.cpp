// media/video_player.cpp: see video_player.h.
#include "media/video_player.h"

namespace zul {

bool VideoPlayer::open(const std::string&, std::string* err) {
    if (err) *err = "Video playback is not available in this build";
    return false;
}

void VideoPlayer::update(double dt, float speed, double, double, int) {
    if (!ended) playhead += dt * speed;
}

void VideoPlayer::restart(double time) {
    playhead = time;
    ended = stopRequest = false;
}

void VideoPlayer::setSound(float gain) { soundGain = gain; }

uint32_t VideoPlayer::texture() { return 0; }

}  // namespace zul
