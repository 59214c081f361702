// The program's options as the command line gives them, and the usage for a command line that
// cannot be used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "ui/windows.h"
#include "tests/support/run_program.h"

namespace zul {
namespace {

// Puts the program name first, as argv has it, so each case lists only the arguments after it;
// DevConvert's tests pass the name themselves to parseCommandLine.
CommandLine parse(std::vector<std::string> a) {
    a.insert(a.begin(), "mervok");
    return parseCommandLine(a);
}

TEST(CommandLine, Options) {
    // The empty line shows the defaults: the editor with no tool, no software flag, no audio, no
    // full quality and no error.
    CommandLine none = parse({});
    EXPECT_FALSE(none.toolMode());
    EXPECT_FALSE(none.software);
    EXPECT_TRUE(none.error.empty());

    // A bare word before the options, and options given in any order, still parse without error;
    // FileHelpVersionAndRefusals also accepts a file beside --selftest and --script.
    CommandLine a = parse({"stray", "--software", "--selftest", "/out", "--video", "v.mp4", "--script", "s.json"});
    EXPECT_TRUE(a.error.empty()) << a.error;
    EXPECT_TRUE(a.software);
    EXPECT_FALSE(a.audio);
    EXPECT_TRUE(parse({"--render", "s.zul.json", "o.png", "--audio"}).audio);
    EXPECT_EQ(a.selftest, "/out");
    EXPECT_EQ(a.script, "s.json");
    EXPECT_EQ(a.video, "v.mp4");
    EXPECT_TRUE(a.toolMode());

    // --import-mapper takes its two values in order: the file read first, then the file written.
    CommandLine b = parse({"--import-mapper", "in.json", "out.zul.json"});
    EXPECT_EQ(b.importIn, "in.json");
    EXPECT_EQ(b.importOut, "out.zul.json");
    EXPECT_TRUE(b.toolMode());
    // A value that only looks like an option is taken as it stands.
    EXPECT_EQ(parse({"--shots", "--unknown"}).shots, "--unknown");

    // --profile takes three values in a fixed order (show, seconds, output), and --full-quality
    // may follow them as a flag.
    CommandLine p = parse({"--profile", "three.zul.json", "12.5", "out.json", "--full-quality"});
    EXPECT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.profileShow, "three.zul.json");
    EXPECT_DOUBLE_EQ(p.profileSeconds, 12.5);
    EXPECT_EQ(p.profileOut, "out.json");
    EXPECT_TRUE(p.fullQuality);
    EXPECT_TRUE(p.toolMode());
    EXPECT_FALSE(none.fullQuality);
}

// Each Good row lists arguments and the render values they should give; a failing value is
// reported by EXPECT, so one row does not stop the rest.
TEST(CommandLine, RenderValuesAreWholeCleanNumbers) {
    struct Good {
        std::vector<std::string> args;
        double seconds;
        int screen, w, h;
    };
    // The first row gives the defaults: 2 seconds, screen -1 and a size of 0x0, which
    // RenderIsRepeatableAndFollowsTheClock shows as the composition's own 256x144; the other rows
    // reach both ends of each range (0 and 3600 s, 1x1 and 8192x8192).
    const std::vector<Good> good = {
        {{}, 2, -1, 0, 0},
        {{"--time", "0"}, 0, -1, 0, 0},
        {{"--time", "2.5", "--screen", "0"}, 2.5, 0, 0, 0},
        {{"--time", "3600", "--size", "8192x8192"}, 3600, -1, 8192, 8192},
        {{"--screen", "12", "--size", "1x1"}, 2, 12, 1, 1},
    };
    for (const Good& g : good) {
        const CommandLine cl = parse(g.args);
        EXPECT_TRUE(cl.error.empty()) << cl.error;
        EXPECT_DOUBLE_EQ(cl.renderSeconds, g.seconds);
        EXPECT_EQ(cl.renderScreen, g.screen);
        EXPECT_EQ(cl.renderWidth, g.w);
        EXPECT_EQ(cl.renderHeight, g.h);
    }
    // The refusals are compared as whole strings, so any change to these sentences must be made
    // here too.
    const char* time = "--time needs a number of seconds from 0 to 3600, such as 2.5";
    const char* screen = "--screen needs the number of an output screen, counted from 0";
    const char* size = "--size needs a width and a height from 1 to 8192, such as 1280x720";
    // Only plain digits, with an optional dot that has digits on both sides, are accepted:
    // exponents, inf, nan, hex, spaces, signs and values past a limit are all refused. A
    // lower-case x must join the two sides of a size, and a screen number too big for an int is
    // refused.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--time", "soon"}, time},   {{"--time", "-1"}, time},    {{"--time", "2e1"}, time},
        {{"--time", "inf"}, time},    {{"--time", "nan"}, time},   {{"--time", "0x10"}, time},
        {{"--time", " 2"}, time},     {{"--time", "2 "}, time},    {{"--time", "2."}, time},
        {{"--time", ".5"}, time},     {{"--time", "3600.5"}, time}, {{"--time", "+2"}, time},
        {{"--screen", "-1"}, screen}, {{"--screen", "1.0"}, screen}, {{"--screen", "1 "}, screen},
        {{"--screen", "99999999999"}, screen},
        {{"--size", "200"}, size},    {{"--size", "0x10"}, size},  {{"--size", "12x"}, size},
        {{"--size", "x12"}, size},    {{"--size", "640X360"}, size}, {{"--size", "640x360x2"}, size},
        {{"--size", " 640x360"}, size}, {{"--size", "+640x360"}, size}, {{"--size", "8193x10"}, size},
    };
    // The value is quoted in the failure text so that leading and trailing spaces can be seen.
    for (const auto& [args, message] : bad) EXPECT_EQ(parse(args).error, message) << args[0] << " '" << args[1] << "'";
}

