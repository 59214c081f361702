// engine/frame_capture.cpp: see frame_capture.h. The buffer mapping and fence entry points are
// loaded here, on first use, through the same loader as the rest: nothing else needs them.
#include "engine/frame_capture.h"

#include "engine/gl.h"
#include "engine/gl_objects.h"

namespace zul {

namespace {

// Holds the five entry points, loaded once. ok is true only when all five were found, and
// captureStart refuses while it is false.
struct CaptureGl {
    PFNGLMAPBUFFERRANGEPROC mapBufferRange = nullptr;
    PFNGLUNMAPBUFFERPROC unmapBuffer = nullptr;
    PFNGLFENCESYNCPROC fenceSync = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
    PFNGLDELETESYNCPROC deleteSync = nullptr;
    bool ok = false;
};

// The function-local static is initialised once, on the first call, so the loader must be usable
// at that moment.
const CaptureGl& gl() {
    static CaptureGl g = [] {
        CaptureGl f;
        f.mapBufferRange = reinterpret_cast<PFNGLMAPBUFFERRANGEPROC>(gGlLoader("glMapBufferRange"));
        f.unmapBuffer = reinterpret_cast<PFNGLUNMAPBUFFERPROC>(gGlLoader("glUnmapBuffer"));
        f.fenceSync = reinterpret_cast<PFNGLFENCESYNCPROC>(gGlLoader("glFenceSync"));
        f.clientWaitSync = reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(gGlLoader("glClientWaitSync"));
        f.deleteSync = reinterpret_cast<PFNGLDELETESYNCPROC>(gGlLoader("glDeleteSync"));
        f.ok = f.mapBufferRange && f.unmapBuffer && f.fenceSync && f.clientWaitSync && f.deleteSync;
        return f;
    }();
    return g;
}

// Four bytes per RGBA pixel. The cast comes before the multiplication so that large sizes do not
// overflow int; 1920 x 1080 gives 8,294,400.
GLsizeiptr bytesOf(const FrameCapture& c) { return static_cast<GLsizeiptr>(c.w) * c.h * 4; }

// The buffer holding the oldest picture in flight, or -1.
int oldest(const FrameCapture& c) {
    // The buffer with the smallest tag among those holding a fence.
    int best = -1;
    for (int i = 0; i < kCaptureBuffers; ++i)
        if (c.fence[i] && (best < 0 || c.tag[i] < c.tag[best])) best = i;
    return best;
}

// Deletes the fences without waiting; the pictures they guarded are given up.
void dropInFlight(FrameCapture& c) {
    for (int i = 0; i < kCaptureBuffers; ++i)
        if (c.fence[i]) {
            gl().deleteSync(static_cast<GLsync>(c.fence[i]));
            c.fence[i] = nullptr;
        }
}

}  // namespace

// Does nothing when the buffers exist at this size. Otherwise it unmaps, drops the pictures in
// flight, and reallocates every buffer empty at w x h, starting again from buffer 0.
void captureResize(FrameCapture& c, int w, int h) {
    if (c.pbo[0] && c.w == w && c.h == h) return;
    captureDone(c);
    dropInFlight(c);
    c.w = w;
    c.h = h;
    if (!c.pbo[0]) glGenBuffers(kCaptureBuffers, c.pbo);
    for (GLname b : c.pbo) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, b);
        glBufferData(GL_PIXEL_PACK_BUFFER, bytesOf(c), nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    c.next = 0;
}

bool captureStart(FrameCapture& c, const Target& source, int64_t tag) {
    // Refuses when the entry points are missing, when nothing is allocated, when the next buffer
    // is still in flight (every buffer busy), or when the source size differs.
    if (!gl().ok || !c.pbo[0] || c.fence[c.next] || source.w != c.w || source.h != c.h) return false;
    const int i = c.next;
    glBindFramebuffer(GL_FRAMEBUFFER, source.fbo);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, c.pbo[i]);
    // Alignment 1 packs the rows tightly, so the buffer size matches bytesOf.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the null pointer is an offset into it, and the copy can finish on
    // the GPU later.
    glReadPixels(0, 0, c.w, c.h, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    c.fence[i] = gl().fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // the fence must reach the GPU, or a later wait on it could never end
    c.tag[i] = tag;
    // The buffers are used in turn, round robin.
    c.next = (i + 1) % kCaptureBuffers;
    return true;
}

const uint8_t* captureTake(FrameCapture& c, int64_t* tag) {
    const int i = oldest(c);
    // Only one buffer is mapped at a time, so captureDone must come before the next take.
    if (i < 0 || c.mapped) return nullptr;
    // A zero timeout only polls. On a timeout the fence stays for a later call; on a failed wait
    // it is deleted and that picture is lost.
    const GLenum state = gl().clientWaitSync(static_cast<GLsync>(c.fence[i]), 0, 0);
    if (state == GL_TIMEOUT_EXPIRED) return nullptr;
    gl().deleteSync(static_cast<GLsync>(c.fence[i]));
    c.fence[i] = nullptr;
    if (state == GL_WAIT_FAILED) return nullptr;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, c.pbo[i]);
    void* px = gl().mapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytesOf(c), GL_MAP_READ_BIT);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!px) return nullptr;
    c.mapped = c.pbo[i];
    *tag = c.tag[i];
    // The pointer stays valid until captureDone unmaps the buffer.
    return static_cast<const uint8_t*>(px);
}

void captureDone(FrameCapture& c) {
    if (!c.mapped) return;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, c.mapped);
    gl().unmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    c.mapped = 0;
}

int captureInFlight(const FrameCapture& c) {
    int n = 0;
    for (void* f : c.fence) n += f ? 1 : 0;
    return n;
}

void captureWaitOldest(FrameCapture& c) {
    const int i = oldest(c);
    // Blocks for up to two seconds (the timeout is in nanoseconds) without taking the picture. The
    // flush bit makes sure the commands are submitted.
    if (i >= 0) gl().clientWaitSync(static_cast<GLsync>(c.fence[i]), GL_SYNC_FLUSH_COMMANDS_BIT, 2'000'000'000);
}

void releaseCapture(FrameCapture& c) {
    captureDone(c);
    // Fences are only deleted when the entry points loaded. The reset to defaults makes the next
    // captureResize allocate afresh.
    if (gl().ok) dropInFlight(c);
    if (c.pbo[0]) glDeleteBuffers(kCaptureBuffers, c.pbo);
    c = FrameCapture{};
}

}  // namespace zul
