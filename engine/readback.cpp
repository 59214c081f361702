// engine/readback.cpp: the finished composition copied to memory at any size. Main thread, the
// editor's context current.
#include <algorithm>

#include "engine/engine.h"
#include "engine/gl.h"

namespace zul {

void Engine::readback(int w, int h, std::vector<uint8_t>& bytes) {
    bytes.assign(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 4, 0);
    if (!output || w <= 0 || h <= 0) return;
    readTarget.ensure(w, h);
    copyTarget(*output, readTarget, true);
    glBindFramebuffer(GL_FRAMEBUFFER, readTarget.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace zul
