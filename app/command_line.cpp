// app/command_line.cpp: see command_line.h.
#include "app/command_line.h"

namespace zul {

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    struct Option {
        const char* name;
        std::string CommandLine::*value;
    };
    static const Option kOptions[] = {
        {"--selftest", &CommandLine::selftest}, {"--script", &CommandLine::script},
        {"--shots", &CommandLine::shots},
        {"--demo-video", &CommandLine::demoVideo}, {"--video", &CommandLine::video},
        {"--photo", &CommandLine::photo}, {"--mapper", &CommandLine::mapper},
        {"--review", &CommandLine::review}, {"--ffmpeg", &CommandLine::ffmpeg},
        {"--encoder", &CommandLine::encoder}, {"--time", &CommandLine::renderTime},
        {"--screen", &CommandLine::renderScreen}, {"--size", &CommandLine::renderSize},
    };
    struct PairOption {
        const char* name;
        std::string CommandLine::*first;
        std::string CommandLine::*second;
    };
    static const PairOption kPairs[] = {
        {"--import-mapper", &CommandLine::importIn, &CommandLine::importOut},
        {"--convert", &CommandLine::convertIn, &CommandLine::convertOut},
        {"--render", &CommandLine::renderShow, &CommandLine::renderOut},
    };
    const size_t n = args.size();
    for (size_t i = 1; i < n; ++i) {
        const std::string& a = args[i];
        if (a == "--software" || a == "--audio") {
            (a == "--software" ? cl.software : cl.audio) = true;
            continue;
        }
        bool pair = false;
        for (const PairOption& o : kPairs) {
            if (a != o.name) continue;
            pair = true;
            if (i + 2 < n) {
                cl.*o.first = args[i + 1];
                cl.*o.second = args[i + 2];
                i += 2;
            }
            break;
        }
        if (pair) continue;
        for (const Option& o : kOptions) {
            if (a == o.name) {
                if (i + 1 < n) cl.*o.value = args[++i];
                break;
            }
        }
    }
    return cl;
}

}  // namespace zul
