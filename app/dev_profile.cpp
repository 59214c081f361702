// app/dev_profile.cpp: see dev_profile.h. Main thread, editor context current.
#include "app/dev_profile.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/main_frame.h"
#include "root/app.h"
#include "root/show_actions.h"
#include "core/paths.h"
#include "engine/frame_profile.h"
#include "engine/gl.h"
#include "files/show_file.h"

namespace zul {

using nlohmann::json;

// Merges one frame into the totals. Passes are matched on both group and name by a linear search,
// so passSums keeps the order in which passes were first seen. Example: one fresh frame with A at
// 2 ms, then another with A at 3 ms, leaves A at 5 ms and passFrames at 2.
void addProfileFrame(ProfileTotals& t, const std::vector<PassTime>& passes, bool fresh,
                     const std::vector<StepTime>& steps) {
    // Pass times are added only when the caller reports a new read-back (profileTool compares the
    // engine's pass counter). Each read-back then enters the sums once, and passFrames counts
    // read-backs rather than frames.
    if (fresh) {
        for (const PassTime& p : passes) {
            auto it = std::find_if(t.passSums.begin(), t.passSums.end(),
                                   [&](const PassTime& s) { return s.group == p.group && s.name == p.name; });
            if (it == t.passSums.end()) {
                t.passSums.push_back(p);
            } else {
                it->ms += p.ms;
            }
        }
        ++t.passFrames;
    }
    // An empty step list leaves stepFrames alone, so each per-step mean divides only by the frames
    // that reported steps.
    if (!steps.empty()) {
        for (const StepTime& s : steps) {
            auto it = std::find_if(t.stepSums.begin(), t.stepSums.end(), [&](const StepTime& o) { return o.name == s.name; });
            if (it == t.stepSums.end()) {
                t.stepSums.push_back(s);
            } else {
                it->ms += s.ms;
            }
        }
        ++t.stepFrames;
    }
}

// Picks the nearest rank by rounding p/100·(n−1). Example: with 11 sorted values and p = 90, the
// index is 9.0 + 0.5, truncated to 9, which is the tenth smallest. For p between 0 and 100 the
// index stays within 0..n−1. An empty list gives 0.
static double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[static_cast<size_t>(p / 100 * (sorted.size() - 1) + 0.5)];
}

std::string profileReport(const ProfileTotals& t, const std::string& extraJsonFields) {
    // Parsing with exceptions off turns bad text into a discarded value rather than an object, so
    // the report then starts empty. Keys written below replace any caller keys of the same name.
    json doc = json::parse(extraJsonFields.empty() ? "{}" : extraJsonFields, nullptr, false);
    if (!doc.is_object()) doc = json::object();
    std::vector<double> ms;
    for (double s : t.frameSeconds) ms.push_back(s * 1000);
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    // Bucket edges in ms: 120, 60, 30, 20, 10, 5 and 2 frames a second.
    static const double kEdges[] = {0, 1000.0 / 120, 1000.0 / 60, 1000.0 / 30, 50, 100, 200, 500};
    json histogram = json::array();
    // Each edge opens a bucket that runs up to the next edge. The last bucket, from 500 ms, is
    // open-ended (hi = −1) and gets no toMs. Example: a 20 ms frame lands in the bucket from 16.67
    // to 33.33.
    for (size_t i = 0; i < std::size(kEdges); ++i) {
        const double lo = kEdges[i], hi = i + 1 < std::size(kEdges) ? kEdges[i + 1] : -1;
        const auto n = std::count_if(ms.begin(), ms.end(), [&](double m) { return m >= lo && (hi < 0 || m < hi); });
        json bucket = {{"fromMs", lo}, {"frames", n}};
        if (hi >= 0) bucket["toMs"] = hi;
        histogram.push_back(bucket);
    }
    doc["frames"] = ms.size();
    doc["frameMs"] = {{"mean", ms.empty() ? 0 : sum / ms.size()},
                      {"median", percentile(ms, 50)},
                      {"p90", percentile(ms, 90)},
                      {"p99", percentile(ms, 99)},
                      {"max", ms.empty() ? 0 : ms.back()},
                      {"distribution", histogram}};
    std::vector<PassTime> passes = t.passSums;
    // Every sum is divided by the same passFrames, so ordering by sums also orders by means. The
    // stable sort keeps first-seen order for ties.
    std::stable_sort(passes.begin(), passes.end(), [](const PassTime& a, const PassTime& b) { return a.ms > b.ms; });
    json pj = json::array();
    double gpu = 0;
    for (const PassTime& p : passes) {
        const double mean = t.passFrames ? p.ms / t.passFrames : 0;
        // gpuMsPerFrame is the total of the per-pass means.
        gpu += mean;
        pj.push_back({{"group", p.group}, {"name", p.name}, {"gpuMs", mean}});
    }
    doc["passFrames"] = t.passFrames;
    doc["passes"] = pj;
    doc["gpuMsPerFrame"] = gpu;
    json sj = json::array();
    // Steps stay in first-seen order and are not sorted.
    for (const StepTime& s : t.stepSums) sj.push_back({{"name", s.name}, {"cpuMs", t.stepFrames ? s.ms / t.stepFrames : 0}});
    doc["steps"] = sj;
    return doc.dump(1) + "\n";
}

// Returns 1 if the show fails to load or the report fails to write, with the message on standard
// error. Otherwise it returns 0.
int profileTool(App& app, const CommandLine& cl) {
    std::string err;
    if (!loadShow(app, cl.profileShow, &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    resetRenderScale(app.engine.quality, app.engine.comp.width, app.engine.comp.height);
    Target ui;
    LoopState state;
    state.autosave = false;
    state.profiling = true;
    state.uiTarget = &ui;
    // state.last starts at the current time so that the first frame's dt is small.
    state.last = glfwGetTime();
    // One frame untimed: it builds the show's programs, which a running show has long done.
    beginFrame(app, state);
    endFrame(app, state);
    // Waits until the GPU has finished the warm-up frame, so its work does not spill into the
    // first timed frame.
    glFinish();
    ProfileTotals totals;
    const double start = glfwGetTime();
    double last = start;
    // At least enough frames for pass times to come back through the query ring.
    const size_t least = kProfileRing + 2;
    // Keeps going while time remains or while too few frames have been timed. A zero-second run
    // still times `least` frames. A close request on the window stops the loop at once.
    while ((glfwGetTime() - start < cl.profileSeconds || totals.frameSeconds.size() < least) &&
           !glfwWindowShouldClose(app.window)) {
        const int before = app.engine.profile.passFrames;
        beginFrame(app, state);
        endFrame(app, state);
        const double now = glfwGetTime();
        // Each duration runs from the end of one frame to the end of the next, and the first one
        // is measured from `start`.
        totals.frameSeconds.push_back(now - last);
        last = now;
        addProfileFrame(totals, app.engine.profile.passes, app.engine.profile.passFrames != before, app.engine.profile.steps);
    }
    ui.release();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const RenderScale& q = app.engine.quality;
    // These fields form the report's base. Render scale is read after the loop, so the report
    // shows the factor the run ended with.
    const json head = {{"show", cl.profileShow},
                       {"seconds", cl.profileSeconds},
                       {"renderer", renderer ? renderer : ""},
                       {"composition", {app.engine.comp.width, app.engine.comp.height}},
                       {"renderScale", {{"factor", q.factor}, {"why", q.why}}}};
    if (!replaceFile(cl.profileOut, profileReport(totals, head.dump()), &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    return 0;
}

}  // namespace zul
