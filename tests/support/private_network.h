// tests/support/private_network.h: moves the calling thread (and every thread and program it
// starts afterwards) into a network namespace of its own with only the loopback interface up, so
// that packets a test sends never leave the machine.
#pragma once

#include <string>

namespace zul::test {

// Enters the namespace once per process; true when this thread is now in it. Otherwise `why`
// says what was refused, and the test must not send anything.
bool enterPrivateNetwork(std::string* why);

}  // namespace zul::test
