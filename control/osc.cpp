// control/osc.cpp: the OSC sockets and the receive thread (POSIX sockets). See osc.h for which
// thread owns what.
#include "control/osc.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <utility>

#include "control/artnet.h"

namespace zul {

static constexpr int kReceiveBytes = 65536;    // the largest UDP datagram
static constexpr int kReceiveTimeoutMs = 200;  // how soon the receive loop sees `stopping`

// stop joins the receive thread before its socket closes; the send socket, opened on the first
// send, closes here.
Osc::~Osc() {
    stop();
    if (sendSocket >= 0) close(sendSocket);
}

bool Osc::start(int port, bool allInterfaces) {
    // Stopping first joins any running receive thread, so a restart never leaves two loops
    // reading.
    stop();
    listenPort = port;
    listenAll = allInterfaces;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = "Could not open a network socket";
        return false;
    }
    timeval timeout{0, kReceiveTimeoutMs * 1000};
    // The time-out makes recv return at least every 200 ms, which is how listen notices stopping.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    at.sin_addr.s_addr = htonl(allInterfaces ? INADDR_ANY : INADDR_LOOPBACK);
    if (port < 1 || port > 65535 || bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        error = "Port " + std::to_string(port) + " is in use by another program";
        close(fd);
        return false;
    }
    error.clear();
    // The socket and the cleared flag are set before the thread starts, since listen reads both
    // from its first pass.
    recvSocket = fd;
    stopping = false;
    receiver = std::thread([this] { listen(); });
    return true;
}

void Osc::stop() {
    // The loop may need one time-out to see the flag, so this call can wait about 200 ms.
    stopping = true;
    if (receiver.joinable()) receiver.join();
    if (recvSocket >= 0) close(recvSocket);
    recvSocket = -1;
}

void Osc::listen() {
    std::vector<uint8_t> buffer(kReceiveBytes);
    while (!stopping) {
        const ssize_t n = recv(recvSocket, buffer.data(), buffer.size(), 0);
        if (n <= 0) continue;  // the time-out, or an interrupted call: look at `stopping` again
        std::lock_guard<std::mutex> hold(lock);
        // A full queue drops the new packet without counting it, so received counts only queued
        // packets.
        if (queue.size() >= kQueueLimit) continue;
        queue.emplace_back(buffer.begin(), buffer.begin() + n);
        received += 1;
    }
}

std::vector<std::vector<uint8_t>> Osc::take() {
    std::lock_guard<std::mutex> hold(lock);
    // Swaps in an empty queue under one lock, so no packet is lost or taken twice between the two
    // threads.
    return std::exchange(queue, {});
}

bool Osc::send(const std::string& ip, int port, const std::vector<uint8_t>& bytes) {
    // A socket that fails to open stays at -1 and is tried again on the next send.
    if (sendSocket < 0) {
        sendSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (sendSocket < 0) {
            sendError = "Could not open a network socket";
            return false;
        }
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (!parseIpv4(ip, &to.sin_addr.s_addr)) {
        sendError = "That IP address is not valid";
        return false;
    }
    if (port < 1 || port > 65535) {
        sendError = "That port is not valid";
        return false;
    }
    // MSG_DONTWAIT returns at once; a send that would block or goes out short counts as a failure.
    const ssize_t n = sendto(sendSocket, bytes.data(), bytes.size(), MSG_DONTWAIT,
                             reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (n != static_cast<ssize_t>(bytes.size())) {
        sendError = "Sending failed (check the IP address and network)";
        return false;
    }
    sendError.clear();
    sent += 1;
    return true;
}

}  // namespace zul
