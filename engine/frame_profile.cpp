// engine/frame_profile.cpp: see frame_profile.h. Main thread, a context current while `on`.
#include "engine/frame_profile.h"

#include <algorithm>
#include <map>

#include "engine/gl.h"

namespace zul {

// Does nothing while `on` is false, so no query is ever opened when profiling is off; the pass
// still has to be ended by the caller or by the next beginPass.
void beginPass(FrameProfile& p, const char* group, const std::string& name) {
    if (!p.on) return;
    // GL_TIME_ELAPSED queries cannot nest, so an open one is closed before another begins; each
    // pass then times only up to the next beginPass.
    if (p.running) endPass(p);
    GLname q = 0;
    // Query names come back to `spare` once nextProfileFrame has read or dropped them, so after
    // the first few frames new names are rarely generated.
    if (!p.spare.empty()) {
        q = p.spare.back();
        p.spare.pop_back();
    } else {
        glGenQueries(1, &q);
    }
    glBeginQuery(GL_TIME_ELAPSED, q);
    p.running = true;
    // The pending query goes into the current slot in drawing order, and that order becomes the
    // order of `passes` when it is read back.
    p.ring[p.slot].push_back({q, group, name});
}

void endPass(FrameProfile& p) {
    if (!p.running) return;
    glEndQuery(GL_TIME_ELAPSED);
    p.running = false;
}

void nextProfileFrame(FrameProfile& p) {
    endPass(p);
    // Moving onto a slot means reaching the queries issued kProfileRing frames ago; they must be
    // read or recycled here, before this frame's queries fill the slot again.
    p.slot = (p.slot + 1) % kProfileRing;
    std::vector<FrameProfile::Pending>& old = p.ring[p.slot];
    if (old.empty()) return;
    // Queries finish in order: when the last is there, all are.
    GLint ready = 0;
    glGetQueryObjectiv(old.back().query, GL_QUERY_RESULT_AVAILABLE, &ready);
    // When the results are not there yet, `passes` keeps the last frame that was read back and
    // this frame's timings are lost.
    if (ready) {
        p.passes.clear();
        for (const FrameProfile::Pending& q : old) {
            GLuint64 ns = 0;
            glGetQueryObjectui64v(q.query, GL_QUERY_RESULT, &ns);
            // The result is in nanoseconds: 2,500,000 ns becomes 2.5 ms.
            p.passes.push_back({q.group, q.name, static_cast<double>(ns) / 1e6});
        }
        ++p.passFrames;
    }
    // Every query goes back to `spare`, whether it was read or not.
    for (const FrameProfile::Pending& q : old) p.spare.push_back(q.query);
    old.clear();
}

void noteFrameSample(FrameProfile& p, double now, double seconds) {
    p.frames.push_back({now, seconds});
    while (!p.frames.empty() && p.frames.front().at < now - kFrameHistorySeconds) p.frames.pop_front();
}

void noteStep(FrameProfile& p, const char* name, double seconds) {
    // Comparing std::string with a const char* compares the text, so steps with equal names add up
    // even when the pointers differ.
    for (StepTime& s : p.steps)
        if (s.name == name) {
            s.ms += seconds * 1000;
            return;
        }
    p.steps.push_back({name, seconds * 1000});
}

void releaseProfile(FrameProfile& p) {
    endPass(p);
    for (auto& frame : p.ring) {
        for (const FrameProfile::Pending& q : frame) p.spare.push_back(q.query);
        frame.clear();
    }
    // Every query is in `spare` at this point, so one call deletes them all.
    if (!p.spare.empty()) glDeleteQueries(static_cast<int>(p.spare.size()), p.spare.data());
    p.spare.clear();
    p.passes.clear();
    p.passFrames = 0;
}

std::vector<PassTime> passesByCost(const std::vector<PassTime>& passes) {
    std::map<std::pair<std::string, std::string>, double> sum;
    // The map adds up passes with the same group and name; it iterates in key order, so
    // stable_sort leaves equal totals in alphabetical order.
    for (const PassTime& t : passes) sum[{t.group, t.name}] += t.ms;
    std::vector<PassTime> out;
    for (const auto& [key, ms] : sum) out.push_back({key.first, key.second, ms});
    std::stable_sort(out.begin(), out.end(), [](const PassTime& a, const PassTime& b) { return a.ms > b.ms; });
    return out;
}

double framePercentile(const FrameProfile& p, double percent) {
    if (p.frames.empty()) return 0;
    std::vector<double> v;
    for (const FrameProfile::Sample& s : p.frames) v.push_back(s.seconds);
    std::sort(v.begin(), v.end());
    // Nearest rank, rounded: with 5 samples and percent 90, 0.9 × 4 + 0.5 = 4.1 gives index 4;
    // percent 50 gives 2.5, truncated to index 2.
    const size_t i = static_cast<size_t>(std::clamp(percent, 0.0, 100.0) / 100 * (v.size() - 1) + 0.5);
    return v[i];
}

}  // namespace zul
