// core/disk_full.h: the sentence every save gives when the disk (or the user's quota) is full;
// replaceFile (paths.h) returns it, callers that compose their own sentence compare with it.
#pragma once

namespace zul {

inline constexpr const char* kDiskFullMessage = "The disk is full: nothing was saved and the previous file is kept";

}  // namespace zul