// A render named .mp4 or .mkv is a video from time 0: it needs its length and takes a rate.
TEST(CommandLine, RenderToAVideo) {
    // With no --fps a video gets 30 pictures a second.
    const CommandLine a = parse({"--render", "s.zul.json", "o.mp4", "--duration", "3"});
    EXPECT_TRUE(a.error.empty()) << a.error;
    EXPECT_TRUE(renderIsVideo(a));
    EXPECT_DOUBLE_EQ(a.renderDuration, 3);
    EXPECT_EQ(a.renderFps, 30);
    // The extension is read without regard to case, so O.MKV is a video, and --screen may be used
    // with a video.
    const CommandLine b = parse({"--render", "s.zul.json", "O.MKV", "--duration", "0.5", "--fps", "60", "--screen", "1"});
    EXPECT_TRUE(b.error.empty()) << b.error;
    EXPECT_TRUE(renderIsVideo(b));
    EXPECT_EQ(b.renderFps, 60);
    EXPECT_EQ(b.renderScreen, 1);
    EXPECT_FALSE(renderIsVideo(parse({"--render", "s.zul.json", "o.png"})));
    // --demo-video also takes --duration, without --render.
    EXPECT_TRUE(parse({"--demo-video", "d.mp4", "--duration", "2"}).error.empty());

    const std::string fps = "--fps needs a whole number of pictures a second from 1 to 120, such as 30";
    // Unlike --time, which accepts 0, a duration must be above 0.
    const std::string duration = "--duration needs a number of seconds above 0 and up to 3600, such as 3";
    // Each option that suits only one kind of render gets its own sentence: --time and --audio are
    // refused for a video, --duration and --fps for a picture, and a bare --duration for anything
    // but a video render or --demo-video.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--render", "s.zul.json", "o.mp4"}, "--render to a video needs --duration SECONDS"},
        {{"--render", "s.zul.json", "o.mkv", "--duration", "1", "--time", "2"},
         "--time is for a picture; a video starts at 0 and lasts --duration"},
        {{"--render", "s.zul.json", "o.mp4", "--duration", "1", "--audio"},
         "--audio is for a picture; a video starts at 0 and lasts --duration"},
        {{"--render", "s.zul.json", "o.png", "--fps", "30"}, "--duration and --fps are for a video (.mp4 or .mkv)"},
        {{"--render", "s.zul.json", "o.png", "--duration", "1"}, "--duration and --fps are for a video (.mp4 or .mkv)"},
        {{"--duration", "1"}, "--duration and --fps are for --render to a video, and --duration for --demo-video"},
        {{"--render", "s.zul.json", "o.mp4", "--duration", "1", "--fps", "0"}, fps},
        {{"--render", "s.zul.json", "o.mp4", "--duration", "1", "--fps", "121"}, fps},
        {{"--render", "s.zul.json", "o.mp4", "--duration", "1", "--fps", "29.97"}, fps},
        {{"--render", "s.zul.json", "o.mp4", "--duration", "0"}, duration},
        {{"--render", "s.zul.json", "o.mp4", "--duration", "3601"}, duration},
    };
    // The last argument is the one each case is about, so it names the failing row.
    for (const auto& [args, message] : bad) EXPECT_EQ(parse(args).error, message) << args.back();
}

