// engine/image_file.cpp: see image_file.h. Main thread, a context current.
#include "engine/image_file.h"

#include "core/picture_read.h"
#include "engine/gl.h"
#include "engine/gl_objects.h"

namespace zul {

GLname loadImage(const std::string& path, int* w, int* h, std::string* err) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    Picture pic;
    if (!readPicture(path, maxSize, &pic, err)) return 0;
    GLname tex = makeTexture(pic.width, pic.height, pic.rgba.data(), true);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (w) *w = pic.width;
    if (h) *h = pic.height;
    return tex;
}

}  // namespace zul
