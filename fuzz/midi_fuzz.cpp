// fuzz/midi_fuzz.cpp: MIDI messages as a driver delivers them, decoded and dispatched to a link
// whose target text comes from the input too (as a show file could give it). Input: a mode byte,
// the target up to a line feed, then messages, each a length byte (0..3) and its bytes.
#include <string>

#include "control/midi.h"
#include "root/midi_bindings.h"
#include "files/show_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zul;
    if (size < 2) return -1;
    static App& app = [] () -> App& {
        App& a = fuzz::theApp();
        loadShow(a, std::string(MERVOK_SOURCE_DIR) + "/tests/files/fixtures/full_show.zul.json", nullptr);
        return a;
    }();
    size_t at = 1;
    std::string target;
    while (at < size && data[at] != '\n' && target.size() < 200) target += static_cast<char>(data[at++]);
    ++at;
    MidiBinding link;
    link.target = target.empty() ? "master" : target;
    link.mode = data[0] % 3;
    bool first = true;
    while (at < size) {
        const size_t wanted = data[at++] % 4;
        const size_t length = std::min(wanted, size - at);
        MidiMsg msg;
        if (decodeShort(data + at, length, &msg)) {
            if (msg.status < 0x80 || msg.status > 0xEF || msg.data1 > 127 || msg.data2 > 127) __builtin_trap();
            if (first) {  // the link follows the first message, as learning would make it
                link.cc = (msg.status & 0xF0) == 0xB0;
                link.channel = msg.status & 0x0F;
                link.number = msg.data1;
                first = false;
            }
            app.midi.post(msg);
        }
        at += length;
    }
    app.show.bindings = {link};
    app.midiScanTime = app.engine.time;  // no device scan: the fuzzer has no MIDI system
    midiTick(app, 1.0 / 60);
    midiGates(app);
    (void)midiMessageName(link);
    return 0;
}
