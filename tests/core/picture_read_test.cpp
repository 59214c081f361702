// Hostile picture files against the picture reader that pictures, stage photos and the edge
// tracing share: each is read or refused with a sentence, quickly, and none takes the memory
// its header or its data asks for.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/media_file.h"
#include "core/paths.h"
#include "core/picture_read.h"
#include "core/png.h"
#include "tests/support/hostile_media.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

// Peak memory any single read may reach: 1536 << 20 bytes, which is 1.5 GiB and twice the 768 MB a
// picture may take according to the refusal sentence further down.
constexpr int64_t kMemoryCeiling = int64_t{1536} << 20;

// Writes a w x h PNG into dir and returns its path. Each RGBA byte comes from bits of its index
// times a large odd constant, so the contents vary and are the same on every run.
std::string png(const test::TempDir& dir, const std::string& name, int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 2654435761u >> 13);  // noise
    const std::string path = dir.str() + name;
    // A failed write is only reported, and the path is still returned, so later rows still run and
    // fail on their own checks.
    EXPECT_TRUE(writePng(path, w, h, rgba.data(), nullptr));
    return path;
}

std::string bytesOf(const std::string& path) {
    std::string s;
    // On a failed read this reports the failure and returns whatever s holds, possibly nothing.
    EXPECT_TRUE(readFile(path, &s));
    return s;
}

TEST(PictureRead, ReadsWhatItCanAndRefusesTheRestWithASentence) {
    test::TempDir dir;
    // The 64 x 64 noise file is the base for the truncated, corrupted and false-size rows.
    const std::string noise = bytesOf(png(dir, "noise.png", 64, 64));
    std::string corrupted = noise;
    // Overwrites bytes 120 to 219 with 0xA5. The first 120 bytes, including the PNG signature,
    // stay intact, so the damage is met only after the file is taken for a PNG.
    for (size_t i = 120; i < 220; ++i) corrupted[i] = static_cast<char>(0xA5);
    struct Row {
        std::string what, path;
        int width = 0, height = 0;   // read at this size
        std::string error;           // else refused with a sentence starting so ("?": either)
    };
    std::vector<Row> rows = {
        {"1 x 1", png(dir, "dot.png", 1, 1), 1, 1, ""},
        {"7 x 3", png(dir, "odd.png", 7, 3), 7, 3, ""},
        {"wider than the largest texture", png(dir, "wide.png", 1000, 10), 256, 2, ""},
        {"empty", dir.write("empty.png", ""), 0, 0, kEmptyFileMessage},
        {"text named .png", dir.write("notes.png", "not a picture at all\n"), 0, 0,
         "This is not a picture the program can read"},
        {"truncated", dir.write("cut.png", noise.substr(0, noise.size() / 2)), 0, 0,
         "This picture is damaged and could not be read"},
        {"corrupted bytes", dir.write("corrupted.png", corrupted), 0, 0, "?"},
        {"decompression bomb, 30000 x 30000 black", dir.write("bomb.png", test::blackPng(30000, 30000)), 0, 0,
         "This picture is too large: 30000 x 30000 pixels (at most 67 megapixels)"},
        {"header claims 100000 x 100000", dir.write("claims.png", test::withPngSize(noise, 100000, 100000)), 0, 0,
         "This picture is too large: 100000 x 100000 pixels (at most 67 megapixels)"},
        {"header claims 9000 x 9000", dir.write("claims-less.png", test::withPngSize(noise, 9000, 9000)), 0, 0,
         "This picture is too large: 9000 x 9000 pixels (at most 67 megapixels)"},
        {"64 x 64 whose data unpacks to 1 GB", dir.write("unpacks.png", test::blackPng(64, 64, uint64_t{1} << 30)), 0,
         0, "This picture needs more memory than a picture may take (768 MB)"},
        {"missing", dir.str() + "missing.png", 0, 0, kCouldNotOpenMessage},
    };
    // Each special file from the helper gets its own row. A symlink loop must give the link-loop
    // sentence, and every other special file the not-a-file sentence.
    for (const test::SpecialFile& f : test::specialFiles(dir.str(), "png"))
        rows.push_back({f.what, f.path, 0, 0, f.what == "symlink loop" ? kLinkLoopMessage : kNotAFileMessage});

    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Resets the peak before each row, so the ceiling below measures this read alone.
        test::resetPeakMemory();
        const auto start = std::chrono::steady_clock::now();
        Picture pic;
        // A width of -1 marks the Picture as untouched. Refused rows check that it is still -1.
        pic.width = -1;
        std::string err;
        // 256 is the largest size a read may return. A 1000 x 10 file comes back at 256 x 2,
        // because 10 × 256 / 1000 = 2.56 rounds down to 2.
        const bool ok = readPicture(r.path, 256, &pic, &err);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 30);  // a hang guard, not a speed goal
        const int64_t peak = test::peakMemory();
        // Decoding the 30000 x 30000 bomb would take 30000 × 30000 × 4 = 3.6e9 bytes. Staying
        // under the ceiling shows it was refused before its pixels were unpacked.
        EXPECT_LT(peak, kMemoryCeiling);
        if (r.error.empty()) {
            ASSERT_TRUE(ok) << err;
            EXPECT_EQ(pic.width, r.width);
            EXPECT_EQ(pic.height, r.height);
            // Pixels are packed with 4 bytes each and no padding; a 7 x 3 picture holds 84.
            EXPECT_EQ(pic.rgba.size(), size_t(r.width) * r.height * 4);
        } else if (r.error == "?") {
            // Corrupted bytes may still decode. Either the picture is read at its true 64 x 64, or
            // it is refused with a non-empty sentence.
            EXPECT_TRUE(ok ? pic.width == 64 && pic.height == 64 : !err.empty()) << err;
        } else {
            EXPECT_FALSE(ok);
            // Only the start of the sentence is compared, so the reader may add detail after it.
            EXPECT_EQ(err.substr(0, r.error.size()), r.error);
            EXPECT_EQ(pic.width, -1);  // untouched
        }
    }
}

}  // namespace
}  // namespace zul
