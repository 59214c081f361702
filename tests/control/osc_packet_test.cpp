// OSC packets taken apart: messages, bundles (nested too), and packets malformed anywhere, which
// give nothing at all.
#include <gtest/gtest.h>

#include <lo/lo.h>

#include <cstdlib>

#include "control/osc_packet.h"

namespace zul {
namespace {

using Bytes = std::vector<uint8_t>;

// Takes the left side by value, appends the right and returns it, so building a packet never
// changes the caller's vector.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Prefixes an element with its byte count as four big-endian bytes, as each bundle element needs;
// a 3-byte element gets 0, 0, 0, 3 before it.
Bytes sized(const Bytes& element) {
    const uint32_t n = static_cast<uint32_t>(element.size());
    return Bytes{uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)} + element;
}

// "#bundle", an immediate time tag, then the elements with their sizes.
Bytes bundle(const std::vector<Bytes>& elements) {
    // Eight bytes of "#bundle" with its terminating zero, then an eight-byte time tag of 1, so the
    // first element's size word sits at bytes 16 to 19.
    Bytes b{'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (const Bytes& e : elements) b = b + sized(e);
    return b;
}

// A message liblo writes, with the arguments `add` puts in.
template <class Fn>
Bytes loMessage(const char* path, Fn add) {
    lo_message m = lo_message_new();
    add(m);
    size_t size = 0;
    // With no buffer given, liblo allocates the serialised bytes itself and sets size to their
    // count; they are copied out and then released with std::free.
    void* data = lo_message_serialise(m, path, nullptr, &size);
    Bytes out(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    std::free(data);
    lo_message_free(m);
    return out;
}

std::vector<OscMessage> decoded(const Bytes& b, bool* ok) {
    std::vector<OscMessage> out;
    *ok = decodeOscPacket(b.data(), b.size(), &out);
    return out;
}

TEST(OscPacket, MessagesAndBundles) {
    const Bytes xfade = encodeOscFloat("/mervok/xfade", 0.25f);
    const Bytes col = encodeOscInt("/mervok/col/3", 1);
    const Bytes text = loMessage("/mervok/xfade", [](lo_message m) { lo_message_add_string(m, "half"); });
    // Only the first argument's value is expected: 0.5 from the double while the types keep both
    // tags, and 0 for a string or for no argument.
    const Bytes two = loMessage("/a", [](lo_message m) {
        lo_message_add_double(m, 0.5);
        lo_message_add_int64(m, 7);
    });
    const Bytes none = loMessage("/mervok/tap", [](lo_message) {});
    const struct Case {
        const char* what;
        Bytes packet;
        std::vector<OscMessage> expected;
    } cases[] = {
        {"float", xfade, {{"/mervok/xfade", "f", 0.25}}},
        {"int", col, {{"/mervok/col/3", "i", 1}}},
        {"string", text, {{"/mervok/xfade", "s", 0}}},
        {"double then int64", two, {{"/a", "dh", 0.5}}},
        {"no arguments", none, {{"/mervok/tap", "", 0}}},
        {"bundle", bundle({xfade, col}), {{"/mervok/xfade", "f", 0.25}, {"/mervok/col/3", "i", 1}}},
        {"nested bundle", bundle({bundle({col}), xfade}), {{"/mervok/col/3", "i", 1}, {"/mervok/xfade", "f", 0.25}}},
        {"empty bundle", bundle({}), {}},
    };
    // Every case must decode and give its messages in order; a nested bundle's messages come out
    // where that bundle stands, so the inner col precedes xfade.
    for (const Case& c : cases) {
        bool ok = false;
        const std::vector<OscMessage> got = decoded(c.packet, &ok);
        EXPECT_TRUE(ok) << c.what;
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].address, c.expected[i].address) << c.what;
            EXPECT_EQ(got[i].types, c.expected[i].types) << c.what;
            EXPECT_DOUBLE_EQ(got[i].value, c.expected[i].value) << c.what;
        }
    }
}

TEST(OscPacket, MalformedPacketsGiveNothing) {
    const Bytes xfade = encodeOscFloat("/mervok/xfade", 0.25f);
    Bytes badTags = xfade;
    // The address "/mervok/xfade" is 13 bytes plus its zero, padded to 16, so byte 16 is the first
    // byte of the type tags.
    badTags[16] = 'x';  // the type tags must start with ','
    Bytes longBundle = bundle({xfade});
    // Byte 19 is the low byte of the element's size word: the 24-byte message now claims 28 while
    // only 24 bytes follow.
    longBundle[19] += 4;  // the element claims more bytes than there are
    Bytes deep = xfade;
    for (int i = 0; i < 12; ++i) deep = bundle({deep});
    const struct Case {
        const char* what;
        Bytes packet;
    } cases[] = {
        {"empty", {}},
        {"garbage", {0xFF, 0x00, 0x13, 0x37}},
        {"no terminating zero in the address", {'/', 'a', 'b', 'c'}},
        {"float cut short", Bytes(xfade.begin(), xfade.end() - 2)},
        {"bad type tags", badTags},
        {"bundle header cut short", Bytes{'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0}},
        {"element longer than the bundle", longBundle},
        {"element size not a multiple of 4", bundle({Bytes{'/', 'a', 0}})},
        {"a good message beside a bad one", bundle({xfade, Bytes{0xFF, 0xFF, 0xFF, 0xFF}})},
        {"bundles nested too deep", deep},
    };
    for (const Case& c : cases) {
        // Starting non-empty shows that a failing decode neither appends part of the packet nor
        // clears what was already there.
        std::vector<OscMessage> out{{"/kept", "f", 1}};
        EXPECT_FALSE(decodeOscPacket(c.packet.data(), c.packet.size(), &out)) << c.what;
        ASSERT_EQ(out.size(), 1u) << c.what;  // nothing of the packet was added
    }
}

}  // namespace
}  // namespace zul
