// control/artnet.h: the Art-Net sender and receiver: the send socket, the receive socket on UDP
// 6454 and the thread that keeps the last universe received. The main thread sends, starts and
// stops listening and takes the channels; the receive thread only fills the channel slot.
// Floor: control/, the devices; includes core/ at most and knows nothing of the program.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "control/artnet_packet.h"

namespace zul {


class ArtNet {
public:
    // Main thread: the last failure of sending or of starting to listen, for the panel; emptied
    // by a successful send. Texts: "Could not open a network socket", "That IP address is not
    // valid", "Sending failed (check the IP address and network)", "Port 6454 is in use by another
    // program".
    std::string error;
    std::atomic<int> received{0};  // input packets accepted (written by the receive thread)
    std::atomic<int> sent{0};      // packets sent

    ArtNet() = default;
    ~ArtNet();
    ArtNet(const ArtNet&) = delete;
    ArtNet& operator=(const ArtNet&) = delete;

    // Sends one ArtDmx packet of the first `count` bytes of `data` to the dotted IPv4 address on
    // port 6454 (broadcast addresses allowed). Main thread.
    bool send(const std::string& ip, int universe, const uint8_t* data, int count);
    // (Re)starts listening for `universe` on port 6454 of every interface. Main thread.
    bool startIn(int universe);
    // Stops listening and closes the receive socket. Main thread.
    void stopIn();
    bool listening() const { return recvSocket >= 0; }
    int listenUniverse() const { return universe; }

    // Copies the last received channels; true when a packet arrived since the last call (the
    // per-frame step is the one caller that consumes this flag). Main thread.
    bool latest(DmxChannels& out);
    // Copies the last received channels without taking the new-data flag: for a monitor.
    void peek(DmxChannels& out) const;

private:
    void listen();  // the receive thread's loop

    int sendSocket = -1;            // main thread; opened on the first send, kept to the end
    int recvSocket = -1;            // bound while listening; read by the receive thread
    std::thread receiver;
    std::atomic<bool> stop{false};
    std::atomic<int> universe{0};
    mutable std::mutex lock;        // guards channels and newData
    DmxChannels channels{};         // values beyond a short packet's length keep their contents
    bool newData = false;
    uint8_t sequence = 1;           // main thread; next ArtDmx sequence number, 1..255
};

// Parses dotted IPv4 text ("192.168.1.20", "255.255.255.255"); `addr` in network byte order.
bool parseIpv4(const std::string& text, uint32_t* addr);

// Sends `pixels` RGBA pixels as universes firstUniverse, firstUniverse + 1, ... of 170 pixels
// each, every value scaled by `gain` (0..1). Every universe is tried; the first failure's message
// stays in net.error even when a later universe goes out. False when any universe failed.
bool sendPixelStrip(ArtNet& net, const std::string& ip, int firstUniverse, const uint8_t* rgba, int pixels,
                    float gain);

}  // namespace zul
