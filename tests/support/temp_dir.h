// tests/support/temp_dir.h: a fresh folder under /tmp for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace zul::test {

struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    // The folder with a trailing "/".
    std::string str() const { return path.string() + "/"; }
    // Writes a file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& contents) const;
};

}  // namespace zul::test
