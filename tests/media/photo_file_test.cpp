// Webcam photos written into the data folder: the name from the time, the picture as taken, and
// the sentence when the photo cannot be written.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <vector>

#include "media/photo_file.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

// Builds a std::tm from plain calendar numbers: tm_year counts from 1900 and tm_mon from 0, so
// at(2026, 12, 4, 9, 5, 7) holds tm_year 126 and tm_mon 11; the other fields stay zero.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(PhotoFile, WrittenIntoThePhotosFolderNamedByTheTime) {
    test::TempDir dir;
    const std::vector<uint8_t> rgba{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};  // 2 x 2
    std::string path, err;
    ASSERT_TRUE(savePhoto(dir.str(), rgba.data(), 2, 2, at(2026, 12, 4, 9, 5, 7), &path, &err)) << err;
    // The name is the capture time as YYYYMMDD-HHMMSS, so 4 December 2026 at 09:05:07 becomes
    // photo-20261204-090507.
    EXPECT_EQ(path, dir.str() + "photos/photo-20261204-090507.png");
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stbi_load return RGBA, whatever the file stores.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 16), rgba);  // top row first
    stbi_image_free(pixels);
}

TEST(PhotoFile, APhotoThatCannotBeWrittenSaysWhy) {
    const uint8_t rgba[4] = {1, 2, 3, 255};
    const std::tm when = at(2026, 1, 2, 3, 4, 5);
    test::TempDir noFolder, fileInTheWay, nameTaken;
    fileInTheWay.write("photos", "a file where the folder belongs");
    // A folder already holds the exact name the photo would take, so opening it for writing fails.
    std::filesystem::create_directories(nameTaken.path / "photos" / "photo-20260102-030405.png");
    struct Row {
        std::string dataDir;
        std::string reason;
    };
    // Without a data folder there is a sentence of its own; the other two reasons are the system's
    // error texts.
    const Row rows[] = {{"", "there is no data folder"},
                        {fileInTheWay.str(), "Not a directory"},
                        {nameTaken.str(), "Is a directory"}};
    for (const Row& r : rows) {
        // Preset so the test can check that a failure leaves the path alone.
        std::string path = "unchanged", err;
        EXPECT_FALSE(savePhoto(r.dataDir, rgba, 1, 1, when, &path, &err)) << r.dataDir;
        EXPECT_EQ(err, "Could not save the photo: " + r.reason);
        EXPECT_EQ(path, "unchanged");
    }
}

}  // namespace
}  // namespace zul
