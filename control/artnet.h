// control/artnet.h: the Art-Net sender and receiver. The sockets and the receive thread join here
// with the Art-Net work; until then it stays idle.
#pragma once

namespace zul {

struct App;

class ArtNet {
public:
    ArtNet() = default;
    ArtNet(const ArtNet&) = delete;
    ArtNet& operator=(const ArtNet&) = delete;
};

// Once a frame after the composition is rendered: console channels in, pixel strip out.
void artNetStep(App& app);

}  // namespace zul
