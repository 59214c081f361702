// control/midi.h: the MIDI input devices: lists them by name, opens and closes them by index and
// collects the channel messages their driver threads deliver into one locked queue that the main
// thread takes whole once a frame. Listing, opening and closing run on the main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zul {

// One received channel message.
struct MidiMsg {
    uint8_t status = 0;  // 0x80..0xEF: the type in the upper four bits, the channel 0..15 below
    uint8_t data1 = 0;   // 0..127: note or controller number
    uint8_t data2 = 0;   // 0..127: velocity or controller value; 0 for messages with one data byte
};

// Reads a channel message of `size` bytes. False for system messages (clock, active sensing,
// system exclusive), stray data bytes and empty input. Bytes the message does not have are 0:
// program change and channel pressure carry one data byte, and nothing past `size` is read.
bool decodeShort(const uint8_t* bytes, size_t size, MidiMsg* out);

// A port's name as the user sees it: the driver's name without the client:port numbers some
// drivers append (" 24:0"), which change when the device is plugged in again.
std::string midiPortName(const std::string& driverName);

class Midi {
public:
    static constexpr size_t kQueueLimit = 4096;

    Midi();
    ~Midi();  // closes every open device
    Midi(const Midi&) = delete;
    Midi& operator=(const Midi&) = delete;

    // One name per input device, in device-index order; empty when there is no MIDI system.
    std::vector<std::string> devices();
    // Opens and starts device `index` of the latest list. True at once if it is already open.
    bool open(int index, std::string* error = nullptr);
    // Stops and closes the device if it is open.
    void close(int index);
    void closeAll();
    // The open devices: index -> the name the device had when it was opened.
    std::map<int, std::string> opened() const;

    // Queues a message as if a device had sent it; any thread. Dropped when the queue is full.
    void post(const MidiMsg& msg);
    // The whole queue, oldest first, leaving it empty.
    std::vector<MidiMsg> take();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zul