// A soak plays a script: its seconds are read like --time's, and it means nothing without a script.
TEST(CommandLine, SoakNeedsSecondsAndAScript) {
    // The file after --soak's value is still taken as the show that is opened.
    const CommandLine cl = parse({"--selftest", "out", "--script", "s.json", "--soak", "120.5", "show.zul.json"});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_DOUBLE_EQ(cl.soakSeconds, 120.5);
    EXPECT_EQ(cl.file, "show.zul.json");
    // With no --soak, soakSeconds is 0.
    EXPECT_DOUBLE_EQ(parse({"--selftest", "out", "--script", "s.json"}).soakSeconds, 0);
    const char* seconds = "--soak needs a number of seconds above 0 and up to 86400, such as 300";
    const char* script = "--soak plays a script: it needs --selftest DIR --script FILE";
    // The limit is 86400 s rather than --time's 3600, and both --selftest and --script must be
    // present; with only one of them, the script sentence is given.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--selftest", "out", "--script", "s.json", "--soak", "0"}, seconds},
        {{"--selftest", "out", "--script", "s.json", "--soak", "86401"}, seconds},
        {{"--selftest", "out", "--script", "s.json", "--soak", "-5"}, seconds},
        {{"--selftest", "out", "--soak", "60"}, script},
        {{"--soak", "60"}, script},
    };
    for (const auto& [args, message] : bad) EXPECT_EQ(parse(args).error, message) << args.back();
}

TEST(CommandLine, MissingOrEmptyValuesAreErrors) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--convert", "in.zul.json"}, "--convert needs 2 values"},
        {{"--convert", "in.zul.json", ""}, "--convert needs 2 values"},
        {{"--render", "show.zul.json"}, "--render needs 2 values"},
        {{"--render", "show.zul.json", "--time", "3"}, "--render needs 2 values"},
        {{"--import-mapper", "in.json"}, "--import-mapper needs 2 values"},
        {{"--size", ""}, "--size needs a value"},
        {{"--render", "s.zul.json", "o.png", "--size"}, "--size needs a value"},
        {{"--shots"}, "--shots needs a value"},
        {{"--shots", "--software"}, "--shots needs a value"},
        {{"--selftest", "out", "--script", ""}, "--script needs a value"},
        {{"--video", ""}, "--video needs a value"},
        {{"--profile", "show.zul.json", "10"}, "--profile needs 3 values"},
        {{"--profile", "show.zul.json", "--full-quality", "out.json"}, "--profile needs 3 values"},
        {{"--profile", "show.zul.json", "0", "out.json"},
         "--profile needs a number of seconds above 0 and up to 3600, such as 10"},
        {{"--profile", "show.zul.json", "soon", "out.json"},
         "--profile needs a number of seconds above 0 and up to 3600, such as 10"},
    };
    for (const auto& [args, message] : cases) EXPECT_EQ(parse(args).error, message) << args[0];
}

