// ui/performance.cpp: the "Performance" window: the frame time of the last 10 s, the GPU time of
// every pass (most expensive first), the CPU time of the frame's steps, each playing video's
// decoding, and the render scale with the reason for it. Main thread, inside a UI frame; it reads
// the engine's FrameProfile, which measures only while this window is open.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "root/app.h"
#include "media/video_player.h"
#include "ui/common.h"
#include "ui/windows.h"

namespace zul::ui {

static void frameGraph(const FrameProfile& p) {
    std::vector<float> ms;
    ms.reserve(p.frames.size());
    // The samples are stored in seconds and plotted in milliseconds.
    for (const FrameProfile::Sample& s : p.frames) ms.push_back(static_cast<float>(s.seconds * 1000));
    const double median = framePercentile(p, 50) * 1000, slow = framePercentile(p, 95) * 1000;
    char over[96];
    // A median of 0, as before any frame is sampled, prints 0 fps instead of dividing by zero.
    std::snprintf(over, sizeof over, "median %.1f ms (%.0f fps), 95%% within %.1f ms", median,
                  median > 0 ? 1000 / median : 0.0, slow);
    // The graph's top is 10% above the slowest frame but never under 40 ms: a slowest frame of 50
    // ms gives 55, one of 16 ms gives 40.
    const float top = std::max(40.0f, ms.empty() ? 0.0f : *std::max_element(ms.begin(), ms.end()) * 1.1f);
    // The figures stand above the graph: written over it they hid the line they describe.
    ImGui::TextUnformatted(over);
    ImGui::PlotLines("##frames", ms.data(), static_cast<int>(ms.size()), 0, nullptr, 0, top,
                     ImVec2(ImGui::GetContentRegionAvail().x, 90 * S));
}

static void renderScaleSection(App& app) {
    Composition& comp = app.engine.comp;
    const RenderScale& q = app.engine.quality;
    heading("RENDER SCALE");
    // The size generators draw at is the composition size times the quality factor: 1920 x 1080 at
    // a factor of 0.5 gives 960 x 540.
    ImGui::Text("Generators draw at %.0f x %.0f", comp.width * q.factor, comp.height * q.factor);
    note(q.why.c_str());
    ImGui::SetNextItemWidth(160 * S);
    // comp.renderScale is a choice index from 0 to kRenderScaleChoices - 1. Picking one changes
    // the composition directly; q.factor and q.why are read from the engine's quality.
    if (ImGui::BeginCombo("Render scale", renderScaleLabel(comp.renderScale))) {
        for (int c = 0; c < kRenderScaleChoices; ++c)
            if (ImGui::Selectable(renderScaleLabel(c), c == comp.renderScale)) comp.renderScale = c;
        ImGui::EndCombo();
    }
}

static void passTable(const FrameProfile& p) {
    heading("GPU TIME PER PASS");
    // No pass frames means nothing has been timed yet, so the table is left out.
    if (p.passFrames == 0) {
        note("Measuring: the first times appear a few frames after the window opens.");
        return;
    }
    // passesByCost gives a sorted copy, and the total is summed over that copy.
    const std::vector<PassTime> passes = passesByCost(p.passes);
    double total = 0;
    for (const PassTime& t : passes) total += t.ms;
    if (ImGui::BeginTable("##passes", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("Kind", ImGuiTableColumnFlags_WidthFixed, 110 * S);
        ImGui::TableSetupColumn("Pass");
        ImGui::TableSetupColumn("ms", ImGuiTableColumnFlags_WidthFixed, 60 * S);
        ImGui::TableHeadersRow();
        for (const PassTime& t : passes) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextColored(vec4(kMuted), "%s", t.group.c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(t.name.c_str());
            ImGui::TableNextColumn();
            ImGui::Text("%.2f", t.ms);
        }
        ImGui::EndTable();
    }
    ImGui::Text("GPU total %.1f ms in %d passes", total, static_cast<int>(p.passes.size()));
}

static void stepTable(const FrameProfile& p) {
    heading("CPU TIME PER STEP");
    // Names are padded to 26 characters so the times start in the same column.
    for (const StepTime& s : p.steps) ImGui::Text("%-26s %7.2f ms", s.name.c_str(), s.ms);
}

// Each playing video's frames taken per second and dropped, from the counts of one second ago.
static void videoSection(App& app) {
    // What a player's counters were at the last sample, and the rate and drops worked out from
    // them.
    struct Seen {
        double at = 0;
        int taken = 0, dropped = 0;
        float rate = 0;
        int droppedPerSecond = 0;
    };
    // Keyed by player address and kept across frames. It is emptied only when no video plays.
    static std::map<const VideoPlayer*, Seen> seen;
    heading("VIDEOS");
    const double now = ImGui::GetTime();
    bool any = false;
    for (Layer& layer : app.engine.comp.layers)
        for (int c : {layer.active, layer.previous}) {
            // A negative or out-of-range clip index, such as an empty slot, is skipped.
            if (c < 0 || c >= static_cast<int>(layer.clips.size())) continue;
            const Clip& clip = layer.clips[c];
            if (clip.kind != KindVideo || !clip.player) continue;
            any = true;
            const VideoPlayer* v = clip.player.get();
            Seen& s = seen[v];
            // The first time a player is seen, only its counters are recorded. After that the rate
            // is worked out once a second or more has passed: 100 frames taken at 5.0 s and 160 at
            // 6.0 s give 60 frames/s.
            if (s.at == 0 || now - s.at >= 1) {
                if (s.at > 0) {
                    s.rate = static_cast<float>((v->framesTaken - s.taken) / (now - s.at));
                    s.droppedPerSecond = v->framesDropped - s.dropped;
                }
                // Stores the new baseline and keeps the rate and drop count just worked out, so
                // the same figures show until the next second.
                s = {now, v->framesTaken, v->framesDropped, s.rate, s.droppedPerSecond};
            }
            ImGui::Text("%s: %.1f frames/s decoded, %d dropped in the last second, %d in all%s",
                        clip.name.empty() ? layer.name.c_str() : clip.name.c_str(), s.rate, s.droppedPerSecond,
                        v->framesDropped, v->hardwareDecoding ? " (hardware)" : "");
        }
    if (!any) {
        seen.clear();
        note("No video is playing.");
    }
}

void drawPerformance(App& app) {
    if (!app.showPerformance) return;
    ImGui::SetNextWindowSize(ImVec2(520 * S, 640 * S), ImGuiCond_FirstUseEver);
    // ImGui needs End whether or not Begin returned true, hence the End outside the if.
    if (ImGui::Begin("Performance", &app.showPerformance, ImGuiWindowFlags_NoDocking)) {
        const FrameProfile& p = app.engine.profile;
        heading("FRAME TIME, LAST 10 SECONDS");
        frameGraph(p);
        spot(app, "performance:graph");
        renderScaleSection(app);
        passTable(p);
        stepTable(p);
        videoSection(app);
    }
    ImGui::End();
}

}  // namespace zul::ui
