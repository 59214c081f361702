// control/osc_packet.cpp: see osc_packet.h. Bundles are taken apart here; liblo reads and writes
// the messages.
#include "control/osc_packet.h"

#include <lo/lo.h>

#include <cstdlib>
#include <cstring>

namespace zul {

namespace {

// "#bundle" with its terminating zero, 8 bytes, compared exactly to tell a bundle from a message.
constexpr char kBundleTag[8] = {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0};
constexpr size_t kBundleHeader = 16;  // the tag and the 8-byte time tag
// Bundles nested deeper than this are rejected, which bounds the recursion in decode.
constexpr int kMaxBundleDepth = 8;

uint32_t bigEndian32(const uint8_t* p) {
    // Bytes 00 00 00 14 read as 20.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The cases are liblo's type tags 'f', 'i', 'h' and 'd'; any other first argument reads as 0.
double numberOf(char type, const lo_arg* a) {
    switch (type) {
        case LO_FLOAT: return a->f;
        case LO_INT32: return a->i;
        case LO_INT64: return static_cast<double>(a->h);
        case LO_DOUBLE: return a->d;
        default: return 0;
    }
}

bool decodeMessage(const uint8_t* data, size_t size, std::vector<OscMessage>* out) {
    // liblo reads from a buffer it may rearrange: hand it a copy.
    std::vector<uint8_t> copy(data, data + size);
    int result = 0;
    lo_message m = lo_message_deserialise(copy.data(), copy.size(), &result);
    if (!m) return false;
    OscMessage msg;
    const char* path = lo_get_path(copy.data(), static_cast<ssize_t>(copy.size()));
    msg.address = path ? path : "";
    const char* types = lo_message_get_types(m);
    msg.types = types ? types : "";
    // Only the first argument's value is kept, and only when there is an argument.
    if (!msg.types.empty()) msg.value = numberOf(msg.types[0], lo_message_get_argv(m)[0]);
    lo_message_free(m);
    out->push_back(std::move(msg));
    return true;
}

bool decode(const uint8_t* data, size_t size, int depth, std::vector<OscMessage>* out) {
    // Anything not starting with the bundle tag goes to liblo as a single message.
    if (size < sizeof kBundleTag || std::memcmp(data, kBundleTag, sizeof kBundleTag) != 0)
        return decodeMessage(data, size, out);
    if (depth >= kMaxBundleDepth || size < kBundleHeader) return false;
    size_t at = kBundleHeader;
    while (at < size) {
        if (size - at < 4) return false;
        const size_t length = bigEndian32(data + at);
        at += 4;
        // Each element is a nonzero multiple of 4 that fits: a 40-byte bundle with one 20-byte
        // message reads 20 at 16, moves to 20, decodes 20..40 and ends at 40.
        if (length == 0 || length % 4 != 0 || length > size - at) return false;
        if (!decode(data + at, length, depth + 1, out)) return false;
        at += length;
    }
    // A bundle with only its header has no elements and decodes to nothing, successfully.
    return true;
}

std::vector<uint8_t> serialise(lo_message m, const std::string& address) {
    size_t size = 0;
    void* bytes = lo_message_serialise(m, address.c_str(), nullptr, &size);
    std::vector<uint8_t> out;
    if (bytes) out.assign(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
    // Both the liblo buffer and the message are freed here; a failed serialisation yields an empty
    // vector.
    std::free(bytes);
    lo_message_free(m);
    return out;
}

}  // namespace

bool decodeOscPacket(const uint8_t* data, size_t size, std::vector<OscMessage>* out) {
    std::vector<OscMessage> found;
    // Decoding into a local list keeps a partly read packet out of `out`.
    if (!data || size == 0 || !decode(data, size, 0, &found)) return false;
    out->insert(out->end(), found.begin(), found.end());
    return true;
}

std::vector<uint8_t> encodeOscFloat(const std::string& address, float value) {
    lo_message m = lo_message_new();
    lo_message_add_float(m, value);
    return serialise(m, address);
}

std::vector<uint8_t> encodeOscInt(const std::string& address, int value) {
    lo_message m = lo_message_new();
    lo_message_add_int32(m, value);
    return serialise(m, address);
}

}  // namespace zul
