// control/osc.h: the OSC sockets: a UDP server with its receive thread, which queues the packets
// it gets, and a send socket. The main thread starts and stops listening, takes the queue, sends
// and counts what it ignored; the receive thread only appends to the queue.
// Floor: control/, the devices; includes core/ at most and knows nothing of the program.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zul {


class Osc {
public:
    static constexpr size_t kQueueLimit = 4096;  // packets waiting; more are dropped

    // Main thread, for the panel: why listening failed ("Could not open a network socket", "Port N
    // is in use by another program"), emptied when it starts; why the last send failed ("That IP
    // address is not valid", "That port is not valid", "Sending failed (check the IP address and
    // network)"), emptied by a successful send.
    std::string error, sendError;
    std::atomic<int> received{0};  // packets queued (written by the receive thread)
    int ignored = 0;               // main thread: messages and packets not acted on
    int sent = 0;                  // main thread: messages sent

    Osc() = default;
    ~Osc();
    Osc(const Osc&) = delete;
    Osc& operator=(const Osc&) = delete;

    // (Re)starts listening on UDP `port` of 127.0.0.1, or of every interface. Main thread.
    bool start(int port, bool allInterfaces);
    void stop();
    bool listening() const { return recvSocket >= 0; }
    int port() const { return listenPort; }
    bool allInterfaces() const { return listenAll; }

    // The queued packets, oldest first, leaving the queue empty. Main thread.
    std::vector<std::vector<uint8_t>> take();
    // Sends one packet to the dotted IPv4 address and port without blocking. Main thread.
    bool send(const std::string& ip, int port, const std::vector<uint8_t>& bytes);

private:
    void listen();  // the receive thread's loop

    int recvSocket = -1;  // bound while listening; read by the receive thread
    int sendSocket = -1;  // main thread; opened on the first send
    int listenPort = 0;
    bool listenAll = false;
    std::thread receiver;
    std::atomic<bool> stopping{false};
    std::mutex lock;  // guards queue
    std::vector<std::vector<uint8_t>> queue;
};

}  // namespace zul
