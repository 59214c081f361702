// engine/gl_objects.h: shader programs with cached uniforms, RGBA textures, off-screen targets and
// the one full-screen quad. Plain structs of GL names with explicit release, main thread only.
// Light on purpose: it names GL objects as integers and does not pull in the OpenGL header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model.h"

namespace zul {

// True while the editor's context (and every context sharing with it) lives. Shared textures that
// lose their last reference after this turns false are left to the context's own destruction.
extern bool gGlAlive;

// A texture owned by reference counting (SharedTexture): the last reference deletes it.
struct TextureRef {
    GLname id = 0;
    int w = 0, h = 0;
    ~TextureRef();
};
SharedTexture shareTexture(GLname id, int w, int h);

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A linked shader program. id 0 = not built.
struct Program {
    GLname id = 0;
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> uniforms;  // -1 is cached too

    // The location of a uniform, looked up once per name.
    int u(std::string_view name);
    void release();
};

// Compiles and links. On success replaces (and deletes) the previous program and empties the
// uniform cache; on failure appends the driver's log to *log and leaves `p` as it was.
bool buildProgram(Program& p, const std::string& vertexSource, const std::string& fragmentSource,
                  std::string* log);

// A new RGBA 8-bit texture, clamp-to-edge, linear filters when smooth, nearest otherwise.
// `rgba` may be null (contents undefined); rows are taken in the order given.
GLname makeTexture(int w, int h, const void* rgba, bool smooth);
// Replaces the whole picture of an existing texture of that size.
void uploadTexture(GLname tex, int w, int h, const void* rgba);
void deleteTexture(GLname& tex);

// An off-screen RGBA picture.
struct Target {
    GLname fbo = 0;
    GLname tex = 0;
    int w = 0, h = 0;

    // Makes the target exactly w x h, cleared to transparent black; nothing when it already is.
    void ensure(int width, int height);
    void release();
    // Binds the framebuffer for drawing with the viewport over the whole target.
    void bind() const;
};

// A target shared by copies (a slot's previous frame, a layer shown alone). Its GL objects go with
// the last reference; after the context is gone they are left to the context's own destruction.
std::shared_ptr<Target> makeSharedTarget();

// The target's pixels, RGBA, rows top to bottom (OpenGL keeps them bottom up).
std::vector<uint8_t> readTarget(const Target& target);

// Binds the texture to texture unit `unit` (0-based); the unit stays active.
void bindTexture(int unit, GLname tex);

// Copies the whole of `from` onto the whole of `to`, scaled when the sizes differ: smooth = linear
// filtering, else nearest. Framebuffer 0 is bound afterwards.
void copyTarget(const Target& from, const Target& to, bool smooth);

// The vertex shader every composition pass shares. vTex: texture coordinates, y up;
// vUv: the same point with y down, the convention of pattern code and composition coordinates.
extern const char* const kQuadVertexShader;

// Draws the unit quad as a triangle strip with whatever program and textures are bound.
// Vertex arrays are not shared between contexts, so each context gets its own on first use.
void drawQuad();
// Drops the vertex array recorded for a context that is being destroyed, so that a later context
// that happens to get the same handle makes a new one.
void forgetQuadContext(void* context);
// How many contexts have a quad vertex array (for tests).
int quadContextCount();

}  // namespace zul
