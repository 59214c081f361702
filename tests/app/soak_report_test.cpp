// The soak's verdict (scripts/soak/report.awk) on records made up for each case: what fails a run
// and what does not, and that soak.json keeps every record under "samples".
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace zul {
namespace {

using nlohmann::json;

// One record as the program writes it: t seconds into the run, in `round` of the script.
json record(double t, int round, long rssMiB, long textures, double frameMaxMs = 200) {
    return {{"t", t},
            {"round", round},
            {"rssKiB", rssMiB * 1024},
            {"gl", {{"textures", textures}, {"framebuffers", 10}, {"buffers", 2}, {"vertexArrays", 1}, {"programs", 50}}},
            {"files", 20},
            {"threads", 12},
            {"frames", 100},
            {"frameMedianMs", 100},
            {"frameP99Ms", 150},
            {"frameMaxMs", frameMaxMs},
            {"framesOver50ms", 100},
            {"loadingFrames", 0},
            {"loadingMaxMs", 0},
            {"oscReceived", t * 20},
            {"artNetReceived", t * 30},
            // A step's text may hold anything, also what looks like a record's member.
            {"slow", json::array({{{"at", 1}, {"ms", 90}, {"step", R"({"t":999,"rssKiB":1})"}}})}};
}

struct Verdict {
    int status = -1;
    json report;
};

Verdict judge(const std::vector<json>& records, int programStatus = 0, int reports = 0, double seconds = 240) {
    test::TempDir dir;
    std::string lines;
    for (const json& r : records) lines += r.dump() + "\n";
    const std::string samples = dir.write("soak-samples.jsonl", lines);
    const std::string out = dir.str() + "soak.json";
    const std::string command = "awk -v status=" + std::to_string(programStatus) + " -v seconds=" +
                                std::to_string(seconds) + " -v limit=1000 -v sanitize= -v reports=" +
                                std::to_string(reports) + " -v steps=0 -v svg=" + dir.str() + "soak.svg -f " +
                                MERVOK_SOURCE_DIR "/scripts/soak/report.awk " + samples + " > " + out;
    Verdict v;
    const int raw = std::system(command.c_str());
    v.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    v.report = json::parse(text.str(), nullptr, false);
    std::ifstream svg(dir.str() + "soak.svg");
    std::stringstream picture;
    picture << svg.rdbuf();
    EXPECT_NE(picture.str().find("</svg>"), std::string::npos);
    return v;
}

// Three rounds of 80 s; the warm-up is the first half of a 240-s run.
std::vector<json> steadyRun() {
    return {record(0, 0, 100, 5), record(30, 1, 380, 107), record(60, 1, 390, 108), record(90, 2, 391, 108),
            record(120, 2, 392, 108), record(150, 2, 390, 108), record(180, 3, 393, 107), record(210, 3, 395, 108),
            record(240, 3, 394, 108)};
}

TEST(SoakReport, AFlatRunPassesAndKeepsEveryRecord) {
    const Verdict v = judge(steadyRun());
    ASSERT_TRUE(v.report.is_object());
    EXPECT_EQ(v.status, 0) << v.report["failures"].dump();
    EXPECT_EQ(v.report["ok"], true);
    EXPECT_EQ(v.report["samples"].size(), 9u);
    EXPECT_EQ(v.report["samples"][4]["gl"]["textures"], 108);
    EXPECT_EQ(v.report["warmupSeconds"], 120);
    EXPECT_EQ(v.report["warmupMax"]["rssKiB"], 392 * 1024);  // the record before the show is no measure
    EXPECT_EQ(v.report["artNetReceived"], 240 * 30);
}

TEST(SoakReport, EachFaultFailsTheRunWithItsSentence) {
    struct Case {
        const char* what;
        std::vector<json> records;
        int programStatus, reports;
        std::string failure;
    };
    std::vector<json> leak = steadyRun();
    leak[8]["gl"]["textures"] = 109;  // one texture more than the warm-up ever held
    std::vector<json> memory = steadyRun();
    memory[8]["rssKiB"] = 430 * 1024;  // beyond 16 MiB over the warm-up's highest
    std::vector<json> slow = steadyRun();
    slow[6]["frameMaxMs"] = 1200;
    std::vector<json> deaf = steadyRun();
    deaf[8]["oscReceived"] = 0;
    std::vector<json> short_ = {record(0, 0, 100, 5), record(30, 1, 380, 107), record(60, 1, 380, 107)};
    const std::vector<Case> cases = {
        {"an object leak", leak, 0, 0, "textures grew after the warm-up: 109, 108 at most before"},
        {"memory growth", memory, 0, 0, "resident memory grew after the warm-up: 430.0 MiB, 392.0 MiB at most before"},
        {"a long frame", slow, 0, 0, "a frame of 1200 ms in the 30 s before 180 s (limit 1000 ms)"},
        {"no OSC", deaf, 0, 0, "no OSC message from outside arrived"},
        {"one round", short_, 0, 0, "the script never began its second round: too little was played to judge growth"},
        {"a crash", steadyRun(), 139, 0, "the program crashed (signal 11)"},
        {"a hang", steadyRun(), 124, 0, "the program did not end within 5 minutes of its time: it hung"},
        {"a sanitizer report", steadyRun(), 0, 2, "2 sanitizer report file(s) in sanitizer/"},
    };
    for (const Case& c : cases) {
        const Verdict v = judge(c.records, c.programStatus, c.reports);
        EXPECT_EQ(v.status, 1) << c.what;
        ASSERT_TRUE(v.report.is_object()) << c.what;
        EXPECT_EQ(v.report["ok"], false) << c.what;
        EXPECT_NE(v.report["failures"].dump().find(c.failure), std::string::npos)
            << c.what << ": " << v.report["failures"].dump();
    }
}

// A run much longer than ten minutes warms up for five; growth after that counts.
TEST(SoakReport, LongRunsWarmUpForFiveMinutes) {
    std::vector<json> records = {record(0, 0, 100, 5)};
    for (int i = 1; i <= 40; ++i) records.push_back(record(30.0 * i, 1 + i / 3, i <= 10 ? 380 + i : 390, 108));
    EXPECT_EQ(judge(records, 0, 0, 1200).report["warmupSeconds"], 300);
    records[12]["gl"]["textures"] = 120;  // at 360 s
    EXPECT_EQ(judge(records, 0, 0, 1200).status, 1);
    records[12]["gl"]["textures"] = 108;
    records[5]["gl"]["textures"] = 120;  // at 150 s, during the warm-up: a peak, not growth
    EXPECT_EQ(judge(records, 0, 0, 1200).status, 0);
}

}  // namespace
}  // namespace zul
