// control/osc_packet.h: OSC packets to and from bytes (liblo underneath): a received packet, a
// message or a bundle, becomes a list of messages; a message with one number becomes bytes. Any
// thread; no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zul {

struct OscMessage {
    std::string address;  // "/mervok/xfade"
    std::string types;    // OSC type tags of the arguments, "f" for one float
    double value = 0;     // the first argument when it is a number ('f', 'i', 'h', 'd'), else 0
};

// Every message of the packet, those of nested bundles in order (their time tags are not
// waited for). False for a packet that is malformed anywhere; `out` then gets nothing of it.
bool decodeOscPacket(const uint8_t* data, size_t size, std::vector<OscMessage>* out);

// The OSC bytes of `address` with one float argument, or one int argument.
std::vector<uint8_t> encodeOscFloat(const std::string& address, float value);
std::vector<uint8_t> encodeOscInt(const std::string& address, int value);

}  // namespace zul
