// media/audio_input_news.h: what the user is told when the audio input goes away (its device
// removed, the sound server ended) and when it runs again; AudioInput::analyse leaves the
// sentence, the main thread takes it once a frame and says it. Main thread.
#pragma once

#include <string>

namespace zul {

inline constexpr const char* kInputLostMessage = "The audio input stopped: reconnecting";
inline constexpr const char* kInputBackMessage = "The audio input is back";

// The sentence left since the last call, or empty text; it is then cleared.
std::string takeAudioInputNews();

}  // namespace zul
