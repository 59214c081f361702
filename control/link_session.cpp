// control/link_session.cpp: see link_session.h. The one file that includes the Link library (it
// brings asio with it). Main thread; Link runs its own threads behind `impl_->link`.
#include "control/link_session.h"

#include <ableton/Link.hpp>

#include <algorithm>
#include <cmath>

namespace zul {

static constexpr double kStartBpm = 120;

struct LinkSession::Impl {
    ableton::Link link{kStartBpm};
};

LinkSession::LinkSession() = default;
LinkSession::~LinkSession() = default;

void LinkSession::enable(bool on) {
    if (!impl_ && !on) return;
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->link.enable(on);
}

bool LinkSession::enabled() const { return impl_ && impl_->link.isEnabled(); }

int LinkSession::peers() const { return enabled() ? static_cast<int>(impl_->link.numPeers()) : 0; }

bool LinkSession::read(double* bpm, double* beat) const {
    if (!enabled()) return false;
    const auto state = impl_->link.captureAppSessionState();
    const auto now = impl_->link.clock().micros();
    *bpm = state.tempo();
    *beat = state.beatAtTime(now, kQuantum);
    return true;
}

void LinkSession::proposeTempo(double bpm) {
    if (!enabled()) return;
    auto state = impl_->link.captureAppSessionState();
    state.setTempo(bpm, impl_->link.clock().micros());
    impl_->link.commitAppSessionState(state);
}

}  // namespace zul
