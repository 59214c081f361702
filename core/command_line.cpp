// core/command_line.cpp: see command_line.h.
#include "core/command_line.h"

namespace zul {

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    struct Option {
        const char* name;
        std::string CommandLine::*value;
    };
    // Each option that takes one value maps to the CommandLine string it fills, through a pointer
    // to member.
    static const Option kOptions[] = {
        {"--selftest", &CommandLine::selftest}, {"--shots", &CommandLine::shots},
        {"--demo-video", &CommandLine::demoVideo}, {"--video", &CommandLine::video},
        {"--photo", &CommandLine::photo}, {"--mapper", &CommandLine::mapper},
        {"--review", &CommandLine::review}, {"--ffmpeg", &CommandLine::ffmpeg},
        {"--encoder", &CommandLine::encoder},
    };
    const size_t n = args.size();
    // Starts at 1 to skip the program's own name.
    for (size_t i = 1; i < n; ++i) {
        const std::string& a = args[i];
        if (a == "--software") {
            cl.software = true;
            continue;
        }
        if (a == "--import-mapper") {
            // Needs two more arguments; otherwise the option is dropped and the remaining
            // arguments are still read as options.
            if (i + 2 < n) {
                cl.importIn = args[i + 1];
                cl.importOut = args[i + 2];
                i += 2;
            }
            continue;
        }
        for (const Option& o : kOptions) {
            if (a == o.name) {
                // The next argument is taken as the value whatever it is, so "--video --software"
                // sets video to "--software"; a repeated option keeps its last value.
                if (i + 1 < n) cl.*o.value = args[++i];
                break;
            }
        }
    }
    return cl;
}

}  // namespace zul
