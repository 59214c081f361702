// core/paths.h: text conversion, where the program and the user's data live, file names, and
// replacing a file in one step. All paths are UTF-8.
#pragma once

#include <string>

namespace zul {

// Exact UTF-8 <-> UTF-16 conversions; invalid input becomes U+FFFD.
std::u16string widen(const std::string& utf8);
std::string narrow(const std::u16string& utf16);

// Folder of the running program, ending with "/".
std::string exeDir();
// The per-user data folder, ending with "/"; computed once and cached.
std::string appDataDir();
// The choice behind appDataDir: "<programDir>userdata/" when that folder can be made and written,
// else "<roamingDir>mervok-visual-engine/" (made if needed), else empty text.
std::string chooseDataDir(const std::string& programDir, const std::string& roamingDir);
// $XDG_DATA_HOME or ~/.local/share, ending with "/"; empty when neither is known.
std::string roamingDataDir();

// Makes the folder and every missing parent; true when it exists afterwards.
bool makeFolders(const std::string& dir);

inline constexpr const char* kNoDataFolderMessage =
    "Could not create the data folder: settings and the autosave are not saved.";
// `name` inside the data folder `dataDir` (appDataDir()). False with kNoDataFolderMessage when
// there is none (it could not be made), so nothing is read from or written to whatever folder
// happens to be current.
bool dataFile(const std::string& dataDir, const std::string& name, std::string* path, std::string* err);

// True for the picture extensions png, jpg, jpeg, bmp, gif, tga, psd in any case.
bool isImagePath(const std::string& path);
// False for text that the video library would take as a network address or one of its protocols
// ("http://...", "pipe:0", "concat:a|b"): a media path read from a file is opened only when it
// names a local file, so no file makes the program fetch or run anything. One letter before the
// colon is a drive ("C:\clip.mp4"), not a protocol.
bool isLocalFilePath(const std::string& path);
// The file name without folder and extension.
std::string fileStem(const std::string& path);

bool fileExists(const std::string& path);
bool readFile(const std::string& path, std::string* contents);
// Writes "<path>.saving" in the same folder, flushes it to disk and renames it over `path`, so a
// reader sees the old file or the new one, never a mixture. False with "Could not write the file"
// or "Could not replace the file" on failure; the destination is then untouched.
bool replaceFile(const std::string& path, const std::string& contents, std::string* err);

// Creates a new file holding `contents`; an existing file is never touched: false with *taken set
// (when given) if the name is in use, false for any other failure (a partly written file is
// removed).
bool createFile(const std::string& path, const std::string& contents, bool* taken);

}  // namespace zul
