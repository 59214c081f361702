// The program's options as the command line gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace zul {
namespace {

TEST(CommandLine, Options) {
    auto parse = [](std::vector<std::string> a) {
        a.insert(a.begin(), "mervok");
        return parseCommandLine(a);
    };
    CommandLine none = parse({});
    EXPECT_FALSE(none.toolMode());
    EXPECT_FALSE(none.software);
    EXPECT_EQ(none.ffmpeg, "ffmpeg");
    EXPECT_EQ(none.encoder, "h264_nvenc");

    CommandLine a = parse({"stray", "--software", "--selftest", "/out", "--video", "v.mp4", "--script", "s.json"});
    EXPECT_TRUE(a.software);
    EXPECT_FALSE(a.audio);
    EXPECT_TRUE(parse({"--render", "s.zul.json", "o.png", "--audio"}).audio);
    EXPECT_EQ(a.selftest, "/out");
    EXPECT_EQ(a.script, "s.json");
    EXPECT_EQ(a.video, "v.mp4");
    EXPECT_TRUE(a.toolMode());

    CommandLine b = parse({"--import-mapper", "in.json", "out.zul.json"});
    EXPECT_EQ(b.importIn, "in.json");
    EXPECT_EQ(b.importOut, "out.zul.json");
    EXPECT_TRUE(b.toolMode());

    // Options whose values are missing are ignored.
    CommandLine c = parse({"--import-mapper", "in.json"});
    EXPECT_TRUE(c.importIn.empty());
    EXPECT_FALSE(c.toolMode());
    CommandLine d = parse({"--shots"});
    EXPECT_FALSE(d.toolMode());
    // A value is taken as it stands, even when it looks like an option.
    CommandLine e = parse({"--shots", "--software"});
    EXPECT_EQ(e.shots, "--software");
    EXPECT_FALSE(e.software);
}

}  // namespace
}  // namespace zul
