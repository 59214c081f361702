// engine/gl_loader.cpp: fills the OpenGL function pointers through a swappable loader.
#include "engine/gl.h"

#include <GLFW/glfw3.h>

#include "engine/gl_count.h"

namespace zul {

// Each name in ZUL_GL_FUNCTIONS becomes a global function pointer that stays null until loadGL
// fills it.
#define ZUL_GL_DEFINE(name, type) type name = nullptr;
// The static_assert below expands every entry to "+1" after a 0, so a list of three entries reads
// 0 +1 +1 +1 == 3 and must equal kGlFunctionCount.
ZUL_GL_FUNCTIONS(ZUL_GL_DEFINE)
#undef ZUL_GL_DEFINE

#define ZUL_GL_COUNT(name, type) +1
static_assert(0 ZUL_GL_FUNCTIONS(ZUL_GL_COUNT) == kGlFunctionCount);
#undef ZUL_GL_COUNT

// Returns null for a name the driver lacks, which loadGL then lists as missing.
static void* windowLibraryLoader(const char* name) {
    return reinterpret_cast<void*>(glfwGetProcAddress(name));
}

// loadGL reads this pointer on each call, so a replacement loader takes effect only if it is set
// before loadGL.
GlProcLoader gGlLoader = windowLibraryLoader;

// --- Counting: the driver's entry points that make and delete objects, each called through a
// stand-in that counts. Deleting name 0 deletes nothing and is not counted.

namespace {

// liveGlObjects hands out a copy of these counters; only the counting wrappers below change them.
GlObjectCounts gCounts;  // main thread (every OpenGL call is made there)

// These are the driver's real entry points, saved before the globals are redirected, so each
// counting wrapper can still forward to the driver.
struct DriverEntries {
    PFNGLGENTEXTURESPROC genTextures = nullptr;
    PFNGLDELETETEXTURESPROC deleteTextures = nullptr;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLGENBUFFERSPROC genBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;
    PFNGLGENVERTEXARRAYSPROC genVertexArrays = nullptr;
    PFNGLDELETEVERTEXARRAYSPROC deleteVertexArrays = nullptr;
    PFNGLCREATEPROGRAMPROC createProgram = nullptr;
    PFNGLDELETEPROGRAMPROC deleteProgram = nullptr;
} gDriver;

// This counts the nonzero names. For n = 3 and names {5, 0, 7} it returns 2, so a name of 0 never
// moves a count.
long madeNames(GLsizei n, const GLuint* names) {
    long made = 0;
    for (GLsizei i = 0; i < n; ++i) made += names[i] != 0;
    return made;
}

// There is one instantiation per object kind: Field picks the counter and Gen the saved driver
// entry.
template <long GlObjectCounts::*Field, auto DriverEntries::*Gen>
void APIENTRY countedGen(GLsizei n, GLuint* names) {
    (gDriver.*Gen)(n, names);
    // This is counted after the driver call, because the names are only written once the driver
    // returns.
    gCounts.*Field += madeNames(n, names);
}

template <long GlObjectCounts::*Field, auto DriverEntries::*Delete>
void APIENTRY countedDelete(GLsizei n, const GLuint* names) {
    // This subtracts every nonzero name passed, before forwarding the same array to the driver.
    gCounts.*Field -= madeNames(n, names);
    (gDriver.*Delete)(n, names);
}

GLuint APIENTRY countedCreateProgram() {
    // The driver returns 0 when it makes no program, and that case adds nothing.
    const GLuint id = gDriver.createProgram();
    gCounts.programs += id != 0;
    return id;
}

void APIENTRY countedDeleteProgram(GLuint id) {
    gCounts.programs -= id != 0;
    gDriver.deleteProgram(id);
}

// Puts a counting stand-in in front of a loaded entry point; a missing one stays missing.
template <class Fn>
void countThrough(Fn& entry, Fn& driver, Fn standIn) {
    // The driver pointer is saved even when it is null. The wrapper is installed only over a
    // loaded entry, so a missing function stays null for callers to test.
    driver = entry;
    if (entry) entry = standIn;
}

// This must run after the pointers are loaded. Because loadGL reloads every pointer from gGlLoader
// first, repeated loads save real driver entries rather than earlier wrappers.
void countObjects() {
    using C = GlObjectCounts;
    using D = DriverEntries;
    countThrough(glGenTextures, gDriver.genTextures, &countedGen<&C::textures, &D::genTextures>);
    countThrough(glDeleteTextures, gDriver.deleteTextures, &countedDelete<&C::textures, &D::deleteTextures>);
    countThrough(glGenFramebuffers, gDriver.genFramebuffers, &countedGen<&C::framebuffers, &D::genFramebuffers>);
    countThrough(glDeleteFramebuffers, gDriver.deleteFramebuffers,
                 &countedDelete<&C::framebuffers, &D::deleteFramebuffers>);
    countThrough(glGenBuffers, gDriver.genBuffers, &countedGen<&C::buffers, &D::genBuffers>);
    countThrough(glDeleteBuffers, gDriver.deleteBuffers, &countedDelete<&C::buffers, &D::deleteBuffers>);
    countThrough(glGenVertexArrays, gDriver.genVertexArrays, &countedGen<&C::vertexArrays, &D::genVertexArrays>);
    countThrough(glDeleteVertexArrays, gDriver.deleteVertexArrays,
                 &countedDelete<&C::vertexArrays, &D::deleteVertexArrays>);
    countThrough(glCreateProgram, gDriver.createProgram, &countedCreateProgram);
    countThrough(glDeleteProgram, gDriver.deleteProgram, &countedDeleteProgram);
}

}  // namespace

GlObjectCounts liveGlObjects() { return gCounts; }

// Missing names are appended with a trailing space, for example "glFoo glBar ". Counting is
// installed even when some names are missing.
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
    countObjects();
    // This is true only when every listed function was found.
    return found == kGlFunctionCount;
}

}  // namespace zul
