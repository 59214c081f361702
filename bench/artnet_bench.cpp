// bench/artnet_bench.cpp: the Art-Net work that is not the network itself: checking and applying
// received console packets (per packet, both profiles), and building a frame's output packets for
// the largest strip, 680 pixels in four universes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "root/artnet_console.h"
#include "control/artnet_packet.h"
#include "engine/engine.h"
#include "root/app.h"

namespace {

// What the receive thread and then the step do with one datagram: check it, copy its channels,
// apply them to a deck of 8 layers x 8 columns.
void BM_ReceiveAndApply(benchmark::State& state) {
    const int profile = static_cast<int>(state.range(0));
    zul::App app;
    zul::Engine& e = app.engine;
    for (int i = 0; i < 8; ++i) e.addLayer();
    e.ensureGrid();
    for (zul::Layer& l : e.comp.layers)
        for (zul::Clip& c : l.clips) c.kind = zul::KindGenerator;
    std::vector<uint8_t> data(512);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    zul::ArtDmxPacket packet;
    zul::writeArtDmx(packet, 1, 0, data.data(), 512);
    zul::DmxChannels channels{};
    uint8_t lastColumn = 0;
    uint8_t column = 0;
    for (auto _ : state) {
        packet.bytes[18 + 10] = column = static_cast<uint8_t>(column % 8 + 1);  // a new column each time
        const zul::ArtDmxData d = zul::parseArtDmx(packet.bytes.data(), packet.size, 0);
        std::copy_n(d.channels, d.count, channels.begin());
        zul::applyConsole(app, lastColumn, channels, profile, 1);
        benchmark::DoNotOptimize(e.comp.master.v);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiveAndApply)->Arg(0)->Arg(1)->ArgName("profile");

// One frame's output: 680 RGBA pixels scaled by the master into four ArtDmx packets.
void BM_BuildStripPackets680(benchmark::State& state) {
    const int pixels = 680;
    std::vector<uint8_t> rgba(pixels * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 13);
    zul::DmxChannels buffer;
    zul::ArtDmxPacket packets[4];
    uint8_t sequence = 1;
    for (auto _ : state) {
        for (int u = 0; u < pixels; u += zul::kPixelsPerUniverse) {
            const int count = zul::packPixelUniverse(rgba.data(), pixels, u, 0.8f, buffer);
            zul::writeArtDmx(packets[u / zul::kPixelsPerUniverse], sequence, u / zul::kPixelsPerUniverse,
                             buffer.data(), count);
            sequence = zul::nextArtDmxSequence(sequence);
        }
        benchmark::DoNotOptimize(packets[3].bytes.data());
    }
    state.SetItemsProcessed(state.iterations());  // frames
}
BENCHMARK(BM_BuildStripPackets680);

}  // namespace
