// core/paths.cpp: see paths.h. Linux form: /proc/self/exe, XDG data folder, O_TMPFILE probes,
// bounded reads of regular files only, exclusive temporary file + fsync + rename.
#include "core/paths.h"

#include "core/disk_full.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

namespace zul {

// --- Text

static constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at s[i]; sets *len to the bytes taken (1 for an invalid byte, which
// decodes to U+FFFD). Overlong forms, surrogates and values past U+10FFFF are invalid.
static char32_t decodeUtf8(const std::string& s, size_t i, int* len) {
    unsigned char c = s[i];
    *len = 1;
    if (c < 0x80) return c;
    int extra = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
    if (extra == 0 || i + extra >= s.size()) return kReplacement;
    char32_t v = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = s[i + k];
        if ((cc & 0xC0) != 0x80) return kReplacement;
        v = (v << 6) | (cc & 0x3F);
    }
    static const char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (v < kSmallest[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return kReplacement;
    *len = extra + 1;
    return v;
}

std::u16string widen(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        int len = 1;
        char32_t cp = decodeUtf8(s, i, &len);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

static void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string narrow(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;  // a lone surrogate
        }
        appendUtf8(out, c);
    }
    return out;
}

// --- Folders

std::string exeDir() {
    char buf[PATH_MAX];
    ssize_t len = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (len <= 0) return {};
    std::string path(buf, static_cast<size_t>(len));
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool makeFolders(const std::string& dir) {
    std::string path;
    std::stringstream parts(dir);
    std::string part;
    if (!dir.empty() && dir[0] == '/') path += '/';
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        path += part;
        path += '/';
        if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Can a file be created in the folder? Tries an unnamed temporary file first, which the system
// deletes when it is closed; file systems without that support get a named one, removed at once.
static bool canWriteIn(const std::string& dir) {
    int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    std::string probe = dir + "/.write-test";
    fd = open(probe.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0600);
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

static bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string chooseResourceDir(const std::string& programDir) {
    if (isFolder(programDir + "assets")) return programDir;
    const std::string installed = programDir + "../share/mervok-visual-engine/";
    if (isFolder(installed + "assets")) return installed;
    return programDir;
}

std::string resourceDir() {
    static const std::string dir = chooseResourceDir(exeDir());
    return dir;
}

std::string chooseDataDir(const std::string& programDir, const std::string& roamingDir) {
    // Only the build tree has its assets beside the program; an installed copy (whose folder a
    // root user could write) must never fill the system's program folder with user data.
    if (isFolder(programDir + "assets")) {
        const std::string portable = programDir + "userdata";
        if (makeFolders(portable) && canWriteIn(portable)) return portable + "/";
    }
    if (roamingDir.empty()) return {};
    std::string personal = roamingDir + "mervok-visual-engine";
    if (!makeFolders(personal) || !canWriteIn(personal)) return {};
    return personal + "/";
}

std::string roamingDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string dir;
    if (xdg && *xdg == '/') return (dir = xdg) += '/';
    const char* home = std::getenv("HOME");
    if (home && *home) return (dir = home) += "/.local/share/";
    return {};
}

bool dataFile(const std::string& dataDir, const std::string& name, std::string* path, std::string* err) {
    if (dataDir.empty()) {
        if (err) *err = kNoDataFolderMessage;
        return false;
    }
    *path = dataDir + name;
    return true;
}

static std::string gDataDirGiven;

void useDataDir(const std::string& dir) {
    gDataDirGiven = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

std::string appDataDir() {
    static const std::string dir =
        gDataDirGiven.empty() ? chooseDataDir(exeDir(), roamingDataDir())
                              : (makeFolders(gDataDirGiven) && canWriteIn(gDataDirGiven) ? gDataDirGiven : "");
    return dir;
}

std::string oldDataDir() {
    if (!gDataDirGiven.empty()) return {};
    const std::string old = exeDir() + "userdata/";
    return old == appDataDir() ? std::string() : old;
}

std::string dataFileToRead(const std::string& dataDir, const std::string& oldDir, const std::string& name) {
    if (!dataDir.empty() && fileExists(dataDir + name)) return dataDir + name;
    if (!oldDir.empty() && fileExists(oldDir + name)) return oldDir + name;
    return dataDir.empty() ? std::string() : dataDir + name;
}

// --- File names

bool isImagePath(const std::string& path) {
    size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? path : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* known : {"png", "jpg", "jpeg", "bmp", "gif", "tga", "psd"})
        if (ext == known) return true;
    return false;
}

bool isLocalFilePath(const std::string& path) {
    if (path.find("://") != std::string::npos || path.rfind("subfile,", 0) == 0) return false;
    size_t n = 0;
    while (n < path.size() && (std::isalnum(static_cast<unsigned char>(path[n])) || path[n] == '+' ||
                               path[n] == '-' || path[n] == '.'))
        ++n;
    return !(n >= 2 && n < path.size() && path[n] == ':');
}

std::string fileStem(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// --- Files

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isSpecialFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

static bool tooLarge(size_t bytes, std::string* err) {
    constexpr size_t kMb = size_t{1} << 20;
    if (err)
        *err = "This file is too large: " + std::to_string((bytes + kMb - 1) / kMb) + " MB (at most " +
               std::to_string(kMaxFileBytes / kMb) + " MB)";
    return false;
}

bool readFile(const std::string& path, std::string* contents, std::string* err) {
    auto fail = [err](const char* why) {
        if (err) *err = why;
        return false;
    };
    // Looked at before opening, so a device is never even opened; checked again on what was opened.
    if (isSpecialFile(path)) return fail(kNotAFileMessage);
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(kCouldNotOpenMessage);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return fail(kNotAFileMessage);
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        close(fd);
        return tooLarge(static_cast<size_t>(st.st_size), err);
    }
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return fail(kCouldNotOpenMessage);
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > kMaxFileBytes) {  // it grew while being read
            close(fd);
            return tooLarge(text.size(), err);
        }
    }
    close(fd);
    *contents = std::move(text);
    return true;
}

static bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

static std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// After the rename the folder entry itself must reach the disk, or a power cut could bring the old
// name back; a folder that cannot be opened or flushed still holds a complete file.
static void flushFolderOf(const std::string& path) {
    const std::string dir = folderOf(path);
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The path a save replaces: symbolic links followed to their final target, which need not exist
// yet. False for a loop of links.
static bool finalTarget(const std::string& path, std::string* out) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *out = p;
            return true;
        }
        char buf[PATH_MAX];
        const ssize_t n = readlink(p.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return false;
        const std::string target(buf, static_cast<size_t>(n));
        const size_t slash = p.find_last_of('/');
        p = target[0] == '/' || slash == std::string::npos ? target : p.substr(0, slash + 1) + target;
    }
    return false;
}

// Temporary files of one destination are ".zs" + 8 hexadecimal digits of a hash of its name + "-"
// + 6 random characters: short enough beside any file name, and recognisable as leftovers of
// saves of the same destination.
static std::string tempPrefix(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    uint32_t hash = 2166136261u;  // FNV-1a
    for (size_t i = slash == std::string::npos ? 0 : slash + 1; i < path.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(path[i])) * 16777619u;
    char text[16];
    std::snprintf(text, sizeof text, ".zs%08x-", hash);
    return text;
}
static constexpr size_t kTempRandomChars = 6;

// Removes what interrupted saves of `path` left in its folder: temporary files, empty temporary
// folders, and "<path>.saving" of older builds. Anything else of the folder is never touched.
static void removeLeftovers(const std::string& path) {
    const std::string dir = folderOf(path), prefix = tempPrefix(path);
    auto removeOne = [](const std::string& p) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0) return;
        if (S_ISREG(st.st_mode)) unlink(p.c_str());
        if (S_ISDIR(st.st_mode)) rmdir(p.c_str());  // only when empty
    };
    removeOne(path + ".saving");
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() == prefix.size() + kTempRandomChars && name.compare(0, prefix.size(), prefix) == 0)
            removeOne(dir + "/" + name);
    }
    closedir(d);
}

