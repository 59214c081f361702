// tests/support/video_fixtures.cpp: see video_fixtures.h.
#include "tests/support/video_fixtures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

// The spawned child gets the test process's own environment through this.
extern char** environ;

namespace zul::test {

namespace {

// Twelve bars carry frame numbers modulo 4096; at 25 fps they repeat after 163.84 s.
constexpr int kBits = 12;
// Each bar is 0.8 / 12 of the width: at 320 px, about 21.3 px.
constexpr double kBarsFrom = 0.1, kBarsTo = 0.9;  // the bars cover this part of the width

// %g keeps numbers short in file names and filter expressions: 10 gives "10", 0.5 gives "0.5", 12
// / 0.8 gives "15".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

// argv points into store, which must outlive the spawn. Standard input, output and error all go to
// /dev/null. The result is -1 when the spawn or waitpid fails or the child dies from a signal,
// else its exit code.
int runQuiet(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> store = {program};
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : store) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp looks the program up on PATH.
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string testVideo(const VideoSpec& s, std::string* log) {
    namespace fs = std::filesystem;
    // One cache folder per user id, kept between runs, so separate users never share files.
    const fs::path dir = fs::temp_directory_path() / ("mervok-test-videos-" + std::to_string(getuid()));
    fs::create_directories(dir);
    const std::string kind = s.flashes ? "flashes" : s.picture ? (s.numbered ? "numbered" : "card") : "sound";
    // The name encodes every spec field, so equal specs share a file: the default spec gives
    // numbered_10s_25fps_320x180_tone.mp4.
    const std::string name = kind + "_" +
                             number(s.seconds) + "s_" + std::to_string(s.fps) + "fps_" + std::to_string(s.width) +
                             "x" + std::to_string(s.height) + (s.tone ? "_tone" : "_silent") + "." + s.extension;
    const fs::path out = dir / name;
    // A cached file is returned without running ffmpeg.
    if (fs::exists(out)) return out.string();

    const std::string secs = number(s.seconds);
    std::vector<std::string> args = {"-nostdin", "-y", "-loglevel", "error"};
    if (s.picture) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        std::string source;
        if (s.flashes) {
            // White exactly while mod(T + 0.5, 1) < 0.1, that is from 0.5 s to 0.6 s of each
            // second.
            source = "color=c=black:s=" + size + ":r=" + std::to_string(s.fps) + ":d=" + secs +
                     ",format=gray,geq=lum='255*lt(mod(T+0.5,1),0.1)'";
        } else if (s.numbered) {
            // Bar i (from the left) is white when bit 11 - i of the frame number is set.
            const std::string bar = "trunc((X/W-" + number(kBarsFrom) + ")*" + number(kBits / (kBarsTo - kBarsFrom)) + ")";
            // between() keeps everything outside 0.1..0.9 of the width black.
            source = "color=c=black:s=" + size + ":r=" + std::to_string(s.fps) + ":d=" + secs +
                     ",format=gray,geq=lum='255*between(X/W," + number(kBarsFrom) + "," + number(kBarsTo) +
                     ")*mod(trunc(N/pow(2," + std::to_string(kBits - 1) + "-" + bar + ")),2)'";
        } else {
            source = "testsrc2=s=" + size + ":r=" + std::to_string(s.fps) + ":d=" + secs;
        }
        args.insert(args.end(), {"-f", "lavfi", "-i", source});
    }
    // The beep uses the same 0.1 s window as the flash, at 48 kHz.
    if (s.tone && s.flashes)
        args.insert(args.end(), {"-f", "lavfi", "-i",
                                 "aevalsrc=exprs='sin(2*PI*1000*t)*lt(mod(t+0.5,1),0.1)':s=48000:d=" + secs});
    else if (s.tone)
        args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + secs});
    // -g fps puts a key frame every fps frames, one per second of video.
    if (s.picture)
        args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g",
                                 std::to_string(s.fps)});
    // A raw h264 stream carries no sound, so it always gets -an. AAC is named only alongside a
    // picture; a sound-only file takes its container's default codec.
    if (s.tone && s.extension != "h264") {
        args.insert(args.end(), {"-af", "volume=0.5"});
        if (s.picture) args.insert(args.end(), {"-c:a", "aac"});
    } else {
        args.push_back("-an");
    }
    // The file is written under a temporary name, so the container is named, not guessed.
    const std::string muxer = s.extension == "mkv" ? "matroska" : s.extension;
    // Only mkv's muxer name differs from its extension; mp4, h264 and wav use the extension as is.
    args.insert(args.end(), {"-f", muxer});
    // The process id in the temporary name keeps processes making the same video from writing into
    // one file.
    const fs::path part = dir / (name + ".part" + std::to_string(getpid()));
    args.push_back(part.string());
    const int status = runQuiet("ffmpeg", args);
    if (status != 0) {
        if (log) *log = "ffmpeg failed (" + std::to_string(status) + ") making " + name;
        // A failed run leaves no partial file behind.
        fs::remove(part);
        return {};
    }
    fs::rename(part, out);  // whole files only, also when test processes race
    return out.string();
}

// Samples the middle row at each bar's centre; the bars run the full height, so flipped pictures
// read the same. At width 320, bar 0 is sampled at x = (0.1 + 0.5 * 0.8 / 12) * 320 = 42.
int frameNumberIn(const uint8_t* rgba, int width, int height) {
    int n = 0;
    const size_t row = static_cast<size_t>(height / 2) * width;
    for (int i = 0; i < kBits; ++i) {
        const int x = static_cast<int>((kBarsFrom + (i + 0.5) * (kBarsTo - kBarsFrom) / kBits) * width);
        const uint8_t* p = rgba + (row + x) * 4;
        // A luma between 40 and 215 is neither clearly black nor white, so the picture is rejected
        // with -1.
        const int luma = (p[0] + p[1] + p[2]) / 3;
        if (luma > 40 && luma < 215) return -1;
        // Bars are read most significant first: bar 0 is bit 11.
        n = n * 2 + (luma >= 215 ? 1 : 0);
    }
    return n;
}

}  // namespace zul::test
