// engine/image_file.cpp: see image_file.h. Main thread, a context current.
#include "engine/image_file.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <vector>

#include "core/paths.h"
#include "engine/gl.h"
#include "engine/gl_objects.h"

namespace zul {

GLname loadImage(const std::string& path, int* w, int* h, std::string* err) {
    if (isSpecialFile(path)) {  // a FIFO would keep the reader waiting, a device never ends
        if (err) *err = kNotAFileMessage;
        return 0;
    }
    int iw = 0, ih = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &iw, &ih, &n, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        if (err) *err = reason ? reason : "Could not read the picture";
        return 0;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    std::vector<unsigned char> smaller;
    const unsigned char* data = pixels;
    if (maxSize > 0 && (iw > maxSize || ih > maxSize)) {
        // Kept whole but smaller: a texture the driver refuses would show nothing at all.
        const double f = static_cast<double>(maxSize) / std::max(iw, ih);
        const int sw = std::max(1, static_cast<int>(iw * f)), sh = std::max(1, static_cast<int>(ih * f));
        smaller.resize(static_cast<size_t>(sw) * sh * 4);
        stbir_resize_uint8(pixels, iw, ih, 0, smaller.data(), sw, sh, 0, 4);
        data = smaller.data();
        iw = sw;
        ih = sh;
    }
    GLname tex = makeTexture(iw, ih, data, true);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    stbi_image_free(pixels);
    if (w) *w = iw;
    if (h) *h = ih;
    return tex;
}

}  // namespace zul
