// app/soak_record.cpp: see soak_record.h. The figures come from /proc/self, as a person would read
// them from outside, and the OpenGL objects from the counts kept where they are made.
#include "app/soak_record.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/gl_count.h"

namespace zul {

// Each sample line lists at most this many slow frames; once full, a new slow frame replaces the
// fastest one listed only if it is slower.
static constexpr size_t kSlowPerLine = 8;

// The second field of statm is the resident page count. It is scaled to KiB by the page size, so
// 4096-byte pages count 4 KiB each. Returns -1 when the file cannot be opened or read.
static long residentKiB() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    const bool ok = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
    std::fclose(f);
    return ok ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// Counts the entries of a folder. Returns -1 if the listing fails at any point, so a partial count
// is never reported.
static long entriesIn(const char* folder) {
    std::error_code ec;
    long n = 0;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++n;
    return ec ? -1 : n;
}

// Takes its vector by value because nth_element reorders it. The index is rounded to the nearest
// rank: with 10 values, p = 0.99 gives 9.41, so index 9 (the largest), and p = 0.5 gives index 5.
// An empty list gives 0.
static double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

static size_t over50(const std::vector<double>& ms) {
    return static_cast<size_t>(std::count_if(ms.begin(), ms.end(), [](double v) { return v > kSlowFrameMs; }));
}

static double longest(const std::vector<double>& ms) { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }

// The per-line figures are reset after writing, but runFrameMs keeps growing for the whole run.
// The first line, written at start, therefore has zero frames and zero times.
static void writeLine(SoakRecord& r, double now, bool last) {
    const GlObjectCounts gl = liveGlObjects();
    const std::vector<double>& ms = r.frameMs;
    nlohmann::json slow = nlohmann::json::array();
    for (const SoakRecord::Slow& s : r.slow) slow.push_back({{"at", s.at}, {"ms", s.ms}, {"step", s.step}});
    nlohmann::json line = {
        {"t", now - r.start},
        {"round", r.round},
        {"rssKiB", residentKiB()},
        {"gl",
         {{"textures", gl.textures},
          {"framebuffers", gl.framebuffers},
          {"buffers", gl.buffers},
          {"vertexArrays", gl.vertexArrays},
          {"programs", gl.programs}}},
        // This directory listing's own descriptor is among those counted, every time alike.
        {"files", entriesIn("/proc/self/fd")},
        {"threads", entriesIn("/proc/self/task")},
        {"frames", ms.size()},
        {"frameMedianMs", percentile(ms, 0.5)},
        {"frameP99Ms", percentile(ms, 0.99)},
        {"frameMaxMs", longest(ms)},
        {"framesOver50ms", over50(ms)},
        {"loadingFrames", r.loadingFrames},
        {"loadingMaxMs", r.loadingMaxMs},
        {"oscReceived", r.oscReceived},
        {"artNetReceived", r.artNetReceived},
        {"slow", slow},
    };
    if (last) {
        const std::vector<double>& all = r.runFrameMs;
        line["runFrames"] = all.size();
        line["runFrameMedianMs"] = percentile(all, 0.5);
        line["runFrameP99Ms"] = percentile(all, 0.99);
        line["runFrameMaxMs"] = longest(all);
        line["runFramesOver50ms"] = over50(all);
    }
    // The replace handler keeps a step text with invalid UTF-8 from throwing during dump.
    std::fputs((line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n").c_str(), r.out);
    std::fflush(r.out);
    r.frameMs.clear();
    r.loadingFrames = 0;
    r.loadingMaxMs = 0;
    r.slow.clear();
    r.lastSample = now;
}

// The file is opened with "w", so an earlier run's samples are overwritten.
bool startSoakRecord(SoakRecord& record, const std::string& dir, double now, std::string* err) {
    const std::string path = dir + "/soak-samples.jsonl";
    record.out = std::fopen(path.c_str(), "w");
    if (!record.out) {
        *err = "Could not write " + path;
        return false;
    }
    record.start = now;
    writeLine(record, now, false);
    return true;
}

// Loading frames stay out of both frame lists, so opening a show does not skew the medians or the
// slow-frame list.
void noteSoakFrame(SoakRecord& record, double now, double seconds, bool loading) {
    const double ms = seconds * 1000;
    if (loading) {
        ++record.loadingFrames;
        record.loadingMaxMs = std::max(record.loadingMaxMs, ms);
        return;
    }
    record.frameMs.push_back(ms);
    record.runFrameMs.push_back(ms);
    if (ms <= kSlowFrameMs) return;
    std::vector<SoakRecord::Slow>& slow = record.slow;
    // Only the first 200 characters of the step text are kept, which keeps long steps from
    // bloating each line.
    const SoakRecord::Slow entry{now - record.start, ms, record.step.substr(0, 200)};
    if (slow.size() < kSlowPerLine) {
        slow.push_back(entry);
        return;
    }
    // Full: the slowest are kept.
    auto fastest = std::min_element(slow.begin(), slow.end(), [](const auto& a, const auto& b) { return a.ms < b.ms; });
    if (fastest->ms < ms) *fastest = entry;
}

void soakSample(SoakRecord& record, double now, bool force) {
    // Does nothing while no file is open, both before the start and after the end.
    if (record.out && (force || now - record.lastSample >= kSoakSampleSeconds)) writeLine(record, now, false);
}

// Calling this a second time, or without a start, does nothing because out is null.
void endSoakRecord(SoakRecord& record, double now) {
    if (!record.out) return;
    writeLine(record, now, true);
    std::fclose(record.out);
    record.out = nullptr;
}

}  // namespace zul
