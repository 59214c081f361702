// tests/support/temp_dir.h: a fresh folder under /tmp for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zul::test {

struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    // The folder with a trailing "/".
    std::string str() const { return path.string() + "/"; }
    // Writes a file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& contents) const;
    // The names in the folder, sorted: what a save left beside its file.
    std::vector<std::string> entries() const;
};

}  // namespace zul::test
