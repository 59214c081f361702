// media/photo_file.h: a webcam photo written as a PNG into the "photos" folder of the data folder.
// Main thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace zul {

// Writes the picture (w x h RGBA, rows top to bottom) as "<dataDir>photos/photo-YYYYMMDD-HHMMSS.png"
// stamped with `when`, making the folder if needed. True with the file's path in *path; false
// with "Could not save the photo: <reason>" in *err.
bool savePhoto(const std::string& dataDir, const uint8_t* rgba, int w, int h, const std::tm& when,
               std::string* path, std::string* err);

}  // namespace zul
