// control/artnet.cpp: the Art-Net sockets and the receive thread (POSIX sockets; they need no
// process-wide start-up). See artnet.h for which thread owns what.
#include "control/artnet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>

namespace zul {

static constexpr int kReceiveBytes = 1024;
static constexpr int kReceiveTimeoutMs = 200;  // how soon the receive loop sees `stop`

bool parseIpv4(const std::string& text, uint32_t* addr) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    *addr = a.s_addr;
    return true;
}

ArtNet::~ArtNet() {
    stopIn();
    if (sendSocket >= 0) close(sendSocket);
}

bool ArtNet::send(const std::string& ip, int universe, const uint8_t* data, int count) {
    if (sendSocket < 0) {
        sendSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (sendSocket < 0) {
            error = "Could not open a network socket";
            return false;
        }
        const int yes = 1;  // so that 255.255.255.255 and subnet broadcasts can be sent to
        setsockopt(sendSocket, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
    }
    ArtDmxPacket packet;
    writeArtDmx(packet, sequence, universe, data, count);
    sequence = nextArtDmxSequence(sequence);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kArtNetPort);
    if (!parseIpv4(ip, &to.sin_addr.s_addr)) {
        error = "That IP address is not valid";
        return false;
    }
    // Never blocks the frame: a full send buffer loses the packet like any other failure.
    const ssize_t n = sendto(sendSocket, packet.bytes.data(), packet.size, MSG_DONTWAIT,
                             reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (n != packet.size) {
        error = "Sending failed (check the IP address and network)";
        return false;
    }
    sent += 1;
    error.clear();
    return true;
}

bool ArtNet::startIn(int newUniverse) {
    stopIn();
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = "Could not open a network socket";
        return false;
    }
    // Address reuse lets other Art-Net programs on this machine listen too, where they allow it.
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    timeval timeout{0, kReceiveTimeoutMs * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(kArtNetPort);
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        error = "Port 6454 is in use by another program";
        close(fd);
        return false;
    }
    recvSocket = fd;
    universe = newUniverse;
    stop = false;
    receiver = std::thread([this] { listen(); });
    return true;
}

void ArtNet::stopIn() {
    stop = true;
    if (receiver.joinable()) receiver.join();
    if (recvSocket >= 0) close(recvSocket);
    recvSocket = -1;
}

void ArtNet::listen() {
    uint8_t buffer[kReceiveBytes];
    while (!stop) {
        const ssize_t n = recv(recvSocket, buffer, sizeof buffer, 0);
        if (n <= 0) continue;  // the time-out, or an interrupted call: look at `stop` again
        const ArtDmxData dmx = parseArtDmx(buffer, static_cast<size_t>(n), universe);
        if (!dmx.channels) continue;
        std::lock_guard<std::mutex> hold(lock);
        std::copy_n(dmx.channels, dmx.count, channels.begin());
        newData = true;
        received += 1;
    }
}

bool ArtNet::latest(DmxChannels& out) {
    std::lock_guard<std::mutex> hold(lock);
    out = channels;
    const bool fresh = newData;
    newData = false;
    return fresh;
}

void ArtNet::peek(DmxChannels& out) const {
    std::lock_guard<std::mutex> hold(lock);
    out = channels;
}

bool sendPixelStrip(ArtNet& net, const std::string& ip, int firstUniverse, const uint8_t* rgba, int pixels,
                    float gain) {
    DmxChannels buffer;
    std::string failure;
    for (int u = 0; u < pixels; u += kPixelsPerUniverse) {
        const int count = packPixelUniverse(rgba, pixels, u, gain, buffer);
        if (!net.send(ip, firstUniverse + u / kPixelsPerUniverse, buffer.data(), count) && failure.empty())
            failure = net.error;
    }
    if (failure.empty()) return true;
    net.error = failure;
    return false;
}

}  // namespace zul
