// core/paths.cpp: see paths.h. Linux form: /proc/self/exe, XDG data folder, O_TMPFILE probes,
// write + fsync + rename.
#include "core/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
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

std::string chooseDataDir(const std::string& programDir, const std::string& roamingDir) {
    std::string portable = programDir + "userdata";
    if (makeFolders(portable) && canWriteIn(portable)) return portable + "/";
    if (roamingDir.empty()) return {};
    std::string personal = roamingDir + "mervok-visual-engine";
    if (!makeFolders(personal)) return {};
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

std::string appDataDir() {
    static const std::string dir = chooseDataDir(exeDir(), roamingDataDir());
    return dir;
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

bool readFile(const std::string& path, std::string* contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) return false;
    *contents = std::move(all).str();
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

// After the rename the folder entry itself must reach the disk, or a power cut could bring the old
// name back; a folder that cannot be opened or flushed still holds a complete file.
static void flushFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool replaceFile(const std::string& path, const std::string& contents, std::string* err) {
    const std::string tmp = path + ".saving";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (err) *err = "Could not write the file";
        return false;
    }
    bool ok = writeAll(fd, contents);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(tmp.c_str());
        if (err) *err = "Could not write the file";
        return false;
    }
    if (rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        if (err) *err = "Could not replace the file";
        return false;
    }
    flushFolderOf(path);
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
