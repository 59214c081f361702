// ArtDmx packets as bytes: lengths, header layout, sequence numbers, the receive-side checks, the
// pixel strip split into universes, and the address parser. No sockets.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <random>
#include <vector>

#include "control/artnet.h"
#include "control/artnet_packet.h"

namespace zul {
namespace {

TEST(ArtDmx, LengthIsEvenAndWithin2To512) {
    // The length rounds an odd count up to the next even number and clamps it to 2..512, so 509
    // becomes 510 and 513 becomes 512.
    const int cases[][2] = {{-5, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 4}, {96, 96}, {509, 510}, {510, 510},
                            {511, 512}, {512, 512}, {513, 512}, {2000, 512}};
    for (const auto& c : cases) EXPECT_EQ(artDmxLength(c[0]), c[1]) << "count " << c[0];
}

// Filling the packet with 0xAA first shows that the writer zeroes the padding byte rather than
// leaving earlier contents in place.
TEST(ArtDmx, HeaderLayoutAndPadding) {
    const uint8_t data[3] = {10, 20, 30};
    ArtDmxPacket p;
    p.bytes.fill(0xAA);  // stale bytes must not leak into the padding
    writeArtDmx(p, 7, 0x1234, data, 3);
    // The universe 0x1234 is stored low byte first (0x34, 0x12), while the data length is stored
    // high byte first (0x00, 4).
    const uint8_t header[18] = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x50, 0x00, 14,
                                7, 0, 0x34, 0x12, 0x00, 4};
    // Three data bytes round up to a length of 4, so 18 header bytes plus 4 gives 22.
    ASSERT_EQ(p.size, 18 + 4);
    EXPECT_EQ(std::memcmp(p.bytes.data(), header, 18), 0);
    EXPECT_EQ(p.bytes[18], 10);
    EXPECT_EQ(p.bytes[20], 30);
    EXPECT_EQ(p.bytes[21], 0);
    // Net keeps 7 bits; a count of 0 still sends two zero bytes; more than 512 is cut.
    writeArtDmx(p, 1, 0xFFFF, nullptr, 0);
    // Byte 15 is the high byte of the universe, so writing 0xFFFF leaves 0x7F there.
    EXPECT_EQ(p.bytes[15], 0x7F);
    EXPECT_EQ(p.size, 20);
    EXPECT_EQ(p.bytes[18] | p.bytes[19], 0);
    std::vector<uint8_t> big(600, 9);
    writeArtDmx(p, 1, 0, big.data(), 600);
    EXPECT_EQ(p.size, 18 + 512);
    // The length field is read high byte first and shows the 600 bytes cut to 512.
    EXPECT_EQ(p.bytes[16] << 8 | p.bytes[17], 512);
    EXPECT_EQ(p.bytes[18 + 511], 9);
}

TEST(ArtDmx, SequenceCountsOneTo255AndNeverZero) {
    uint8_t s = 1;
    std::vector<int> seen;
    for (int i = 0; i < 258; ++i) {
        seen.push_back(s);
        s = nextArtDmxSequence(s);
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 2);
    // After 255 steps the sequence wraps to 1, not 0, so index 255 holds 1 and index 257 holds 3.
    EXPECT_EQ(seen[254], 255);
    EXPECT_EQ(seen[255], 1);
    EXPECT_EQ(seen[257], 3);
    EXPECT_EQ(nextArtDmxSequence(0), 1);
}

// A valid ArtDmx datagram for universe 2 with `length` declared and `data` bytes of values 1, 2, ...
std::vector<uint8_t> datagram(int universe, int length, int dataBytes) {
    // The sequence byte is fixed at 1, the universe goes in bytes 14 and 15 low byte first, and
    // the declared length goes in bytes 16 and 17 high byte first.
    std::vector<uint8_t> d = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x50, 0x00, 14, 1, 0,
                              uint8_t(universe & 0xFF), uint8_t(universe >> 8), uint8_t(length >> 8),
                              uint8_t(length & 0xFF)};
    for (int i = 0; i < dataBytes; ++i) d.push_back(uint8_t(i + 1));
    return d;
}

