// tests/support/temp_dir.cpp: see temp_dir.h.
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zul::test {

// mkdtemp replaces the six X's in the writable string with a unique suffix and creates the folder
// with owner-only access.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mervok-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner access is restored on the top folder first, so one a test made read-only can still be
    // emptied; errors land in ec, so the destructor never throws.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path, ec);
}

std::string TempDir::write(const std::string& name, const std::string& contents) const {
    std::string file = (path / name).string();
    // The temporary stream is closed at the end of the statement, so the returned path already
    // holds the contents.
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    // directory_iterator has no set order, hence the sort.
    for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zul::test
