// engine/gl_count.h: how many OpenGL objects of each kind the program holds, counted where they
// are made and deleted (the entry points loadGL fills), for the soak run's records and the tests
// that look for leaks. Objects of the interface library's own loader are not counted.
// Main thread only, as every OpenGL call: the counts are plain numbers written and read there.
#pragma once

namespace zul {

struct GlObjectCounts {
    long textures = 0, framebuffers = 0, buffers = 0, vertexArrays = 0, programs = 0;
};

// Creations minus deletions since the program started, summed over every context.
GlObjectCounts liveGlObjects();

}  // namespace zul
