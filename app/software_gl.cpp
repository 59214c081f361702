// app/software_gl.cpp: see software_gl.h. Linux form: LIBGL_ALWAYS_SOFTWARE and posix_spawn.
#include "app/software_gl.h"

#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "core/paths.h"

// The child is spawned with this process's own environment.
extern char** environ;

namespace zul {

// The third argument overwrites any value already set.
void selectSoftwareGL() { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); }

bool softwareGLInstalled() {
    std::string folders = "/usr/lib/x86_64-linux-gnu/dri:/usr/lib64/dri:/usr/lib/dri";
    // Folders named in LIBGL_DRIVERS_PATH are searched before the standard ones.
    if (const char* custom = std::getenv("LIBGL_DRIVERS_PATH")) folders = std::string(custom) + ":" + folders;
    std::stringstream list(folders);
    std::string dir;
    while (std::getline(list, dir, ':'))
        if (!dir.empty() && fileExists(dir + "/swrast_dri.so")) return true;
    return false;
}

bool restartWithSoftwareGL() {
    char self[4096];
    // readlink adds no terminating zero, so one byte is left free for it.
    ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) return false;
    self[len] = 0;
    char software[] = "--software";
    char* argv[] = {self, software, nullptr};
    pid_t child = 0;
    // The child is not waited on. True only means the spawn succeeded, not that the new program
    // got a context.
    return posix_spawn(&child, self, nullptr, nullptr, argv, environ) == 0;
}

}  // namespace zul
