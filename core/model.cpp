// core/model.cpp: the display names of the model's small enumerations.
#include "core/model.h"

namespace zul {

const char* modName(int mode) {
    static const char* const kNames[] = {"Off", "Sine (BPM)", "Saw (BPM)", "Square (BPM)",
                                         "Random (BPM)", "Audio level", "Bass", "Beat"};
    return mode >= 0 && mode < 8 ? kNames[mode] : "?";
}

const char* blendName(int mode) {
    static const char* const kNames[] = {"Alpha",   "Add",        "Screen",  "Multiply", "Lighten",
                                         "Darken",  "Difference", "Overlay", "Subtract", "Luma key"};
    return mode >= 0 && mode < 10 ? kNames[mode] : "?";
}

}  // namespace zul
