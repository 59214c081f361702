// control/artnet_packet.h: the ArtDmx packet as bytes: writing one, checking a received datagram,
// and packing a strip of pixels into a universe's channels. Pure functions, any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zul {

constexpr int kArtNetPort = 6454;
constexpr int kArtDmxHeader = 18;       // bytes before the channel values
constexpr int kDmxChannels = 512;       // channels of one universe
constexpr int kPixelsPerUniverse = 170;  // RGB pixels that fit into one universe

using DmxChannels = std::array<uint8_t, kDmxChannels>;

struct ArtDmxPacket {
    std::array<uint8_t, kArtDmxHeader + kDmxChannels> bytes{};
    int size = 0;  // header plus data length: the bytes to send
};

// Data length that carries `count` channel values: even, 2..512.
int artDmxLength(int count);
// The sequence number after `s`: 1, 2, ..., 255, then 1 again; 0 is never used.
uint8_t nextArtDmxSequence(uint8_t s);
// Fills `p` with an ArtDmx packet for `universe` (15 bits: SubUni and Net) carrying the first
// `count` bytes of `data` (at most 512), padded with zeros to artDmxLength(count).
void writeArtDmx(ArtDmxPacket& p, uint8_t sequence, int universe, const uint8_t* data, int count);

// The channel values of a received datagram: `channels` points into it, `count` is 1..512.
// `channels` is nullptr when the datagram is not an ArtDmx packet for `universe` whose non-zero
// length it holds in full.
struct ArtDmxData {
    const uint8_t* channels = nullptr;
    int count = 0;
};
ArtDmxData parseArtDmx(const uint8_t* datagram, size_t size, int universe);

// Packs pixels first .. first + n - 1 of an RGBA strip of `pixels` pixels into `out` as R, G, B,
// each the integer part of the 8-bit value x `gain` (0..1), n = min(170, pixels - first); the rest
// of `out` is zero. Returns 3 n, the channel count to send.
int packPixelUniverse(const uint8_t* rgba, int pixels, int first, float gain, DmxChannels& out);

}  // namespace zul
