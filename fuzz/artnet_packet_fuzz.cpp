// fuzz/artnet_packet_fuzz.cpp: a received datagram through the ArtDmx parser and, when it is one
// for the listened universe, the console profiles. The first 4 bytes choose the profile, the first
// channel and the universe; the rest is the datagram.
#include <algorithm>
#include <cstring>

#include "root/artnet_console.h"
#include "control/artnet_packet.h"
#include "files/show_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zul;
    if (size < 4) return -1;
    static App& app = [] () -> App& {
        App& a = fuzz::theApp();
        newShow(a);
        return a;
    }();
    static uint8_t lastColumn = 0;
    const int profile = data[0] & 1;
    const int inStart = 1 + data[1] % 255 + (data[2] & 1) * 255;
    const int universe = data[3] & 0x7F;
    const ArtDmxData dmx = parseArtDmx(data + 4, size - 4, universe);
    if (!dmx.channels) return 0;
    if (dmx.count < 1 || dmx.count > kDmxChannels || dmx.channels < data + 4 + kArtDmxHeader ||
        dmx.channels + dmx.count > data + size)
        __builtin_trap();
    DmxChannels channels{};
    std::memcpy(channels.data(), dmx.channels, static_cast<size_t>(dmx.count));
    applyConsole(app, lastColumn, channels, profile, inStart);
    return 0;
}