// Creates the temporary file beside `path` exclusively; -1 when none could be made.
static int createTemp(const std::string& path, std::string* tmp) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    const std::string base = folderOf(path) + "/" + tempPrefix(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = base;
        for (size_t i = 0; i < kTempRandomChars; ++i) name += kChars[random() % (sizeof kChars - 1)];
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            *tmp = std::move(name);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool replaceFile(const std::string& path, const std::string& contents, std::string* err) {
    auto fail = [err](const char* why) {
        if (err) *err = why;
        return false;
    };
    std::string dest;
    if (!finalTarget(path, &dest)) return fail("Could not replace the file");
    struct stat st {};
    const bool exists = lstat(dest.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return fail(kNotReplacedMessage);
    removeLeftovers(dest);
    std::string tmp;
    const int fd = createTemp(dest, &tmp);
    if (fd < 0) return fail("Could not write the file");
    bool ok = writeAll(fd, contents);
    int why = ok ? 0 : errno;
    if (exists) fchmod(fd, st.st_mode & 07777);  // a save keeps the file's permissions
    if (ok && fsync(fd) != 0) {
        ok = false;
        why = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        return fail(why == ENOSPC || why == EDQUOT ? kDiskFullMessage : "Could not write the file");
    }
    // Looked at again: the destination may have been swapped for something else meanwhile.
    if (lstat(dest.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        unlink(tmp.c_str());
        return fail(kNotReplacedMessage);
    }
    if (rename(tmp.c_str(), dest.c_str()) != 0) {
        unlink(tmp.c_str());
        return fail("Could not replace the file");
    }
    flushFolderOf(dest);
    return true;
}

bool createFile(const std::string& path, const std::string& contents, bool* taken) {
    if (taken) *taken = false;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (taken) *taken = errno == EEXIST;
        return false;
    }
    bool ok = writeAll(fd, contents);
    ok = close(fd) == 0 && ok;
    if (!ok) unlink(path.c_str());
    return ok;
}

}  // namespace zul
