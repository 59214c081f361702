// control/artnet_poll.h: answering a controller's poll: recognising an ArtPoll, the replies that
// describe this node (pure functions, any thread), and the universes the pixel strip goes out on,
// which the main thread gives to the receive thread that answers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zul {

class ArtNet;

// A controller polls every few seconds; every node answers with its names, its addresses and the
// universes (Port-Addresses, 15 bits) of its ports. Many consoles send a universe only to the
// nodes that said they take it in.
constexpr int kArtPollReplySize = 239;
using ArtPollReply = std::array<uint8_t, kArtPollReplySize>;

// True for an ArtPoll (OpCode 0x2000) of at least its 14 bytes.
bool isArtPoll(const uint8_t* datagram, size_t size);

struct ArtNodePort {
    int address = 0;       // Port-Address, 0..32767
    bool takesIn = false;  // true: we listen to it (a console's universe); false: we send it (pixels)
    bool active = false;   // data has flowed on it
};

struct ArtNodeInfo {
    uint8_t ip[4] = {};   // the address the poller reaches us at
    uint8_t mac[6] = {};  // zero when unknown
    std::vector<ArtNodePort> ports;
    int replies = 0;      // replies sent before, for the node report's counter
};

// The replies describing the node: ports that share Net and Sub-Net go together, four to a reply,
// each reply with its own bind index (1, 2, ...). One reply without ports when there are none.
std::vector<ArtPollReply> writeArtPollReplies(const ArtNodeInfo& node);

// The universes the pixel strip goes out on, for the answers to polls (count 0: none). Main
// thread, every frame; the receive thread of `net` reads them when it answers.
void advertiseSending(const ArtNet& net, int firstUniverse, int count);

}  // namespace zul
