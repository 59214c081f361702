// core/paths.h: text conversion, where the program, its assets and the user's data live, file
// names, and replacing a file in one step. All paths are UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace zul {

// Exact UTF-8 <-> UTF-16 conversions; invalid input becomes U+FFFD.
std::u16string widen(const std::string& utf8);
std::string narrow(const std::u16string& utf16);

// Folder of the running program, ending with "/".
std::string exeDir();
// The folder holding the program's "assets/" and "THIRD_PARTY_NOTICES.txt", ending with "/";
// computed once. Nothing of the install prefix is compiled in: the program looks beside itself.
std::string resourceDir();
// The choice behind resourceDir: `programDir` itself when "assets/" sits beside the program (the
// build tree, or a copy unpacked as one folder), else "<programDir>../share/mervok-visual-engine/"
// when that holds "assets/" (installed), else `programDir` (missing files are then reported as
// missing where they are loaded).
std::string chooseResourceDir(const std::string& programDir);

// The per-user data folder, ending with "/"; computed once and cached.
std::string appDataDir();
// Developer runs: makes `dir` (made if needed) the data folder. Only before the first appDataDir().
void useDataDir(const std::string& dir);
// The choice behind appDataDir. A program run from its build tree ("assets/" beside it) keeps its
// data beside itself: "<programDir>userdata/" when that folder can be made and written. Any other
// copy (an installed one, whoever runs it, root included) never writes beside itself:
// "<roamingDir>mervok-visual-engine/" (made if needed). Empty text when neither can be had.
std::string chooseDataDir(const std::string& programDir, const std::string& roamingDir);
// $XDG_DATA_HOME or ~/.local/share, ending with "/"; empty when neither is known.
std::string roamingDataDir();
// Where earlier versions kept the data of this copy: "userdata/" beside the program, when that is
// not the data folder itself (and no folder was given with useDataDir); else empty.
std::string oldDataDir();
// The file to read `name` from: the data folder's when it is there, else the one an earlier
// version left in `oldDir` when that is there, else the data folder's (empty without a data
// folder). Files are always written to the data folder.
std::string dataFileToRead(const std::string& dataDir, const std::string& oldDir, const std::string& name);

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

// True for a regular file (after following symbolic links).
bool fileExists(const std::string& path);
// True when `path` exists but is not a regular file: a folder, a FIFO, a socket or a device. Such
// a path is never opened for reading: opening a FIFO waits for a writer, a device never ends.
bool isSpecialFile(const std::string& path);

// The largest file readFile takes: far beyond any show, mapping or settings file.
inline constexpr size_t kMaxFileBytes = size_t{64} << 20;
inline constexpr const char* kNotAFileMessage = "This is not a file";
inline constexpr const char* kCouldNotOpenMessage = "Could not open the file";
// Reads a whole regular file. The file is opened without waiting (a FIFO never blocks), and
// anything but a regular file is refused with kNotAFileMessage; a file of more than kMaxFileBytes
// (checked before and while reading, for files that grow) with "This file is too large: 200 MB
// (at most 64 MB)"; a file that cannot be opened or read with "Could not open the file". *err is
// filled only when given; *contents is only changed on success.
bool readFile(const std::string& path, std::string* contents, std::string* err = nullptr);

inline constexpr const char* kNotReplacedMessage = "This is not a file, so nothing was saved over it";
// Replaces the file at `path` in one step: the text goes to a new temporary file with a short
// unique name in the destination's folder, is flushed to disk and renamed over the destination,
// so a reader sees the old file or the new one, never a mixture. A destination that is a symbolic
// link is written through: its final target is replaced and the link stays a link. A destination
// that exists but is not a regular file (a folder, a FIFO, a device) is refused with
// kNotReplacedMessage and left as it was. Temporary files that earlier interrupted saves of the
// same destination left behind are removed. False with "Could not write the file" or "Could not
// replace the file" on other failures; the destination is then untouched.
bool replaceFile(const std::string& path, const std::string& contents, std::string* err);

// Creates a new file holding `contents`; an existing file is never touched: false with *taken set
// (when given) if the name is in use, false for any other failure (a partly written file is
// removed).
bool createFile(const std::string& path, const std::string& contents, bool* taken);

}  // namespace zul
