// ui/clip_editors.h: the editors of a clip that the Inspector and the Easy panel share (the
// video timeline with its in and out points, the picture options, the generator choice), and the
// rules behind them and behind the video playback choices. Main thread, the widgets inside a Dear
// ImGui frame.
#pragma once

#include <string>

namespace zul {
struct Clip;

namespace ui {

// The video timeline: the part that plays, the play head, in and out handles, click or drag to
// seek, and the times below. Draws nothing unless the clip has a player that knows its duration.
void clipTimeline(Clip& clip);
// The picture options of a video or picture: size to, flips, quarter turns, crop.
void clipPicture(Clip& clip);
// A full-width combo of every generator under its group's heading, with a tall list; the chosen
// index, else -1.
int generatorCombo(const char* id, int current);

// --- Rules of the timeline (no drawing)

// What a press on the timeline moves.
enum TimelineDrag { DragNothing, DragIn, DragOut, DragSeek };
// The in handle when the pointer is within `reach` of it horizontally, else the out handle when
// within reach of that, else seeking. All in screen pixels.
int timelineGrab(float pointerX, float inX, float outX, float reach);
// Moves what `drag` holds to t (0..1 of the track, clamped): the in point stops 0.01 before the
// out point and the out point 0.01 after the in point. For seeking, true when t moved more than
// 0.003 from *lastSeek (then *lastSeek = t): the player seeks only then.
bool timelineMove(Clip& clip, int drag, float t, float* lastSeek);
// Minutes and seconds to a tenth, "1:05.3" for 65.3 s; negative or unknown times read 0:00.0.
std::string clockText(double seconds);
// The line under the timeline: "<position> / <duration>     plays <in> to <out>".
std::string timelineText(double position, double duration, float in, float out);

// --- Playback choices of a video (no drawing)

inline constexpr int kFitLengths = 8;
extern const float kBeatLengths[kFitLengths];       // 0 (off), 1, 2, 4 ... 64 beats
extern const char* const kBeatLengthNames[kFitLengths];
inline constexpr int kJumpChoices = 6;
extern const int kJumpBeats[kJumpChoices];          // 0 (off), 1, 2, 4, 8, 16 beats
extern const char* const kJumpNames[kJumpChoices];
// The "Fit to the beat" entry shown for a length: the one within 0.01 of it, else 0 (off).
int beatLengthIndex(float beatsLen);
// The "Jump with the beat" entry shown: 1 + log2(beats) for a power of two up to 16, else 0 (off).
int jumpIndex(int jumpBeats);

}  // namespace ui
}  // namespace zul
