// tests/support/hostile_media.cpp: see hostile_media.h. The PNG data is packed by hand: one
// fixed-code deflate block of a zero byte and then copies of 258 bytes from one byte back.
#include "tests/support/hostile_media.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

namespace zul::test {

namespace {

// Computes the table-driven CRC-32 that PNG chunks carry, over bytes [from, to) of `bytes`. The
// 256-entry table is built once, on first call, by the static initialiser.
uint32_t crc32(const std::string& bytes, size_t from, size_t to) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < to; ++i) c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends v as four bytes, most significant first, which is the byte order PNG lengths, sizes and
// CRCs use. For example, 13 gives 00 00 00 0D.
void put32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

// Writes length, type, data and CRC. The CRC covers the type and the data but not the length,
// which is why `start` is taken after the length is written.
void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png += type;
    png += data;
    put32(png, crc32(png, start, png.size()));
}

// Deflate bits go in least significant bit first; Huffman codes go in most significant bit first.
struct BitWriter {
    std::string out;
    uint32_t acc = 0;
    int used = 0;
    // Writes `count` bits of value, lowest bit first. The block header fields use this.
    void bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) push((value >> i) & 1);
    }
    // Writes `count` bits of value, highest bit first. The fixed Huffman codes use this.
    void code(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) push((value >> i) & 1);
    }
    void push(uint32_t bit) {
        // Bits fill each byte from its lowest bit up. A byte is emitted once eight bits are in it.
        acc |= bit << used;
        if (++used == 8) {
            out.push_back(static_cast<char>(acc));
            acc = 0;
            used = 0;
        }
    }
    // Pads a partial last byte with zero bits. This must run before the Adler-32 is appended,
    // which starts on a byte boundary.
    void flush() {
        if (used) out.push_back(static_cast<char>(acc));
        acc = 0;
        used = 0;
    }
};

// A zlib stream of n zero bytes.
std::string zeros(uint64_t n) {
    BitWriter w;
    // The two header bytes go in first, so the deflate bits start after them.
    w.out = std::string("\x78\x01", 2);
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed codes
    uint64_t left = n;
    // A distance-1 copy repeats the byte before it, so one literal zero must come first. With n =
    // 0 the block holds only its end code.
    if (left > 0) {
        w.code(0x30, 8);  // the literal 0
        --left;
    }
    // Each copy adds 258 zeros for 13 bits. For n = 1000: one literal, then 3 copies (774 bytes),
    // then 225 single literals.
    for (; left >= 258; left -= 258) {
        w.code(0xC5, 8);  // length 258
        w.code(0, 5);     // distance 1
    }
    for (; left > 0; --left) w.code(0x30, 8);
    w.code(0, 7);  // end of block
    w.flush();
    // For all-zero data the Adler-32 sum `a` stays 1 and `b` grows by 1 per byte. For n = 3 this
    // gives 0x00030001.
    put32(w.out, static_cast<uint32_t>((n % 65521) << 16 | 1));  // Adler-32 of zeros
    return w.out;
}

}  // namespace

std::string blackPng(int width, int height, uint64_t unpacked) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    // Each scanline starts with a filter-type byte, hence width + 1. For example, 64 x 64 gives
    // 4160 bytes. The arithmetic is done in 64 bits, so 30000 x 30000 (900,030,000) does not
    // overflow.
    chunk(png, "IDAT", zeros(unpacked ? unpacked : static_cast<uint64_t>(height) * (static_cast<uint64_t>(width) + 1)));
    chunk(png, "IEND", "");
    return png;
}

// Expects IHDR to be the first chunk, as blackPng writes it.
std::string withPngSize(std::string png, uint32_t width, uint32_t height) {
    std::string size;
    put32(size, width);
    put32(size, height);
    png.replace(16, 8, size);  // after the signature, IHDR's length and its type
    // The CRC is recomputed over the IHDR type and its 13 data bytes (12..28) and stored at
    // 29..32. Without this, a reader would reject the chunk instead of believing the new size.
    const uint32_t crc = crc32(png, 12, 29);
    std::string c;
    put32(c, crc);
    png.replace(29, 4, c);
    return png;
}

std::vector<SpecialFile> specialFiles(const std::string& dir, const std::string& extension) {
    namespace fs = std::filesystem;
    // The names are fifo, folder, loop and zero, each with the extension.
    std::vector<SpecialFile> files = {{"FIFO", dir + "fifo." + extension},
                                      {"folder", dir + "folder." + extension},
                                      {"symlink loop", dir + "loop." + extension},
                                      {"device", dir + "zero." + extension}};
    // Failures are not reported: `ec` and mkfifo's result are not checked, and the list is
    // returned regardless.
    std::error_code ec;
    mkfifo(files[0].path.c_str(), 0600);
    fs::create_directory(files[1].path, ec);
    // The two links point at each other (loop → loop-back → loop). The first link can be made
    // before its target exists.
    fs::create_symlink(dir + "loop-back." + extension, files[2].path, ec);
    fs::create_symlink(files[2].path, dir + "loop-back." + extension, ec);
    fs::create_symlink("/dev/zero", files[3].path, ec);
    return files;
}

void resetPeakMemory() {
    // On Linux, writing "5" to clear_refs resets VmHWM, the peak resident size that peakMemory
    // reads. If the file cannot be opened, nothing is reset.
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

int64_t peakMemory() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    int64_t kb = -1;
    // Stops at the VmHWM line. For example, "VmHWM: 2048 kB" gives 2097152 bytes.
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb < 0 ? -1 : kb * 1024;
}

int64_t childrenPeakMemory() {
    struct rusage use {};
    getrusage(RUSAGE_CHILDREN, &use);
    // Linux reports ru_maxrss in kilobytes. If getrusage fails, the zeroed struct gives 0.
    return static_cast<int64_t>(use.ru_maxrss) * 1024;
}

}  // namespace zul::test
