// core/picture_read.cpp: see picture_read.h. The picture decoder is compiled into this file alone,
// with every allocation it makes counted against kPictureMemoryBudget on the decoding thread.
#include "core/picture_read.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/media_file.h"

namespace zul {
namespace {

// Bytes the decoder holds on this thread; each block carries its size in front of it.
thread_local size_t gDecoderBytes = 0;
thread_local bool gOverBudget = false;
constexpr size_t kHeader = 16;  // keeps the blocks as aligned as malloc's

void* budgetAlloc(size_t n) {
    if (n > kPictureMemoryBudget - gDecoderBytes) {
        gOverBudget = true;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(n + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &n, sizeof n);
    gDecoderBytes += n;
    return block + kHeader;
}

size_t blockSize(void* p) {
    size_t n = 0;
    std::memcpy(&n, static_cast<unsigned char*>(p) - kHeader, sizeof n);
    return n;
}

void budgetFree(void* p) {
    if (!p) return;
    gDecoderBytes -= blockSize(p);
    std::free(static_cast<unsigned char*>(p) - kHeader);
}

void* budgetRealloc(void* p, size_t n) {
    if (!p) return budgetAlloc(n);
    const size_t old = blockSize(p);
    if (n > old && n - old > kPictureMemoryBudget - gDecoderBytes) {
        gOverBudget = true;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::realloc(static_cast<unsigned char*>(p) - kHeader, n + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &n, sizeof n);
    gDecoderBytes = gDecoderBytes - old + n;
    return block + kHeader;
}

}  // namespace
}  // namespace zul

#define STBI_MALLOC(n) zul::budgetAlloc(n)
#define STBI_REALLOC(p, n) zul::budgetRealloc(p, n)
#define STBI_FREE(p) zul::budgetFree(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#define STBI_ONLY_PSD
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop
#include <stb_image_resize.h>

namespace zul {

// The decoder writes past a Huffman table that holds more than 256 codes (a corrupt JPEG): such a
// file is refused before it is decoded. Walks the JPEG's segments the way the decoder does,
// skipping the coded data between them; true for anything that is not a JPEG.
static bool jpegTablesFit(FILE* f) {
    std::rewind(f);
    const bool jpeg = std::getc(f) == 0xFF && std::getc(f) == 0xD8;
    bool fit = true;
    while (jpeg && fit) {
        int c = std::getc(f);
        if (c == EOF) break;
        if (c != 0xFF) continue;  // coded data
        do c = std::getc(f);
        while (c == 0xFF);
        if (c == EOF || c == 0xD9) break;                       // the end of the picture
        if (c == 0x00 || c == 0x01 || (c >= 0xD0 && c <= 0xD8)) continue;  // no length follows
        const int hi = std::getc(f), lo = std::getc(f);
        if (hi == EOF || lo == EOF) break;
        long left = (hi << 8 | lo) - 2;
        if (left < 0) break;
        const long end = std::ftell(f) + left;
        while (c == 0xC4 && left > 0) {  // one or more Huffman tables, read as the decoder reads them
            std::getc(f);
            int codes = 0;
            for (int i = 0; i < 16; ++i) codes += std::max(std::getc(f), 0);
            fit = codes <= 256;
            left -= 17 + codes;
            if (!fit || std::fseek(f, codes, SEEK_CUR) != 0) break;
        }
        if (std::fseek(f, end, SEEK_SET) != 0) break;
    }
    std::rewind(f);
    return fit;
}

// Reads the size the header states and refuses what cannot or must not be decoded; the file
// stays open either way.
static bool checkHeader(FILE* file, int64_t maxPixels, int* w, int* h, std::string* err) {
    auto fail = [err](const std::string& why) {
        if (err) *err = why;
        return false;
    };
    if (!jpegTablesFit(file)) return fail("This picture is damaged and could not be read (bad Huffman table)");
    int n = 0;
    if (!stbi_info_from_file(file, w, h, &n)) {
        // The decoder refuses some absurd sizes while reading the header already; a PNG says so.
        unsigned char head[24] = {};
        const bool png = std::fseek(file, 0, SEEK_SET) == 0 && std::fread(head, 1, sizeof head, file) == sizeof head &&
                         std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0;
        std::rewind(file);
        auto be32 = [](const unsigned char* b) {
            return int64_t{b[0]} << 24 | int64_t{b[1]} << 16 | int64_t{b[2]} << 8 | int64_t{b[3]};
        };
        if (png && be32(head + 16) * be32(head + 20) > maxPixels)
            return fail(tooManyPixelsMessage("picture", be32(head + 16), be32(head + 20), maxPixels));
        return fail("This is not a picture the program can read");
    }
    if (*w <= 0 || *h <= 0 || int64_t{*w} * *h > maxPixels) return fail(tooManyPixelsMessage("picture", *w, *h, maxPixels));
    return true;
}

bool pictureReadsQuickly(const std::string& path) {
    const int fd = openMediaFile(path, nullptr);
    if (fd < 0) return true;  // refused at once
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return true;
    }
    struct stat st {};
    int w = 0, h = 0;
    const bool quick = fstat(fd, &st) == 0 && st.st_size <= kQuickPictureBytes &&
                       (!checkHeader(file, kMaxMediaPixels, &w, &h, nullptr) || int64_t{w} * h <= kQuickPicturePixels);
    std::fclose(file);
    return quick;
}

bool readPicture(const std::string& path, int maxSide, Picture* out, std::string* err, int64_t maxPixels) {
    auto fail = [err](const std::string& why) {
        if (err) *err = why;
        return false;
    };
    const int fd = openMediaFile(path, err);
    if (fd < 0) return false;
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return fail("Could not open the file");
    }
    int w = 0, h = 0;
    if (!checkHeader(file, maxPixels, &w, &h, err)) {
        std::fclose(file);
        return false;
    }
    int n = 0;
    gOverBudget = false;
    unsigned char* pixels = stbi_load_from_file(file, &w, &h, &n, 4);
    std::fclose(file);
    if (!pixels) {
        if (gOverBudget)
            return fail("This picture needs more memory than a picture may take (" +
                        std::to_string(kPictureMemoryBudget >> 20) + " MB): its data unpacks to far more than it says");
        const char* reason = stbi_failure_reason();
        return fail(std::string("This picture is damaged and could not be read") +
                    (reason && *reason ? std::string(" (") + reason + ")" : ""));
    }
    Picture pic;
    if (maxSide > 0 && (w > maxSide || h > maxSide)) {
        // Kept whole but smaller: a texture the driver refuses would show nothing at all.
        const double f = static_cast<double>(maxSide) / std::max(w, h);
        pic.width = std::clamp(static_cast<int>(w * f), 1, maxSide);
        pic.height = std::clamp(static_cast<int>(h * f), 1, maxSide);
        pic.rgba.resize(static_cast<size_t>(pic.width) * pic.height * 4);
        stbir_resize_uint8(pixels, w, h, 0, pic.rgba.data(), pic.width, pic.height, 0, 4);
    } else {
        pic.width = w;
        pic.height = h;
        pic.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    }
    stbi_image_free(pixels);
    *out = std::move(pic);
    return true;
}

}  // namespace zul
