// media/photo_file.cpp: see photo_file.h.
#include "media/photo_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/paths.h"
#include "core/png.h"

namespace zul {

bool savePhoto(const std::string& dataDir, const uint8_t* rgba, int w, int h, const std::tm& when,
               std::string* path, std::string* err) {
    auto fail = [err](const std::string& reason) {
        if (err) *err = "Could not save the photo: " + reason;
        return false;
    };
    if (dataDir.empty()) return fail("there is no data folder");
    if (!rgba || w <= 0 || h <= 0) return fail("the camera gave no picture");
    const std::string folder = dataDir + "photos/";
    // errno is cleared first so that a value left over from an earlier call is not reported as the
    // reason.
    errno = 0;
    // When makeFolders fails without setting errno, the reason falls back to EACCES.
    if (!makeFolders(folder)) return fail(std::strerror(errno ? errno : EACCES));
    char name[96];  // wide enough for any int the date fields may hold
    // tm_year counts from 1900 and tm_mon from 0, so tm_mon 0 is written as "01".
    std::snprintf(name, sizeof name, "photo-%04d%02d%02d-%02d%02d%02d.png", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    const std::string file = folder + name;
    errno = 0;
    // As above: EIO stands in for a write failure that left errno at 0.
    if (!writePng(file, w, h, rgba, nullptr)) return fail(std::strerror(errno ? errno : EIO));
    if (path) *path = file;
    return true;
}

}  // namespace zul
