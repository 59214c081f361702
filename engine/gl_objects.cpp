// engine/gl_objects.cpp: programs, textures, targets and the shared quad. Main thread only.
#include "engine/gl_objects.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <vector>

#include "engine/gl.h"

namespace zul {

// While this is false, TextureRef and shared targets skip their GL deletes and leave the objects
// to the context's destruction.
bool gGlAlive = false;

TextureRef::~TextureRef() {
    // An id of 0 is skipped; a picture still being read shares a texture of name 0.
    if (id && gGlAlive) glDeleteTextures(1, &id);
}

// The returned reference takes over `id`, and the last copy of it deletes the texture.
SharedTexture shareTexture(GLname id, int w, int h) {
    auto t = std::make_shared<TextureRef>();
    t->id = id;
    t->w = w;
    t->h = h;
    return t;
}

// --- Programs

int Program::u(std::string_view name) {
    // The transparent hash lets a string_view find a cached entry without building a std::string;
    // only a miss allocates the key.
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    std::string key(name);
    // With no program built, this gives -1 without a GL call, and that -1 stays cached until
    // buildProgram or release empties the map.
    int loc = id ? glGetUniformLocation(id, key.c_str()) : -1;
    uniforms.emplace(std::move(key), loc);
    return loc;
}

void Program::release() {
    if (id) glDeleteProgram(id);
    id = 0;
    // Cached locations belong to the deleted program, so they go with it.
    uniforms.clear();
}

static constexpr int kMaxLog = 4096;

static std::string infoLog(GLname object, bool isProgram) {
    char text[kMaxLog] = {};
    GLsizei len = 0;
    if (isProgram) {
        glGetProgramInfoLog(object, kMaxLog, &len, text);
    } else {
        glGetShaderInfoLog(object, kMaxLog, &len, text);
    }
    // Logs longer than the 4096-byte buffer come back cut short. A length of 0 or less yields an
    // empty string.
    return std::string(text, len > 0 ? std::min<GLsizei>(len, kMaxLog) : 0);
}

static GLname compileShader(GLenum type, const std::string& source, std::string* log) {
    GLname shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // On failure the shader is deleted and 0 returned, so callers only test for 0.
    if (!ok) {
        if (log) *log += infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool buildProgram(Program& p, const std::string& vertexSource, const std::string& fragmentSource,
                  std::string* log) {
    GLname vs = compileShader(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) return false;
    GLname fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLname prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // The attached shaders may be deleted right after linking; the program keeps working without
    // them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (log) *log += infoLog(prog, true);
        glDeleteProgram(prog);
        return false;
    }
    // The old program is deleted only after the new one links, so a failed rebuild keeps the old
    // program in use.
    if (p.id) glDeleteProgram(p.id);
    p.id = prog;
    p.uniforms.clear();
    return true;
}

// --- Textures

GLname makeTexture(int w, int h, const void* rgba, bool smooth) {
    GLname tex = 0;
    // The new texture is left bound to GL_TEXTURE_2D, which uploadPicture relies on when it calls
    // glGenerateMipmap right after.
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// `w` and `h` must not exceed the texture's size, since the update starts at 0,0.
void uploadTexture(GLname tex, int w, int h, const void* rgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void deleteTexture(GLname& tex) {
    if (tex) glDeleteTextures(1, &tex);
    tex = 0;
}

// --- Targets

void Target::ensure(int width, int height) {
    // A target is rebuilt only when it has no framebuffer or its size changed; otherwise its
    // contents are kept.
    if (fbo && w == width && h == height) return;
    release();
    w = width;
    h = height;
    tex = makeTexture(w, h, nullptr, true);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    // The clear gives a defined start, because makeTexture with null pixels leaves the contents
    // undefined.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Target::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (tex) glDeleteTextures(1, &tex);
    fbo = tex = 0;
    w = h = 0;
}

void Target::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
}

std::shared_ptr<Target> makeSharedTarget() {
    // The deleter frees the GL objects only while the context lives; the Target struct itself is
    // always freed.
    return std::shared_ptr<Target>(new Target, [](Target* t) {
        if (gGlAlive) t->release();
        delete t;
    });
}

void bindTexture(int unit, GLname tex) {
    // The unit is counted from GL_TEXTURE0, so unit 2 selects GL_TEXTURE2.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, tex);
}

void copyTarget(const Target& from, const Target& to, bool smooth) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
    glBlitFramebuffer(0, 0, from.w, from.h, 0, 0, to.w, to.h, GL_COLOR_BUFFER_BIT, smooth ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> readTarget(const Target& target) {
    // Bytes per row: a width of 3 gives 12. Packing alignment 1 keeps the rows tight.
    const size_t row = static_cast<size_t>(target.w) * 4;
    std::vector<uint8_t> bottomUp(row * target.h), topDown(row * target.h);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.w, target.h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int y = 0; y < target.h; ++y)
        std::copy_n(&bottomUp[row * (target.h - 1 - y)], row, &topDown[row * y]);
    return topDown;
}

// --- The quad

const char* const kQuadVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
out vec2 vUv;
out vec2 vTex;
void main() {
    vTex = aPos;
    vUv = vec2(aPos.x, 1.0 - aPos.y);
    gl_Position = vec4(aPos * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One buffer serves every context, since buffers are shared between sharing contexts, unlike
// vertex arrays.
static GLname gQuadBuffer = 0;

// Keyed by the drawing context; destroyed at exit, the GL objects go with their contexts.
static std::unordered_map<void*, GLname>& quadArrays() {
    static std::unordered_map<void*, GLname> vaos;
    return vaos;
}

void drawQuad() {
    if (!gQuadBuffer) {
        // The corner order (0,0), (1,0), (0,1), (1,1) makes a two-triangle strip over the unit
        // square, which the vertex shader maps to -1..1.
        static const float kCorners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        glGenBuffers(1, &gQuadBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, gQuadBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
    }
    // operator[] inserts 0 for a context seen for the first time, which triggers the creation
    // below.
    GLname& vao = quadArrays()[glfwGetCurrentContext()];
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, gQuadBuffer);
        glEnableVertexAttribArray(0);
        // A stride of 8 bytes covers two floats per corner.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    }
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// This must be called before the context's handle can be reused, otherwise the stale array name
// would be bound.
void forgetQuadContext(void* context) { quadArrays().erase(context); }

int quadContextCount() { return static_cast<int>(quadArrays().size()); }

}  // namespace zul
