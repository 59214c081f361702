// media/record_file.h: the file a recording writes, with room set aside beside it so that a disk
// that fills up still lets the container be finished (its index written) and the file stay
// playable. Used by the encoder's thread only, after open() on the thread that starts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zul {

inline constexpr const char* kRecordDiskFullMessage = "The disk is full";

struct RecordFile {
    int fd = -1;
    std::string path;
    std::string reservePath;  // the room set aside; empty once given back
    bool diskFull = false;    // a write found the disk full and the room set aside was given back
    int64_t written = 0;      // bytes in the file
};

// Creates (or empties) `path` and sets `reserveBytes` aside in a hidden file beside it. False with
// a sentence for the user ("Could not write in the folder /x: permission denied") and nothing left
// on the disk when either fails.
bool openRecordFile(RecordFile& f, const std::string& path, size_t reserveBytes, std::string* err);
// Writes all of `bytes` at the current position. On a full disk the room set aside is given back
// once (diskFull turns true) and the write tried again; false when it still fails (errno kept).
bool writeRecordFile(RecordFile& f, const uint8_t* bytes, size_t size);
// lseek on the file; -1 on failure.
int64_t seekRecordFile(RecordFile& f, int64_t offset, int whence);
// Closes the file and removes the room set aside; false when the last data did not reach the disk.
bool closeRecordFile(RecordFile& f);
// The folder part of a path ("." for a bare name).
std::string recordFolderOf(const std::string& path);

}  // namespace zul
