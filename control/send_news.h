// control/send_news.h: what the user hears about sending over the network (Art-Net pixels, OSC
// state): one sentence when it starts failing (a cable pulled, an interface down) and one when it
// works again, never one a frame. Sending itself goes on being tried quietly. Main thread.
#pragma once

#include <string>

namespace zul {

struct SendWatch {
    bool failing = false;  // the last round of sends did not go out and that was told
};

// After one round of sends of `what` ("Art-Net"): `error` is empty when it went out, else why not.
// Returns the sentence to say, or empty text. Only failures of the network count: a wrong address
// is the panel's to show beside its field, while the user types.
std::string sendNews(SendWatch& watch, const std::string& what, const std::string& error);

}  // namespace zul
