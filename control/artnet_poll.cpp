// control/artnet_poll.cpp: see artnet_poll.h. The layout of a reply is the protocol's; the
// answering itself (rate limits, addresses) is in artnet.cpp, on the receive thread.
#include "control/artnet_poll.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "control/artnet_packet.h"

namespace zul {

static constexpr uint8_t kArtNetId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', 0};
static constexpr uint8_t kOpPollHigh = 0x20, kOpPollReplyHigh = 0x21;  // OpCodes, low bytes 0x00

bool isArtPoll(const uint8_t* d, size_t size) {
    return size >= 14 && std::memcmp(d, kArtNetId, sizeof kArtNetId) == 0 && d[8] == 0 && d[9] == kOpPollHigh;
}

static void writeText(uint8_t* at, size_t room, const char* text) {
    std::memcpy(at, text, std::min(std::strlen(text), room - 1));  // the rest stays zero
}

std::vector<ArtPollReply> writeArtPollReplies(const ArtNodeInfo& node) {
    // Ports grouped by Net and Sub-Net (the reply states those once), in order of address.
    std::map<int, std::vector<ArtNodePort>> groups;
    for (const ArtNodePort& p : node.ports) groups[(p.address >> 4) & 0x7FF].push_back(p);
    std::vector<std::pair<int, std::vector<ArtNodePort>>> replies;
    for (auto& [netSub, ports] : groups)
        for (size_t i = 0; i < ports.size(); i += 4)
            replies.push_back({netSub, std::vector<ArtNodePort>(ports.begin() + i,
                                                                ports.begin() + std::min(i + 4, ports.size()))});
    if (replies.empty()) replies.push_back({0, {}});

    std::vector<ArtPollReply> out;
    int count = node.replies;
    for (size_t r = 0; r < replies.size(); ++r) {
        const auto& [netSub, ports] = replies[r];
        ArtPollReply b{};
        std::memcpy(b.data(), kArtNetId, sizeof kArtNetId);
        b[8] = 0;
        b[9] = kOpPollReplyHigh;
        std::memcpy(&b[10], node.ip, 4);
        b[14] = kArtNetPort & 0xFF;  // the port, low byte first
        b[15] = kArtNetPort >> 8;
        b[16] = 0;  // firmware version
        b[17] = 1;
        b[18] = static_cast<uint8_t>(netSub >> 4);   // Net
        b[19] = static_cast<uint8_t>(netSub & 0xF);  // Sub-Net
        b[20] = 0x00;                                // OEM code: unknown (0x00FF)
        b[21] = 0xFF;
        b[23] = 0xD0;  // indicators normal; addresses set here, not by the network
        writeText(&b[26], 18, "Mervok");
        writeText(&b[44], 64, "Mervok Visual Engine");
        char report[64];
        std::snprintf(report, sizeof report, "#0001 [%04d] Running", (count++ + 1) % 10000);
        writeText(&b[108], 64, report);
        b[173] = static_cast<uint8_t>(ports.size());
        for (size_t i = 0; i < ports.size(); ++i) {
            const ArtNodePort& p = ports[i];
            const uint8_t universe = static_cast<uint8_t>(p.address & 0xF);
            if (p.takesIn) {
                b[174 + i] = 0x80;  // Art-Net data to the outside: "output" in the protocol's words
                b[182 + i] = p.active ? 0x80 : 0;
                b[190 + i] = universe;
            } else {
                b[174 + i] = 0x40;  // put onto the network: an "input" port
                b[178 + i] = p.active ? 0x80 : 0;
                b[186 + i] = universe;
            }
        }
        b[200] = 0x02;  // style: a media server
        std::memcpy(&b[201], node.mac, 6);
        std::memcpy(&b[207], node.ip, 4);  // bind address: this node itself
        b[211] = static_cast<uint8_t>(r + 1);
        b[212] = 0x08;  // 15-bit Port-Addresses
        out.push_back(b);
    }
    return out;
}

}  // namespace zul