// The command line as a desktop program has it: one file, --help, --version; anything else that
// looks like an option is refused, and so is a second file.
TEST(CommandLine, FileHelpVersionAndRefusals) {
    // For each row: the file it should open, the exact error (empty when it is accepted) and the
    // help and version flags.
    struct Row {
        std::vector<std::string> args;
        std::string file, error;
        bool help = false, version = false;
    };
    // "--" ends the options, so a name starting with "-" is a file; "-" alone is a file too; and
    // "--" does not lift the limit of one file.
    const std::vector<Row> rows = {
        {{"show.zul.json"}, "show.zul.json", ""},
        {{"--software", "/stage/venue.zulmap"}, "/stage/venue.zulmap", ""},
        {{"--", "-odd name.zul.json"}, "-odd name.zul.json", ""},
        {{"-"}, "-", ""},
        {{"--help"}, "", "", true},
        {{"-h"}, "", "", true},
        {{"--version"}, "", "", false, true},
        {{"--verbose"}, "", "Unknown option --verbose"},
        {{"-x", "show.zul.json"}, "", "Unknown option -x"},
        {{"a.zul.json", "b.zul.json"}, "", "Only one file can be opened at a time"},
        {{"a.zul.json", "--", "b.zul.json"}, "", "Only one file can be opened at a time"},
        {{"--selftest", "out", "--script", "s.json", "show.zul.json"}, "show.zul.json", ""},
        {{"--render", "s.zul.json", "o.png", "extra.zul.json"}, "",
         "extra.zul.json: a file is opened by the editor, or by --selftest DIR --script FILE"},
    };
    for (const Row& r : rows) {
        const CommandLine cl = parse(r.args);
        // Labels a failure with the first one or two arguments.
        const std::string what = r.args[0] + (r.args.size() > 1 ? " " + r.args[1] : "");
        EXPECT_EQ(cl.error, r.error) << what;
        // The file is compared only for accepted lines; what a refused line leaves in it is not
        // fixed.
        if (r.error.empty()) {
            EXPECT_EQ(cl.file, r.file) << what;
        }
        EXPECT_EQ(cl.help, r.help) << what;
        EXPECT_EQ(cl.version, r.version) << what;
    }
}

// --help and --version answer on standard output with status 0, without a window (the display
// cannot be reached); a command line that cannot be used gets the usage on standard error and 2.
TEST(CommandLine, TheProgramAnswersHelpVersionAndRefusals) {
    // Each row holds the expected exit status, the exact standard output and a sentence that
    // standard error must contain.
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string out, errHas;
    };
    // The expected texts come from usageText() and ui::kVersion, so they follow the program's own
    // wording.
    const std::vector<Row> rows = {
        {{"--help"}, 0, usageText(), ""},
        {{"--version"}, 0, "Mervok Visual Engine " + std::string(ui::kVersion) + "\n", ""},
        {{"--frobnicate"}, kUsageExitStatus, "", "Unknown option --frobnicate"},
        // The demo video is encoded by the program itself: no encoder program or name is taken.
        {{"--demo-video", "out.mp4", "--encoder", "h264"}, kUsageExitStatus, "", "Unknown option --encoder"},
        {{"one.zul.json", "two.zul.json"}, kUsageExitStatus, "", "Only one file can be opened at a time"},
    };
    for (const Row& r : rows) {
        // DISPLAY=:9999 names a display that is not there, so a status of 0 shows the answer came
        // without opening a window; the last argument bounds how long the run may take.
        const test::Finished run = test::runProgramAt(MERVOK_PROGRAM, r.args, {"DISPLAY=:9999"}, 20);
        EXPECT_EQ(run.status, r.status) << r.args[0];
        EXPECT_EQ(run.out, r.out) << r.args[0];
        if (r.status == 0) {
            EXPECT_EQ(run.err, "") << r.args[0];
        }
        if (r.status != 0) {
            // The refusal must be followed directly by a blank line and the usage heading, so the
            // reason comes before the usage.
            EXPECT_NE(run.err.find(r.errHas + "\n\nUsage: mervok"), std::string::npos) << run.err;
        }
    }
}

// A command line that cannot be used prints the usage and exits with 2 before the window system
// starts: with an unreachable display the program would otherwise fail with 1 after retrying it.
TEST(CommandLine, TheProgramPrintsTheUsageAndExitsWithoutAWindow) {
    // Each line here is one that parse refuses, including a --time of 1e9 that is out of range and
    // written with an exponent.
    const std::vector<std::vector<std::string>> runs = {
        {"--convert", "in.zul.json"}, {"--render", "show.zul.json"}, {"--render", "s.zul.json", "o.png", "--size", ""},
        {"--render", "s.zul.json", "o.png", "--time", "1e9"}, {"--shots"},
    };
    for (const std::vector<std::string>& args : runs) {
        std::string err;
        EXPECT_EQ(test::runProgram(args, {"DISPLAY=:9999"}, 20, &err), kUsageExitStatus) << args[0];
        EXPECT_NE(err.find("Usage: mervok"), std::string::npos) << err;
        // The process prints the same sentence the in-process parser gives, which ties the
        // program's message to parseCommandLine.
        EXPECT_NE(err.find(parse(args).error), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace zul