TEST(ArtDmx, ParserAcceptsOnlyWholeDmxPacketsOfItsUniverse) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int count;  // 0: refused
    };
    // The declared length limits the count, so trailing bytes are ignored and a length of 600
    // yields 512. A declared length longer than the bytes actually present is refused.
    std::vector<Case> cases = {
        {"valid", datagram(2, 6, 6), 6},
        {"extra bytes after the data", datagram(2, 4, 10), 4},
        {"universe past 255", datagram(0x102, 2, 2), 0},
        {"other universe", datagram(3, 6, 6), 0},
        {"length 0", datagram(2, 0, 4), 0},
        {"length past the datagram", datagram(2, 8, 7), 0},
        {"empty", {}, 0},
        {"longer than a universe", datagram(2, 600, 600), 512},
    };
    Case wrongId{"wrong ID", datagram(2, 6, 6), 0};
    // Byte 7 is the zero that ends the ID string.
    wrongId.bytes[7] = '!';
    Case poll{"poll opcode", datagram(2, 6, 6), 0};
    poll.bytes[9] = 0x20;
    Case swapped{"opcode bytes swapped", datagram(2, 6, 6), 0};
    // Swapping the opcode bytes gives 0x50 then 0x00, which shows that the opcode is matched in
    // one byte order only.
    std::swap(swapped.bytes[8], swapped.bytes[9]);
    Case shortOne{"short", datagram(2, 2, 2), 0};
    // Cutting the datagram to 17 bytes leaves it one byte short of the 18-byte header.
    shortOne.bytes.resize(17);
    cases.push_back(shortOne);
    cases.push_back(wrongId);
    cases.push_back(poll);
    cases.push_back(swapped);
    for (const Case& c : cases) {
        const ArtDmxData d = parseArtDmx(c.bytes.data(), c.bytes.size(), 2);
        EXPECT_EQ(d.count, c.count) << c.name;
        EXPECT_EQ(d.channels != nullptr, c.count > 0) << c.name;
        if (c.count > 0) {
            // The channels point into the caller's buffer just past the header.
            EXPECT_EQ(d.channels, c.bytes.data() + 18) << c.name;
            EXPECT_EQ(d.channels[0], 1) << c.name;
        }
    }
    // The 16-bit universe is matched whole.
    const std::vector<uint8_t> high = datagram(0x102, 2, 2);
    EXPECT_EQ(parseArtDmx(high.data(), high.size(), 0x102).count, 2);
    // Whatever a network may carry: never accepted, never read past the end.
    std::mt19937 rng(5);
    std::vector<uint8_t> junk(1024);
    for (int round = 0; round < 200; ++round) {
        for (uint8_t& b : junk) b = uint8_t(rng());
        // Each round passes a random prefix length between 0 and 1023 of fresh random bytes.
        EXPECT_EQ(parseArtDmx(junk.data(), rng() % junk.size(), 0).channels, nullptr);
    }
}

TEST(ArtDmx, WrittenPacketsParseBack) {
    std::vector<uint8_t> data(96);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 3);
    ArtDmxPacket p;
    // Writing 95 bytes sends a length of 96, so after parsing the last channel is the zero pad
    // byte.
    writeArtDmx(p, 9, 300, data.data(), 95);
    const ArtDmxData d = parseArtDmx(p.bytes.data(), p.size, 300);
    ASSERT_EQ(d.count, 96);
    EXPECT_EQ(std::memcmp(d.channels, data.data(), 95), 0);
    EXPECT_EQ(d.channels[95], 0);
}

