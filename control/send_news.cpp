// control/send_news.cpp: see send_news.h.
#include "control/send_news.h"

namespace zul {

// The send failures that come from the network rather than from the settings.
static bool networkFailure(const std::string& error) {
    return error.rfind("Sending failed", 0) == 0 || error == "Could not open a network socket";
}

std::string sendNews(SendWatch& watch, const std::string& what, const std::string& error) {
    if (error.empty()) {
        if (!watch.failing) return {};
        watch.failing = false;
        return what + " sending works again";
    }
    if (watch.failing || !networkFailure(error)) return {};
    watch.failing = true;
    return what + " sending failed: " + error + ". It is tried again until the network is back";
}

}  // namespace zul
