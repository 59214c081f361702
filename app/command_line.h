// app/command_line.h: the program's options.
#pragma once

#include <string>
#include <vector>

namespace zul {

struct CommandLine {
    bool software = false;  // use the software OpenGL driver
    std::string selftest;   // folder
    std::string script;     // with selftest: the steps to run through the editor
    std::string shots;      // folder
    std::string demoVideo;  // output file
    std::string importIn, importOut;  // mapper show -> show file
    std::string video, photo, mapper, review;  // inputs for the developer modes
    std::string ffmpeg = "ffmpeg";
    std::string encoder = "h264_nvenc";
    std::string convertIn, convertOut;  // show file -> show file, through the reader and the writer
    std::string renderShow, renderOut;  // show file -> PNG of its picture
    // Options of --render, checked by the tool: seconds of engine time (default 2), an output
    // screen's picture instead of the composition, and the picture size "WxH".
    std::string renderTime, renderScreen, renderSize;
    // --render and --selftest listen to the system sound, as the editor does, instead of silence.
    bool audio = false;

    // The editor window hidden, no settings read, no splash, no software restart.
    bool toolMode() const {
        return !selftest.empty() || !shots.empty() || !demoVideo.empty() || !importIn.empty() ||
               !convertIn.empty() || !renderShow.empty();
    }
};

// Reads the arguments left to right (args[0] is the program). An option whose value is missing
// is ignored; any other argument is skipped.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace zul
