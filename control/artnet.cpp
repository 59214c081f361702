// control/artnet.cpp: the Art-Net sockets and the receive thread (POSIX sockets; they need no
// process-wide start-up), which also answers polls from the receive socket. See artnet.h for which
// thread owns what.
#include "control/artnet.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

#include "control/artnet_poll.h"

namespace zul {

static constexpr int kReceiveBytes = 1024;
static constexpr int kReceiveTimeoutMs = 200;  // how soon the receive loop sees `stop`
// Controllers poll every few seconds; one answer a second to each is plenty, and a cap on all
// answers keeps forged polls (naming someone else as the poller) from making this node a flood.
static constexpr double kPollerInterval = 1.0;
static constexpr int kAnswersPerSecond = 20;
static constexpr size_t kPollersKept = 32;

namespace {

// The universes each ArtNet sends, given by the main thread and read by its receive thread when it
// answers a poll.
struct Sending {
    int first = 0, count = 0;
};
std::mutex sendingLock;
std::map<const ArtNet*, Sending> sendingOf;

// What the receive thread remembers between polls.
struct PollAnswers {
    struct Poller {
        uint32_t ip = 0;
        double at = -1e9;
    };
    std::vector<Poller> pollers;
    double window = -1e9;  // start of the current second
    int inWindow = 0;      // answers in it
    int replies = 0;       // replies sent, for the node report
};

}  // namespace

void advertiseSending(const ArtNet& net, int firstUniverse, int count) {
    std::lock_guard<std::mutex> hold(sendingLock);
    sendingOf[&net] = {firstUniverse, count};
}

bool parseIpv4(const std::string& text, uint32_t* addr) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    *addr = a.s_addr;
    return true;
}

ArtNet::~ArtNet() {
    stopIn();
    {
        std::lock_guard<std::mutex> hold(sendingLock);
        sendingOf.erase(this);
    }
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

// The address this machine uses to reach `peer` (network byte order) and, where the system tells,
// the hardware address of the interface that has it; left zero when unknown.
static void localAddress(uint32_t peer, uint8_t ip[4], uint8_t mac[6]) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kArtNetPort);
    to.sin_addr.s_addr = peer;
    sockaddr_in self{};
    socklen_t size = sizeof self;
    const bool known = connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&self), &size) == 0;
    close(fd);
    if (!known) return;
    std::memcpy(ip, &self.sin_addr.s_addr, 4);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return;
    const char* name = nullptr;
    for (const ifaddrs* i = list; i && !name; i = i->ifa_next)
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET &&
            reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == self.sin_addr.s_addr)
            name = i->ifa_name;
    for (const ifaddrs* i = list; name && i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_PACKET || std::strcmp(i->ifa_name, name) != 0) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
        if (link->sll_halen == 6) std::memcpy(mac, link->sll_addr, 6);
    }
    freeifaddrs(list);
}

// Whether to answer this poller now; counts the answer when yes.
static bool mayAnswer(PollAnswers& a, uint32_t poller) {
    using namespace std::chrono;
    const double now = duration<double>(steady_clock::now().time_since_epoch()).count();
    auto known = std::find_if(a.pollers.begin(), a.pollers.end(), [&](const auto& p) { return p.ip == poller; });
    if (known != a.pollers.end() && now - known->at < kPollerInterval) return false;
    if (now - a.window >= 1) {
        a.window = now;
        a.inWindow = 0;
    }
    if (a.inWindow >= kAnswersPerSecond) return false;
    a.inWindow += 1;
    if (known == a.pollers.end()) {
        if (a.pollers.size() < kPollersKept)
            known = a.pollers.insert(a.pollers.end(), PollAnswers::Poller{});
        else  // the one heard from longest ago makes room
            known = std::min_element(a.pollers.begin(), a.pollers.end(),
                                     [](const auto& x, const auto& y) { return x.at < y.at; });
    }
    *known = {poller, now};
    return true;
}

void ArtNet::listen() {
    uint8_t buffer[kReceiveBytes];
    PollAnswers answers;
    while (!stop) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n =
            recvfrom(recvSocket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n <= 0) continue;  // the time-out, or an interrupted call: look at `stop` again
        if (isArtPoll(buffer, static_cast<size_t>(n))) {
            const uint32_t poller = from.sin_addr.s_addr;
            if (from.sin_family != AF_INET || poller == 0 || !mayAnswer(answers, poller)) continue;
            ArtNodeInfo node;
            localAddress(poller, node.ip, node.mac);
            node.ports.push_back({universe.load(), true, received.load() > 0});
            {
                std::lock_guard<std::mutex> hold(sendingLock);
                const Sending out = sendingOf[this];
                for (int u = 0; u < out.count; ++u)
                    node.ports.push_back({(out.first + u) & 0x7FFF, false, sent.load() > 0});
            }
            node.replies = answers.replies;
            // Unicast to the poller, on the Art-Net port whatever port the poll came from.
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(kArtNetPort);
            to.sin_addr.s_addr = poller;
            for (const ArtPollReply& reply : writeArtPollReplies(node)) {
                sendto(recvSocket, reply.data(), reply.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to),
                       sizeof to);
                answers.replies += 1;
            }
            continue;
        }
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
