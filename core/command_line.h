// core/command_line.h: the program's options.
#pragma once

#include <string>
#include <vector>

namespace zul {

struct CommandLine {
    bool software = false;  // use the software OpenGL driver
    std::string selftest;   // folder
    std::string shots;      // folder
    std::string demoVideo;  // output file
    std::string importIn, importOut;  // mapper show -> show file
    std::string video, photo, mapper, review;  // inputs for the developer modes
    std::string ffmpeg = "ffmpeg";
    std::string encoder = "h264_nvenc";

    // The editor window hidden, no settings read, no splash, no software restart.
    bool toolMode() const {
        return !selftest.empty() || !shots.empty() || !demoVideo.empty() || !importIn.empty();
    }
};

// Reads the arguments left to right (args[0] is the program). An option whose value is missing
// is ignored; any other argument is skipped.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace zul
