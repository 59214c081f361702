// root/osc_dispatch.cpp: see osc_dispatch.h. Paths are checked against the targets table more
// strictly than MIDI links (a trailing element or a missing one names nothing), then acted on
// through the same table.
#include "root/osc_dispatch.h"

#include <algorithm>
#include <cmath>

#include "root/app.h"
#include "root/targets.h"

namespace zul {

static bool isNumber(char type) { return type == 'f' || type == 'i' || type == 'h' || type == 'd'; }

bool applyOscMessage(App& app, const OscMessage& m) {
    const std::string prefix = kOscPrefix;
    if (m.address.size() <= prefix.size() || m.address.compare(0, prefix.size(), prefix) != 0) return false;
    if (m.types.size() != 1 || !isNumber(m.types[0]) || !std::isfinite(m.value)) return false;
    MidiBinding b;
    b.target = m.address.substr(prefix.size());
    const TargetPath e = targetElements(b.target);
    const float x = static_cast<float>(std::clamp(m.value, 0.0, 1.0));
    if (valueRange(app, e, &b.min, &b.max)) {
        applyValue(app, b, x);
        return true;
    }
    if (!keyExists(app, e)) return false;
    const bool down = x >= 0.5f;
    // A shape follows the control's value itself: on while it is 1.
    if (Slice* slice = e[0] == "slice" ? targetSlice(app, e) : nullptr) {
        slice->on = down;
        return true;
    }
    b.mode = controlTarget(e)->follows ? 1 : 0;  // 1 holds (follows the key), 0 acts on the press
    applyKey(app, b, down, 1);
    return true;
}

}  // namespace zul
