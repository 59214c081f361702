// control/artnet.cpp: the per-frame Art-Net step; filled in with the Art-Net work.
#include "control/artnet.h"

#include "core/app.h"

namespace zul {

void artNetStep(App&) {}

}  // namespace zul
