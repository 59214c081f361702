// engine/gl.h: the OpenGL entry points the program uses, one function pointer each, named as the
// OpenGL function, filled by loadGL. Include only where OpenGL is called (engine/, output drawing).
// Main thread only; a context must be current for every call.
#pragma once

#include <GL/glcorearb.h>

#include <string>

// Every entry point, in loading order.
#define ZUL_GL_FUNCTIONS(X)                                                                       \
    X(glClear, PFNGLCLEARPROC)                                                                    \
    X(glClearColor, PFNGLCLEARCOLORPROC)                                                          \
    X(glViewport, PFNGLVIEWPORTPROC)                                                              \
    X(glEnable, PFNGLENABLEPROC)                                                                  \
    X(glDisable, PFNGLDISABLEPROC)                                                                \
    X(glBlendFunc, PFNGLBLENDFUNCPROC)                                                            \
    X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                                            \
    X(glGetError, PFNGLGETERRORPROC)                                                              \
    X(glColorMask, PFNGLCOLORMASKPROC)                                                            \
    X(glGetString, PFNGLGETSTRINGPROC)                                                            \
    X(glGetIntegerv, PFNGLGETINTEGERVPROC)                                                        \
    X(glReadPixels, PFNGLREADPIXELSPROC)                                                          \
    X(glPixelStorei, PFNGLPIXELSTOREIPROC)                                                        \
    X(glFinish, PFNGLFINISHPROC)                                                                  \
    X(glFlush, PFNGLFLUSHPROC)                                                                    \
    X(glLineWidth, PFNGLLINEWIDTHPROC)                                                            \
    X(glGenTextures, PFNGLGENTEXTURESPROC)                                                        \
    X(glDeleteTextures, PFNGLDELETETEXTURESPROC)                                                  \
    X(glBindTexture, PFNGLBINDTEXTUREPROC)                                                        \
    X(glTexImage2D, PFNGLTEXIMAGE2DPROC)                                                          \
    X(glTexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                                    \
    X(glTexParameteri, PFNGLTEXPARAMETERIPROC)                                                    \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC)                                                    \
    X(glGenerateMipmap, PFNGLGENERATEMIPMAPPROC)                                                  \
    X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                                                \
    X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                                          \
    X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                                                \
    X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                                      \
    X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                                  \
    X(glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                                                \
    X(glGenBuffers, PFNGLGENBUFFERSPROC)                                                          \
    X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                                                    \
    X(glBindBuffer, PFNGLBINDBUFFERPROC)                                                          \
    X(glBufferData, PFNGLBUFFERDATAPROC)                                                          \
    X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                                                \
    X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                                          \
    X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)                                                \
    X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)                                \
    X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                                        \
    X(glDrawArrays, PFNGLDRAWARRAYSPROC)                                                          \
    X(glDrawElements, PFNGLDRAWELEMENTSPROC)                                                      \
    X(glCreateShader, PFNGLCREATESHADERPROC)                                                      \
    X(glShaderSource, PFNGLSHADERSOURCEPROC)                                                      \
    X(glCompileShader, PFNGLCOMPILESHADERPROC)                                                    \
    X(glGetShaderiv, PFNGLGETSHADERIVPROC)                                                        \
    X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                                              \
    X(glDeleteShader, PFNGLDELETESHADERPROC)                                                      \
    X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                                                    \
    X(glAttachShader, PFNGLATTACHSHADERPROC)                                                      \
    X(glLinkProgram, PFNGLLINKPROGRAMPROC)                                                        \
    X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                                                      \
    X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                                            \
    X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                                                    \
    X(glUseProgram, PFNGLUSEPROGRAMPROC)                                                          \
    X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                                          \
    X(glUniform1f, PFNGLUNIFORM1FPROC)                                                            \
    X(glUniform2f, PFNGLUNIFORM2FPROC)                                                            \
    X(glUniform3f, PFNGLUNIFORM3FPROC)                                                            \
    X(glUniform4f, PFNGLUNIFORM4FPROC)                                                            \
    X(glUniform1i, PFNGLUNIFORM1IPROC)                                                            \
    X(glUniform1fv, PFNGLUNIFORM1FVPROC)                                                          \
    X(glUniform1iv, PFNGLUNIFORM1IVPROC)                                                          \
    X(glUniform2fv, PFNGLUNIFORM2FVPROC)                                                          \
    X(glGenQueries, PFNGLGENQUERIESPROC)                                                          \
    X(glDeleteQueries, PFNGLDELETEQUERIESPROC)                                                    \
    X(glBeginQuery, PFNGLBEGINQUERYPROC)                                                          \
    X(glEndQuery, PFNGLENDQUERYPROC)                                                              \
    X(glGetQueryObjectiv, PFNGLGETQUERYOBJECTIVPROC)                                              \
    X(glGetQueryObjectui64v, PFNGLGETQUERYOBJECTUI64VPROC)

namespace zul {

// Turns each X(name, type) entry of ZUL_GL_FUNCTIONS into an extern declaration of a pointer
// variable inside namespace zul. The variable has the entry's PFN type and the exact OpenGL
// function name, so a call such as glClear(GL_COLOR_BUFFER_BIT) made from zul code goes through
// that pointer. The pointer must have been filled by a successful loadGL first; calling one that
// the loader left unset is not covered by anything shown here. The macro is undefined right after
// its single use, so the short name stays free for the matching definitions, which must exist once
// in some translation unit.
#define ZUL_GL_DECLARE(name, type) extern type name;
// Expands to one declaration per entry, 69 in all, in the list's loading order. That count matches
// kGlFunctionCount. Adding or removing an entry in ZUL_GL_FUNCTIONS therefore means changing that
// constant as well, along with any code that relies on the two agreeing. A new entry needs a name
// that glcorearb.h provides, and its matching PFNGL...PROC typedef, or this line stops compiling.
ZUL_GL_FUNCTIONS(ZUL_GL_DECLARE)
#undef ZUL_GL_DECLARE

inline constexpr int kGlFunctionCount = 69;

// Finds one entry point by name; null when the driver lacks it. The window library's loader by
// default; tests put in their own to simulate a driver that lacks functions.
using GlProcLoader = void* (*)(const char* name);
// The resolver that loadGL asks for each entry point, one name at a time. A null result is what
// loadGL reports as missing. Replace it before calling loadGL, because the function pointers keep
// whatever the previous load stored: changing the loader later has no effect on them until loadGL
// runs again. A test that wants to simulate a driver without glBlitFramebuffer, for example,
// installs a loader that returns null for that one name. loadGL then returns false, and *missing
// receives "glBlitFramebuffer " with its trailing blank.
extern GlProcLoader gGlLoader;

// Loads every entry point through gGlLoader. For each missing one appends its name and one blank
// to *missing (when given). True only when all were found.
bool loadGL(std::string* missing);

}  // namespace zul
