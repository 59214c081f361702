// app/command_line.h: the program's options and the file it opens, read strictly: an unknown
// option, a second file or a developer option without its value stops the program with the usage
// before any window opens. Main thread, before start-up.
#pragma once

#include <string>
#include <vector>

namespace zul {

struct CommandLine {
    // The file to open in the editor (a show, a Mervok Mapper show or a mapping file, told apart
    // by content); also opened by a --selftest --script run after its new show.
    std::string file;
    bool help = false;      // print the usage on standard output and exit 0
    bool version = false;   // print "Mervok Visual Engine <version>" and exit 0
    bool software = false;  // use the software OpenGL driver
    std::string selftest;   // folder
    std::string script;     // with selftest: the steps to run through the editor
    // With script: the data folder whose settings and window layout the run reads and writes, as a
    // user's run does with the data folder (a journey that restarts the editor); empty: neither.
    std::string userdata;
    // With script: play it round after round for this many seconds of the wall clock (a soak run),
    // recording memory, OpenGL objects, files, threads and frame times; 0: once, on a steady clock.
    double soakSeconds = 0;
    std::string shots;      // folder
    std::string demoVideo;  // output file
    std::string importIn, importOut;  // mapper show -> show file
    std::string video, photo, mapper, review;  // inputs for the developer modes
    std::string convertIn, convertOut;  // show file -> show file, through the reader and the writer
    std::string renderShow, renderOut;  // show file -> PNG of its picture
    // Options of --render: seconds of engine time (0..3600), an output screen's picture instead of
    // the composition (-1), and the picture size (0 x 0: the composition's or the display's).
    double renderSeconds = 2;
    int renderScreen = -1;
    int renderWidth = 0, renderHeight = 0;
    // A video output (.mp4 or .mkv): --duration seconds (above 0, up to 3600) at --fps pictures a
    // second (1..120), from time 0.
    double renderDuration = 0;
    int renderFps = 30;
    bool renderTimeGiven = false;
    // --render and --selftest listen to the system sound, as the editor does, instead of silence.
    bool audio = false;
    // Generators always at full size and Automatic never steps: runs that compare exact pictures.
    bool fullQuality = false;
    // --profile SHOW SECONDS OUT.json: plays a show headless for that long and writes its timings.
    std::string profileShow, profileOut;
    double profileSeconds = 0;
    // Why the arguments cannot be used ("--convert needs 2 values"); empty when they can. The
    // program then prints it with usageText() on standard error and exits with kUsageExitStatus.
    std::string error;

    // The editor window hidden, no settings read, no splash, no software restart.
    bool toolMode() const {
        return !selftest.empty() || !shots.empty() || !demoVideo.empty() || !importIn.empty() ||
               !convertIn.empty() || !renderShow.empty() || !profileShow.empty();
    }
};

inline constexpr int kUsageExitStatus = 2;

// Whether --render writes a video: an output named .mp4 or .mkv (any case).
bool renderIsVideo(const CommandLine& cl);

// Reads the arguments left to right (args[0] is the program). An argument that is not an option
// is the file; everything after "--" is too. An option's value is the next argument; a value that is missing, empty or itself
// one of the options is an error, and so is a --time, --screen or --size value that is not
// wholly a plain decimal number in its range ("2.5", "1", "1280x720").
CommandLine parseCommandLine(const std::vector<std::string>& args);
// What the options are: on standard output for --help, on standard error with an error.
std::string usageText();
// "Mervok Visual Engine 0.4.0", for --version.
std::string versionText();

}  // namespace zul
