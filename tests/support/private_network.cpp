// tests/support/private_network.cpp: see private_network.h.
#include "tests/support/private_network.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zul::test {

// Reads errno, so it must be called straight after the failing call, before anything else can
// change errno.
static std::string failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno) + " (network tests run only in a private network namespace)";
}

// Returns an empty string on success. The flags are read first so that setting IFF_UP keeps the
// others.
static std::string bringLoopbackUp() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return failure("no socket for setting up the loopback");
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    std::string why;
    if (ioctl(fd, SIOCGIFFLAGS, &ifr) != 0) {
        why = failure("reading the loopback's flags");
    } else {
        ifr.ifr_flags |= IFF_UP;
        if (ioctl(fd, SIOCSIFFLAGS, &ifr) != 0) why = failure("bringing the loopback up");
    }
    close(fd);
    return why;
}

// Only the loopback may be there: anything else means this is not a fresh namespace.
static std::string onlyLoopback() {
    // The array ends at an entry whose if_index is 0. If several non-loopback interfaces exist,
    // the last one found is named.
    struct if_nameindex* names = if_nameindex();
    if (!names) return failure("listing the network interfaces");
    std::string why;
    for (struct if_nameindex* n = names; n->if_index != 0; ++n)
        if (std::strcmp(n->if_name, "lo") != 0) why = std::string("the namespace has the interface ") + n->if_name;
    if_freenameindex(names);
    return why;
}

bool enterPrivateNetwork(std::string* why) {
    // The lambda runs once per process. Later calls only copy its outcome and do not call unshare
    // again.
    static const std::string result = [] {
        if (unshare(CLONE_NEWNET) != 0) return failure("a private network namespace was refused");
        std::string w = bringLoopbackUp();
        // A loopback failure is reported before the interface check, which then runs only in a
        // namespace whose loopback is up.
        return w.empty() ? onlyLoopback() : w;
    }();
    *why = result;
    return result.empty();
}

}  // namespace zul::test
