// core/png.h: writing RGBA pictures as PNG files.
#pragma once

#include <cstdint>
#include <string>

namespace zul {

// rgba: w * h pixels, rows top to bottom. False with a sentence on failure.
bool writePng(const std::string& path, int w, int h, const uint8_t* rgba, std::string* err);

}  // namespace zul
