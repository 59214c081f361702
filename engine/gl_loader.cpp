// engine/gl_loader.cpp: fills the OpenGL function pointers through a swappable loader.
#include "engine/gl.h"

#include <GLFW/glfw3.h>

namespace zul {

#define ZUL_GL_DEFINE(name, type) type name = nullptr;
ZUL_GL_FUNCTIONS(ZUL_GL_DEFINE)
#undef ZUL_GL_DEFINE

#define ZUL_GL_COUNT(name, type) +1
static_assert(0 ZUL_GL_FUNCTIONS(ZUL_GL_COUNT) == kGlFunctionCount);
#undef ZUL_GL_COUNT

static void* windowLibraryLoader(const char* name) {
    return reinterpret_cast<void*>(glfwGetProcAddress(name));
}

GlProcLoader gGlLoader = windowLibraryLoader;

bool loadGL(std::string* missing) {
    int found = 0;
#define ZUL_GL_LOAD(name, type)                                       \
    name = reinterpret_cast<type>(gGlLoader(#name));                  \
    if (name) {                                                       \
        ++found;                                                      \
    } else if (missing) {                                             \
        *missing += #name " ";                                        \
    }
    ZUL_GL_FUNCTIONS(ZUL_GL_LOAD)
#undef ZUL_GL_LOAD
    return found == kGlFunctionCount;
}

}  // namespace zul
