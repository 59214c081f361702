// app/command_line.cpp: see command_line.h.
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "ui/windows.h"

namespace zul {

namespace {

// Binds a single-value option's name to the CommandLine string it fills; the parser assigns it
// through the member pointer as cl.*o.value.
struct Option {
    const char* name;
    std::string CommandLine::*value;
};
// Options that take exactly one value, stored verbatim with no parsing or checks on its content.
const Option kOptions[] = {
    {"--selftest", &CommandLine::selftest}, {"--script", &CommandLine::script},
    {"--shots", &CommandLine::shots},       {"--video", &CommandLine::video},
    {"--photo", &CommandLine::photo},       {"--mapper", &CommandLine::mapper},
    {"--review", &CommandLine::review},     {"--userdata", &CommandLine::userdata},
    {"--demo-video", &CommandLine::demoVideo},
};
struct PairOption {
    const char* name;
    std::string CommandLine::*first;
    std::string CommandLine::*second;
};
// Options that take two values in order, such as --convert IN OUT, stored through first and
// second.
const PairOption kPairs[] = {
    {"--import-mapper", &CommandLine::importIn, &CommandLine::importOut},
    {"--convert", &CommandLine::convertIn, &CommandLine::convertOut},
    {"--render", &CommandLine::renderShow, &CommandLine::renderOut},
};
// Values of these are parsed and range-checked by parseNumberOption; "--size" is its else branch,
// so a new name added here also needs a branch there.
const char* const kNumberOptions[] = {"--time", "--screen", "--size", "--soak", "--duration", "--fps"};
// Consulted only by isOption; --profile is listed here even though the parser gives it three
// values.
const char* const kFlags[] = {"--software", "--audio", "--help", "-h", "--version", "--full-quality", "--profile"};

// Exact, case-sensitive match against every table, so "--Help" or "--time=2" is not an option. The
// parser uses it both to reject unknown options and to refuse an option name as another option's
// value.
bool isOption(const std::string& a) {
    auto named = [&a](const char* name) { return a == name; };
    return std::any_of(std::begin(kOptions), std::end(kOptions), [&](const Option& o) { return named(o.name); }) ||
           std::any_of(std::begin(kPairs), std::end(kPairs), [&](const PairOption& o) { return named(o.name); }) ||
           std::any_of(std::begin(kNumberOptions), std::end(kNumberOptions), named) ||
           std::any_of(std::begin(kFlags), std::end(kFlags), named);
}

// Digits only, at most `hi`.
bool parseWhole(const std::string& text, long hi, long lo, int* out) {
    // At most nine digits keeps v at or below 999,999,999, so the sum below cannot overflow a long
    // before the range check.
    if (text.empty() || text.size() > 9) return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // The range is inclusive, and leading zeros pass: "0120" with hi 120 gives 120. Note that hi
    // comes before lo in the parameters.
    if (v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

// Digits with an optional fraction: "2", "2.5", "0.25"; no sign, exponent, spaces or other forms.
bool parseSeconds(const std::string& text, double hi, double* out) {
    // With no dot, substr(0, npos) takes the whole text as the whole part and the fraction stays
    // empty.
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Rejects ".5" (empty whole), "2." (dot with no fraction digits), "1.2.3" (a dot inside the
    // fraction) and "-1" (a non-digit).
    if (whole.empty() || whole.size() > 9 || !digits(whole) || !digits(fraction) || fraction.size() > 9 ||
        (dot != std::string::npos && fraction.empty()))
        return false;
    double v = 0;
    for (char c : whole) v = v * 10 + (c - '0');
    // Each fraction digit is worth a tenth of the one before: "2.25" gives 2 + 0.2 + 0.05.
    double scale = 0.1;
    for (char c : fraction) {
        v += (c - '0') * scale;
        scale /= 10;
    }
    // There is no lower bound here; callers that need a value above zero check it themselves.
    if (v > hi) return false;
    *out = v;
    return true;
}

bool parseNumberOption(CommandLine& cl, const std::string& name, const std::string& value) {
    if (name == "--time") {
        // Set before the value is parsed; the checks after the loop use it to reject --time on a
        // video output.
        cl.renderTimeGiven = true;
        if (parseSeconds(value, 3600, &cl.renderSeconds)) return true;
        cl.error = "--time needs a number of seconds from 0 to 3600, such as 2.5";
    } else if (name == "--duration") {
        // "0" parses but fails the test for a value above zero, so a zero duration is an error.
        if (parseSeconds(value, 3600, &cl.renderDuration) && cl.renderDuration > 0) return true;
        cl.error = "--duration needs a number of seconds above 0 and up to 3600, such as 3";
    } else if (name == "--fps") {
        if (parseWhole(value, 120, 1, &cl.renderFps)) return true;
        cl.error = "--fps needs a whole number of pictures a second from 1 to 120, such as 30";
    } else if (name == "--soak") {
        if (parseSeconds(value, 24 * 3600, &cl.soakSeconds) && cl.soakSeconds > 0) return true;
        cl.error = "--soak needs a number of seconds above 0 and up to 86400, such as 300";
    } else if (name == "--screen") {
        // The upper bound only limits the number; whether the show has that screen is checked
        // later, when the show is open.
        if (parseWhole(value, 1 << 20, 0, &cl.renderScreen)) return true;
        cl.error = "--screen needs the number of an output screen, counted from 0";
    } else {
        // Splits at the first lowercase 'x': "1280x720" gives 1280 and 720, while "1280X720" and
        // "1280x720x2" fail.
        const size_t x = value.find('x');
        if (x != std::string::npos && parseWhole(value.substr(0, x), 8192, 1, &cl.renderWidth) &&
            parseWhole(value.substr(x + 1), 8192, 1, &cl.renderHeight))
            return true;
        cl.error = "--size needs a width and a height from 1 to 8192, such as 1280x720";
    }
    // On every failure path cl.error is set, so the caller must not advance past the value.
    return false;
}

}  // namespace

// args[0] is skipped. The loop stops at the first error, and the checks after it run only while no
// error is set, so only the first problem is ever reported.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    const size_t n = args.size();
    // The `count` values after args[i], or false with the error set.
    auto values = [&](size_t i, size_t count) {
        for (size_t k = 1; k <= count; ++k) {
            // A value must exist, be non-empty and not be an option name; "-5" passes here and is
            // only rejected later by the number parsers.
            if (i + k < n && !args[i + k].empty() && !isOption(args[i + k])) continue;
            cl.error = args[i] + (count == 1 ? " needs a value" : " needs " + std::to_string(count) + " values");
            return false;
        }
        return true;
    };
    bool filesOnly = false;  // after "--"
    int files = 0;
    for (size_t i = 1; i < n && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is shorter than two characters, so it is taken as a file, as is everything
        // after "--".
        if (filesOnly || a.size() < 2 || a[0] != '-') {
            // A second file sets the error, but still replaces cl.file; the loop then ends.
            if (++files > 1) cl.error = "Only one file can be opened at a time";
            cl.file = a;
            continue;
        }
        if (a == "--") {
            filesOnly = true;
            continue;
        }
        if (!isOption(a)) {
            cl.error = "Unknown option " + a;
            continue;
        }
        if (a == "--software" || a == "--audio" || a == "--full-quality") {
            (a == "--software" ? cl.software : a == "--audio" ? cl.audio : cl.fullQuality) = true;
            continue;
        }
        if (a == "--profile") {
            // Takes SHOW at i+1, SECONDS at i+2 and OUT at i+3; on an error i is not advanced and
            // the loop ends.
            if (!values(i, 3)) continue;
            if (!parseSeconds(args[i + 2], 3600, &cl.profileSeconds) || cl.profileSeconds <= 0) {
                cl.error = "--profile needs a number of seconds above 0 and up to 3600, such as 10";
                continue;
            }
            cl.profileShow = args[i + 1];
            cl.profileOut = args[i + 3];
            i += 3;
            continue;
        }
        if (a == "--help" || a == "-h" || a == "--version") {
            (a == "--version" ? cl.version : cl.help) = true;
            continue;
        }
        if (std::find(std::begin(kNumberOptions), std::end(kNumberOptions), a) != std::end(kNumberOptions)) {
            // i moves past the value only when it parsed; otherwise the error ends the loop.
            if (values(i, 1) && parseNumberOption(cl, a, args[i + 1])) ++i;
            continue;
        }
        // After a pair matches, the single-value loop below finds no match, because the names in
        // the two tables never overlap.
        for (const PairOption& o : kPairs) {
            if (a != o.name) continue;
            if (values(i, 2)) {
                cl.*o.first = args[i + 1];
                cl.*o.second = args[i + 2];
                i += 2;
            }
            break;
        }
        for (const Option& o : kOptions) {
            if (a != o.name) continue;
            if (values(i, 1)) cl.*o.value = args[++i];
            break;
        }
    }
    // --fps is looked for in the raw arguments because renderFps defaults to 30, so its value
    // cannot show whether it was given.
    if (cl.error.empty() && cl.renderShow.empty() && cl.demoVideo.empty() &&
        (cl.renderDuration > 0 || std::find(args.begin(), args.end(), "--fps") != args.end()))
        cl.error = "--duration and --fps are for --render to a video, and --duration for --demo-video";
    if (cl.error.empty() && !cl.renderShow.empty()) {
        const bool given = cl.renderDuration > 0 || std::find(args.begin(), args.end(), "--fps") != args.end();
        // "--render s.zul.json out.MP4" with no --duration fails here, because the extension test
        // ignores case.
        if (renderIsVideo(cl) && cl.renderDuration <= 0)
            cl.error = "--render to a video needs --duration SECONDS";
        else if (renderIsVideo(cl) && (cl.renderTimeGiven || cl.audio))
            cl.error = std::string(cl.audio ? "--audio" : "--time") + " is for a picture; a video starts at 0 and lasts --duration";
        else if (!renderIsVideo(cl) && given)
            cl.error = "--duration and --fps are for a video (.mp4 or .mkv)";
    }
    // A soak run needs both the output folder and the script.
    if (cl.error.empty() && cl.soakSeconds > 0 && (cl.script.empty() || cl.selftest.empty()))
        cl.error = "--soak plays a script: it needs --selftest DIR --script FILE";
    // Only the editor and a script run open a file; the other developer modes have their inputs.
    if (cl.error.empty() && files > 0 && cl.toolMode() && cl.script.empty())
        cl.error = cl.file + ": a file is opened by the editor, or by --selftest DIR --script FILE";
    return cl;
}

bool renderIsVideo(const CommandLine& cl) {
    const std::string& out = cl.renderOut;
    // Names shorter than four characters cannot end in ".mp4" or ".mkv".
    if (out.size() < 4) return false;
    std::string ext = out.substr(out.size() - 4);
    // std::tolower needs a value an unsigned char can hold, so a byte above 127 is cast to
    // unsigned char first.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".mp4" || ext == ".mkv";
}

std::string versionText() { return std::string("Mervok Visual Engine ") + ui::kVersion; }

std::string usageText() {
    // Written by hand and separate from the option tables, so an option added to a table does not
    // appear here by itself.
    return "Usage: mervok [--software] [FILE]\n"
           "Projection mapping and live visuals. Starts the editor on the last session, or on FILE:\n"
           "a show (.zul.json), a Mervok Mapper show (imported) or a mapping (.zulmap, loaded into the\n"
           "last session's show), told apart by what the file holds.\n"
           "\n"
           "  --software                                 draw with the software OpenGL driver\n"
           "  --help                                     print this help and exit\n"
           "  --version                                  print the version and exit\n"
           "\n"
           "Developer options:\n"
           "  --selftest DIR [--script FILE] [--audio]   run the self-test, or a script of steps, into DIR\n"
           "  --userdata DIR                             with --script: keep the settings and the window\n"
           "                                             layout in DIR, as a user's run keeps them\n"
           "  --soak SECONDS                             with --script: play it over and over for that long\n"
           "                                             and record memory, objects and frame times into DIR\n"
           "  --shots DIR                                save screenshots into DIR\n"
           "  --import-mapper IN OUT                     convert a Mervok Mapper show into a show file\n"
           "  --convert IN OUT                           read a show file and write it again\n"
           "  --render SHOW OUT.png [--time SECONDS] [--screen N] [--size WxH] [--audio]\n"
           "                                             draw a show's picture at a time (default 2)\n"
           "  --render SHOW OUT.mp4|OUT.mkv --duration SECONDS [--fps N] [--screen N] [--size WxH]\n"
           "                                             record a show's pictures and sound from time 0\n"
           "                                             at N pictures a second (default 30): H.264 in MP4\n"
           "                                             or lossless FFV1 in MKV\n"
           "  --full-quality                             generators at full size; Automatic never lowers it\n"
           "  --profile SHOW SECONDS OUT.json            play a show headless and write its frame and pass times\n"
           "  --demo-video OUT.mp4|OUT.mkv [--duration SECONDS]\n"
           "                                             record the editor (1920 x 1080) going through a\n"
           "                                             short tour, or only its first SECONDS\n"
           "  --video FILE, --photo FILE, --mapper FILE, --review FILE   inputs of the developer modes\n";
}

}  // namespace zul
