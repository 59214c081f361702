// engine/frame_profile.h: where a frame's time goes: GPU time per pass from GL_TIME_ELAPSED queries
// kept in a ring and read back a few frames later (nothing waits for the GPU), CPU time of the
// main loop's steps, and the frame times of the last 10 seconds. Main thread; the queries run only
// while `on` (the Performance window is open, or a profile is being written).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/model.h"

namespace zul {

inline constexpr int kProfileRing = 4;            // frames in flight before a result is read
inline constexpr double kFrameHistorySeconds = 10;

struct PassTime {
    std::string group;  // "clip", "effect", "layer", "composition", "output windows", "interface"
    std::string name;   // what the user recognises: "Backgrounds: Plasma", "Hue on Scenes: Grid"
    double ms = 0;      // GPU milliseconds
};

struct StepTime {
    std::string name;  // "update", "interface", "video upload", "outputs", "Art-Net", ...
    double ms = 0;     // CPU milliseconds
};

struct FrameProfile {
    bool on = false;
    std::vector<PassTime> passes;  // the newest frame read back, in drawing order
    int passFrames = 0;            // frames whose passes were read back since `on`
    std::vector<StepTime> steps;   // this frame's CPU steps, in order
    struct Sample {
        double at = 0, seconds = 0;  // wall clock of the frame's end; its duration
    };
    std::deque<Sample> frames;  // the last kFrameHistorySeconds

    // The ring: per frame slot, its queries in the order the passes ran.
    struct Pending {
        GLname query = 0;
        std::string group, name;
    };
    std::array<std::vector<Pending>, kProfileRing> ring;
    int slot = 0;
    bool running = false;  // a query is open (GL_TIME_ELAPSED queries do not nest)
    std::vector<GLname> spare;
};

// Starts timing a pass on the GPU; nothing when profiling is off. A pass begun while another runs
// closes that one first.
void beginPass(FrameProfile& p, const char* group, const std::string& name);
void endPass(FrameProfile& p);
// Moves to the next frame of the ring: the frame that used this slot kProfileRing frames ago is
// read back into `passes` when its results are there (else dropped, never waited for).
void nextProfileFrame(FrameProfile& p);
// Records one frame's duration and drops samples older than kFrameHistorySeconds.
void noteFrameSample(FrameProfile& p, double now, double seconds);
// Adds a CPU step's duration to this frame's list (steps of the same name add up).
void noteStep(FrameProfile& p, const char* name, double seconds);
// Deletes the queries; the context must be current.
void releaseProfile(FrameProfile& p);

// The passes grouped by group and name and sorted, most expensive first.
std::vector<PassTime> passesByCost(const std::vector<PassTime>& passes);
// The p-th percentile (0..100) of the frame times in the history, seconds; 0 when empty.
double framePercentile(const FrameProfile& p, double percent);

}  // namespace zul
