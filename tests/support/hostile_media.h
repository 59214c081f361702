// tests/support/hostile_media.h: media files meant to hurt their reader, written byte by byte by
// the tests: PNGs whose data unpacks to any size (decompression bombs), headers that lie about a
// picture's size, and special files (a FIFO, a folder, a symbolic link loop, a device) under
// media names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zul::test {

// An 8-bit grey PNG of width x height whose pixel data unpacks to `unpacked` zero bytes (black);
// 0 means the right amount, height x (width + 1). Zeros pack about 1000 to 1, so a 30000 x 30000
// picture takes under 6 MB, and a 64 x 64 picture can unpack to a gigabyte.
std::string blackPng(int width, int height, uint64_t unpacked = 0);

// The PNG with the size its header states changed (the data stays as it was).
std::string withPngSize(std::string png, uint32_t width, uint32_t height);

struct SpecialFile {
    std::string what;  // "FIFO", "folder", "symlink loop", "device"
    std::string path;
};
// In `dir` (ending with "/"): a FIFO, a folder, a symbolic link loop and a link to /dev/zero, each
// named "<what>.<extension>".
std::vector<SpecialFile> specialFiles(const std::string& dir, const std::string& extension);

// The peak resident memory of this process since the last resetPeakMemory(), in bytes (-1 when
// the system does not say).
void resetPeakMemory();
int64_t peakMemory();

// The largest resident memory of any child process this process has waited for, in bytes.
int64_t childrenPeakMemory();

}  // namespace zul::test
