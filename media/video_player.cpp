// media/video_player.cpp: see video_player.h.
#include "media/video_player.h"

namespace zul {

bool VideoPlayer::open(const std::string&, std::string* err) {
    if (err) *err = "Video playback is not available in this build";
    return false;
}

}  // namespace zul
