// core/png.cpp: see png.h. stb_image_write comes compiled in Debian's libstb.
#include "core/png.h"

#include <stb_image_write.h>

namespace zul {

bool writePng(const std::string& path, int w, int h, const uint8_t* rgba, std::string* err) {
    if (w > 0 && h > 0 && stbi_write_png(path.c_str(), w, h, 4, rgba, w * 4)) return true;
    if (err) *err = "Could not write the picture " + path;
    return false;
}

}  // namespace zul
