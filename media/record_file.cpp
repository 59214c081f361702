// media/record_file.cpp: see record_file.h. Plain POSIX files; the room set aside is allocated
// with posix_fallocate, so it really takes blocks on the disk.
#include "media/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zul {

std::string recordFolderOf(const std::string& path) {
    // "/a/b" gives "/a", "/b" gives "/", and "b" gives ".".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

static std::string reserveNameFor(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "dir/clip.mp4" gives "dir/.clip.mp4.room", a hidden file in the same folder.
    return dir + "." + name + ".room";
}

static std::string whyNot(int error) {
    switch (error) {
        case EACCES: case EPERM: case EROFS: return "permission denied";
        case ENOSPC: case EDQUOT: return "the disk is full";
        case ENOENT: return "the folder does not exist";
        case ENOTDIR: return "a part of the path is not a folder";
        case EISDIR: return "a folder has that name";
        default: return std::strerror(error);
    }
}

bool openRecordFile(RecordFile& f, const std::string& path, size_t reserveBytes, std::string* err) {
    // The reset leaves fd at -1 and the paths empty, so a failed open leaves nothing to close.
    f = RecordFile{};
    auto fail = [&](int error) {
        if (err) *err = "Could not write " + path + ": " + whyNot(error);
        return false;
    };
    if (path.empty()) {
        if (err) *err = "No file was given to record into";
        return false;
    }
    struct stat st {};
    // An existing path that is not a regular file is refused before O_TRUNC can touch it: a folder
    // reports EISDIR, anything else EACCES.
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? EISDIR : EACCES);
    // On a failed reservation the recording file is removed only when this call created it.
    const bool existed = stat(path.c_str(), &st) == 0;
    f.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (f.fd < 0) return fail(errno);
    f.path = path;
    if (reserveBytes > 0) {
        f.reservePath = reserveNameFor(path);
        const int r = open(f.reservePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // posix_fallocate returns its error instead of setting errno, so `why` holds either open's
        // errno or that return value, and 0 means success.
        const int why = r < 0 ? errno : posix_fallocate(r, 0, static_cast<off_t>(reserveBytes));
        if (r >= 0) close(r);
        if (why != 0) {
            unlink(f.reservePath.c_str());
            close(f.fd);
            if (!existed) unlink(path.c_str());
            f = RecordFile{};
            return fail(why);
        }
    }
    return true;
}

static void giveBackReserve(RecordFile& f) {
    if (f.reservePath.empty()) return;
    unlink(f.reservePath.c_str());
    f.reservePath.clear();
}

bool writeRecordFile(RecordFile& f, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        // Short writes are normal: the loop advances past what was written until nothing is left.
        const ssize_t n = write(f.fd, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= static_cast<size_t>(n);
            f.written += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 with bytes still left is treated as a full disk.
        const int why = n == 0 ? ENOSPC : errno;
        // The first full disk frees the room set aside and retries. Because reservePath is then
        // empty, a second full disk falls through and returns false.
        if ((why == ENOSPC || why == EDQUOT) && !f.reservePath.empty()) {
            f.diskFull = true;
            giveBackReserve(f);
            continue;
        }
        if (why == ENOSPC || why == EDQUOT) f.diskFull = true;
        errno = why;
        return false;
    }
    return true;
}

int64_t seekRecordFile(RecordFile& f, int64_t offset, int whence) {
    return lseek(f.fd, static_cast<off_t>(offset), whence);
}

bool closeRecordFile(RecordFile& f) {
    bool ok = true;
    if (f.fd >= 0) {
        // EINVAL means the file cannot be synced at all, which is not a lost write.
        ok = fsync(f.fd) == 0 || errno == EINVAL;
        // close runs even when fsync failed, and both results count.
        ok = close(f.fd) == 0 && ok;
    }
    f.fd = -1;
    // The room set aside is removed whether or not the close succeeded.
    giveBackReserve(f);
    return ok;
}

}  // namespace zul
