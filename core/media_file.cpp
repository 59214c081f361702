// core/media_file.cpp: see media_file.h.
#include "core/media_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/paths.h"

namespace zul {

static bool usable(const struct stat& st, std::string* err) {
    auto fail = [err](const char* why) {
        if (err) *err = why;
        return false;
    };
    // Folders, FIFOs, devices and sockets fail here without being opened; a regular file of size
    // zero fails next.
    if (!S_ISREG(st.st_mode)) return fail(kNotAFileMessage);
    if (st.st_size <= 0) return fail(kEmptyFileMessage);
    return true;
}

static bool statFailed(std::string* err) {
    // Reads errno left by the failed stat or open: ELOOP gives the link-loop sentence, any other
    // failure the could-not-open sentence.
    if (err) *err = errno == ELOOP ? kLinkLoopMessage : kCouldNotOpenMessage;
    return false;
}

bool mediaFileUsable(const std::string& path, std::string* err) {
    struct stat st {};
    // An empty path is handled as a failed stat, so it gets the could-not-open sentence.
    if (path.empty() || stat(path.c_str(), &st) != 0) return statFailed(err);
    return usable(st, err);
}

int openMediaFile(const std::string& path, std::string* err) {
    if (!mediaFileUsable(path, err)) return -1;
    // The path is checked first, then opened non-blocking, so a FIFO put in its place meanwhile
    // cannot hang the open.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        statFailed(err);
        return -1;
    }
    struct stat st {};
    // Checks again on the descriptor itself, since the file at the path may have changed after the
    // first check.
    if (fstat(fd, &st) != 0 || !usable(st, err)) {
        close(fd);
        return -1;
    }
    // Reads of a regular file never wait for a writer; blocking reads keep the readers simple.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The limit is shown in whole millions, rounded down: kMaxMediaPixels, 67108864, reads as 67.
std::string tooManyPixelsMessage(const char* what, int64_t width, int64_t height, int64_t limit) {
    return std::string("This ") + what + " is too large: " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels (at most " + std::to_string(limit / 1000000) + " megapixels)";
}

}  // namespace zul
