// core/open_document.cpp: see open_document.h. Linux form: xdg-open started with posix_spawnp.
#include "core/open_document.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace zul {

bool openDocument(const std::string& pathOrUrl, std::string* err) {
    std::string arg = pathOrUrl;
    char opener[] = "xdg-open";
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) {
        if (err) *err = "Could not open " + pathOrUrl;
        return false;
    }
    // The opener ends on its own once it handed the document over; a waiting thread reaps it so no
    // zombie is left, without touching how the rest of the program waits for its children.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace zul
