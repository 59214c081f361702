// core/media_file.h: the checks every media reader (videos, pictures, sound, stage photos) makes
// before it reads a byte, and opening such a file so that nothing waits on it. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace zul {

inline constexpr const char* kEmptyFileMessage = "This file is empty";
inline constexpr const char* kLinkLoopMessage = "This link leads round in a circle and never reaches a file";
// The largest picture or video frame decoded at all: 8192 x 8192 pixels, 256 MB as RGBA.
inline constexpr int64_t kMaxMediaPixels = int64_t{8192} * 8192;

// True when `path` names a regular file with something in it, looked at without opening it, so a
// FIFO, a folder or a device is never even opened. Otherwise false with a sentence: a missing file
// "Could not open the file", a symbolic link loop kLinkLoopMessage, anything but a regular file
// "This is not a file", an empty file kEmptyFileMessage.
bool mediaFileUsable(const std::string& path, std::string* err);

// Opens the file for reading without ever waiting (a FIFO swapped in after the check above does
// not block) and checks again on what was opened; a descriptor (close-on-exec), or -1 with the
// sentence of mediaFileUsable.
int openMediaFile(const std::string& path, std::string* err);

// "This picture is too large: 30000 x 30000 pixels (at most 67 megapixels)" for the limit
// kMaxMediaPixels; `what` is "picture" or "video".
std::string tooManyPixelsMessage(const char* what, int64_t width, int64_t height, int64_t limit);

}  // namespace zul
