// core/picture_read.h: decoding picture files (PNG, JPEG, BMP, GIF, TGA, PSD) into RGBA pixels
// within a size limit and a memory budget, whatever the file claims. Any thread; no OpenGL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/media_file.h"

namespace zul {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width x height x 4, rows top to bottom
};

// What decoding one picture may hold in memory at once; a file whose data unpacks to more than
// its header states (a decompression bomb) stops here.
inline constexpr size_t kPictureMemoryBudget = size_t{768} << 20;

// A file this small whose header states at most this many pixels is read in milliseconds,
// whatever its data unpacks to (the data can unpack to about 1000 times its size at most).
inline constexpr int64_t kQuickPictureBytes = 64 << 10;
inline constexpr int64_t kQuickPicturePixels = 1 << 20;
// True when reading `path` is quick as above, or it would be refused at once: a caller may then
// read it without a thread of its own.
bool pictureReadsQuickly(const std::string& path);

// Reads the picture at `path` (checked and opened as media_file.h says). Its header is read
// first: a picture of more than `maxPixels` by its own account is refused before anything is
// decoded. A picture with a side longer than `maxSide` (when > 0) is scaled down to fit, keeping
// its shape. False with a sentence for the user; *out is only changed on success.
bool readPicture(const std::string& path, int maxSide, Picture* out, std::string* err,
                 int64_t maxPixels = kMaxMediaPixels);

}  // namespace zul