// A strip of `pixels` RGBA pixels where pixel i is (i % 256, 255, 128, 7).
std::vector<uint8_t> strip(int pixels) {
    std::vector<uint8_t> s;
    for (int i = 0; i < pixels; ++i) s.insert(s.end(), {uint8_t(i % 256), 255, 128, 7});
    return s;
}

// Each universe holds 170 RGB pixels, which is 510 channels. With 171 pixels the second universe
// has 3 channels and is sent padded to 4.
TEST(ArtDmx, PixelStripSplitsInto170PixelUniverses) {
    struct Case {
        int pixels;
        std::vector<int> counts;    // channels per universe
        std::vector<int> lengths;   // data length sent per universe
    };
    const Case cases[] = {{32, {96}, {96}},
                          {170, {510}, {510}},
                          {171, {510, 3}, {510, 4}},
                          {680, {510, 510, 510, 510}, {510, 510, 510, 510}},
                          {1, {3}, {4}}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> rgba = strip(c.pixels);
        std::vector<int> counts, lengths;
        DmxChannels out;
        // u is the index of the first pixel of each universe, and u / kPixelsPerUniverse is that
        // universe's number.
        for (int u = 0; u < c.pixels; u += kPixelsPerUniverse) {
            out.fill(0xEE);
            const int count = packPixelUniverse(rgba.data(), c.pixels, u, 1.0f, out);
            counts.push_back(count);
            ArtDmxPacket p;
            writeArtDmx(p, 1, u / kPixelsPerUniverse, out.data(), count);
            lengths.push_back(p.bytes[16] << 8 | p.bytes[17]);
            // Pixel u lands at channel 0, alpha is dropped, and nothing stale stays behind.
            EXPECT_EQ(out[0], u % 256);
            EXPECT_EQ(out[1], 255);
            EXPECT_EQ(out[2], 128);
            // out[3] is the red value of pixel u + 1, which exists only when count is above 3. For
            // example, with 171 pixels and u = 170 the count is 3, so out[3] must be 0.
            EXPECT_EQ(out[3], (u + 1) % 256 * (count > 3));
            EXPECT_EQ(out[count], 0);
            EXPECT_EQ(out[511], 0);
        }
        EXPECT_EQ(counts, c.counts) << c.pixels << " pixels";
        EXPECT_EQ(lengths, c.lengths) << c.pixels << " pixels";
    }
}

TEST(ArtDmx, PixelsAreScaledByTheMasterGain) {
    const std::vector<uint8_t> white(4 * 4, 255);
    DmxChannels out;
    const float gains[] = {1.0f, 0.5f, 0.0f, 2.0f, -1.0f};
    // A gain of 0.5 gives 127 from 127.5, and gains of 2 and -1 are clamped to 255 and 0.
    const int expected[] = {255, 127, 0, 255, 0};
    for (int k = 0; k < 5; ++k) {
        // Four pixels at three channels each gives 12 channels.
        ASSERT_EQ(packPixelUniverse(white.data(), 4, 0, gains[k], out), 12);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], expected[k]) << "gain " << gains[k];
    }
}

TEST(ArtNetAddress, DottedIpv4Only) {
    uint32_t a = 0;
    EXPECT_TRUE(parseIpv4("255.255.255.255", &a));
    EXPECT_EQ(a, 0xFFFFFFFFu);
    EXPECT_TRUE(parseIpv4("127.0.0.1", &a));
    // The result is in network byte order.
    EXPECT_EQ(a, htonl(0x7F000001));
    EXPECT_TRUE(parseIpv4("2.255.0.10", &a));
    // Surrounding spaces, hex parts, IPv6, an octet of 256, and three or five parts are all
    // refused.
    for (const char* bad : {"", "localhost", "256.1.1.1", "1.2.3", "1.2.3.4.5", " 1.2.3.4", "1.2.3.4 ", "::1", "0x7f.0.0.1"})
        EXPECT_FALSE(parseIpv4(bad, &a)) << "'" << bad << "'";
}

}  // namespace
}  // namespace zul
