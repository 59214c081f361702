// app/dev_profile.h: --profile SHOW SECONDS OUT.json: plays a show in the hidden editor for a
// number of wall-clock seconds and writes where its frames' time went. Main thread.
#pragma once

#include <string>
#include <vector>

namespace zul {
struct App;
struct CommandLine;
struct PassTime;
struct StepTime;

// What a profile run gathered, frame by frame.
struct ProfileTotals {
    std::vector<double> frameSeconds;   // every frame's duration
    std::vector<PassTime> passSums;     // GPU ms summed per group and name over passFrames frames
    int passFrames = 0;
    std::vector<StepTime> stepSums;     // CPU ms summed per step over stepFrames frames
    int stepFrames = 0;
};

// Adds one frame's read-back passes (when `fresh`) and its steps to the totals.
void addProfileFrame(ProfileTotals& t, const std::vector<PassTime>& passes, bool fresh,
                     const std::vector<StepTime>& steps);
// The report: the frame-time distribution (mean, median, 90th and 99th percentiles, the slowest,
// a histogram), the mean GPU time per pass per frame, most expensive first, and the mean CPU time
// per step. Pretty JSON text.
std::string profileReport(const ProfileTotals& t, const std::string& extraJsonFields);

int profileTool(App& app, const CommandLine& cl);

}  // namespace zul
