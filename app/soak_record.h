// app/soak_record.h: what a soak run (a self-test script played over and over against the wall
// clock) records: every frame's time, and every 30 s one line of DIR/soak-samples.jsonl with the
// resident memory, the live OpenGL objects, open files, threads and the frame times since the
// previous line. Each line is flushed as it is written, so a run that crashes leaves its records.
// Main thread.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zul {

inline constexpr double kSoakSampleSeconds = 30;
inline constexpr double kSlowFrameMs = 50;  // frames slower than this are listed with their step

struct SoakRecord {
    std::FILE* out = nullptr;
    double start = 0;       // wall-clock seconds of the run's start
    double lastSample = 0;  // wall-clock seconds of the previous line
    int round = 0;          // times the script has been played through, counting the one running
    // Since the previous line: the frames' times in milliseconds, apart from those of a show being
    // opened, which are only counted and their longest kept.
    std::vector<double> frameMs;
    std::vector<double> runFrameMs;  // every frame of the run outside loading, for the last line
    int loadingFrames = 0;
    double loadingMaxMs = 0;
    struct Slow {
        double at = 0, ms = 0;
        std::string step;
    };
    std::vector<Slow> slow;  // at most a few per line: what the slowest frames were doing
    std::string step;        // the step being played, as its JSON text
    // What arrived from outside so far, kept up to date by the player: OSC packets and Art-Net
    // frames received.
    long oscReceived = 0, artNetReceived = 0;
};

// Opens DIR/soak-samples.jsonl (replaced) and writes the first line. False with a sentence.
bool startSoakRecord(SoakRecord& record, const std::string& dir, double now, std::string* err);
// One frame of `seconds` that ended at `now`; `loading` when a show was being opened.
void noteSoakFrame(SoakRecord& record, double now, double seconds, bool loading);
// Writes a line when kSoakSampleSeconds have passed since the previous one (or always when
// `force`), then starts counting afresh.
void soakSample(SoakRecord& record, double now, bool force);
// The last line, which adds the whole run's frame figures ("runFrames", "runFrameMedianMs",
// "runFrameP99Ms", "runFrameMaxMs", "runFramesOver50ms"), and closes the file.
void endSoakRecord(SoakRecord& record, double now);

}  // namespace zul
