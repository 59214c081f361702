// control/link_session.h: the tempo and beat phase shared with other music programs on the network
// (Ableton Link). The library's own threads find the peers; the main thread switches the session
// on and off, reads it and proposes tempo changes.
// Floor: control/, the devices; includes core/ at most and knows nothing of the program.
#pragma once

#include <memory>

namespace zul {

class LinkSession {
public:
    static constexpr double kQuantum = 4;  // beats of the shared bar

    LinkSession();
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // Joins or leaves the session; nothing is started until the first time it is switched on.
    void enable(bool on);
    bool enabled() const;
    int peers() const;  // other programs in the session; 0 when off
    // The session's tempo and beat at this moment; false, and nothing set, when off.
    bool read(double* bpm, double* beat) const;
    // Asks the session to take this tempo from now on.
    void proposeTempo(double bpm);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zul
