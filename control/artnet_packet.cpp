// control/artnet_packet.cpp: see artnet_packet.h.
#include "control/artnet_packet.h"

#include <algorithm>
#include <cstring>

namespace zul {

static constexpr uint8_t kArtNetId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', 0};
static constexpr uint8_t kOpDmxLow = 0x00, kOpDmxHigh = 0x50;  // OpCode 0x5000, low byte first
static constexpr uint8_t kProtocolVersion = 14;

// Odd counts round up to the next even length: 3 gives (3 + 1) & ~1 = 4; 0 or 1 gives 2, and 600
// is capped at 512.
int artDmxLength(int count) {
    if (count < 2) return 2;
    if (count > kDmxChannels) return kDmxChannels;
    return (count + 1) & ~1;
}

uint8_t nextArtDmxSequence(uint8_t s) { return s >= 255 ? 1 : static_cast<uint8_t>(s + 1); }

void writeArtDmx(ArtDmxPacket& p, uint8_t sequence, int universe, const uint8_t* data, int count) {
    const int length = artDmxLength(count);
    // A negative count copies nothing, so the memset below zeroes the whole minimum length of 2.
    const int copied = std::clamp(count, 0, kDmxChannels);
    uint8_t* b = p.bytes.data();
    std::memcpy(b, kArtNetId, sizeof kArtNetId);
    b[8] = kOpDmxLow;
    b[9] = kOpDmxHigh;
    b[10] = 0;
    b[11] = kProtocolVersion;
    b[12] = sequence;
    b[13] = 0;  // physical port
    // The universe goes low byte first, with only 7 bits in the high byte: universe 300 gives
    // bytes 44 and 1.
    b[14] = static_cast<uint8_t>(universe & 0xFF);
    b[15] = static_cast<uint8_t>((universe >> 8) & 0x7F);
    // The length, unlike the OpCode and universe, is written high byte first.
    b[16] = static_cast<uint8_t>(length >> 8);
    b[17] = static_cast<uint8_t>(length & 0xFF);
    if (copied > 0) std::memcpy(b + kArtDmxHeader, data, copied);
    std::memset(b + kArtDmxHeader + copied, 0, length - copied);
    p.size = kArtDmxHeader + length;
}

ArtDmxData parseArtDmx(const uint8_t* d, size_t size, int universe) {
    if (size < kArtDmxHeader || std::memcmp(d, kArtNetId, sizeof kArtNetId) != 0) return {};
    if (d[8] != kOpDmxLow || d[9] != kOpDmxHigh) return {};
    if ((d[14] | d[15] << 8) != universe) return {};
    const int length = d[16] << 8 | d[17];
    // A length larger than the datagram holds is rejected; a length above 512 is accepted but
    // capped below.
    if (length == 0 || size < static_cast<size_t>(length) + kArtDmxHeader) return {};
    return {d + kArtDmxHeader, std::min(length, kDmxChannels)};
}

int packPixelUniverse(const uint8_t* rgba, int pixels, int first, float gain, DmxChannels& out) {
    out.fill(0);
    gain = std::clamp(gain, 0.0f, 1.0f);  // keeps every product inside 0..255
    // Universe pixels start at `first`: with 400 pixels and first = 340, n = 60; first past the
    // end gives n = 0.
    const int n = std::clamp(pixels - first, 0, kPixelsPerUniverse);
    // Each pixel takes four bytes, so the alpha byte is skipped.
    const uint8_t* px = rgba + static_cast<size_t>(first) * 4;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) out[3 * i + c] = static_cast<uint8_t>(px[4 * i + c] * gain);
    return 3 * n;
}

}  // namespace zul
