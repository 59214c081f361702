// engine/image_file.h: pictures read from disk into textures.
#pragma once

#include <string>

#include "core/model.h"

namespace zul {

// Reads a picture file (PNG, JPEG, BMP, GIF, TGA, PSD) into a smooth, mipmapped RGBA texture,
// rows top first, within the limits of readPicture (core/picture_read.h). A picture larger than the
// driver's largest texture is scaled down to fit. 0 with a sentence in *err on failure.
GLname loadImage(const std::string& path, int* w, int* h, std::string* err);

}  // namespace zul
