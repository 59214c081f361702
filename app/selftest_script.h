// app/selftest_script.h: the scripted self-test: runs the steps of a JSON script through the real
// main-loop frame on a steady clock of 1/60 s per frame and writes DIR/report.json. Main thread,
// editor context current, tool mode (dialogs answered from the queue).
#pragma once

#include <functional>
#include <string>

namespace zul {
struct App;
struct Target;

// The script is a JSON list of steps, run in order; each names its kind by its first member:
//   {"click": T, "button": "right", "double": true, "mods": "ctrl+shift"}  (the last three optional)
//   {"move": T}   {"drag": T, "to": T, "frames": N (at least 6), "mods": ..}
//   {"key": "ctrl+s"}   {"key": "escape", "on": "output"}: on the first open output window
//   {"type": "text"}   {"wheel": N, "at": T, "mods": ..}   {"drop": [paths], "at": T}
//   {"answer": "path" or null}: the answer to the next file dialog; a dialog with none queued is
//                               cancelled and fails its step ("unexpected dialog")
//   {"frames": N}   {"wait": seconds}   {"size": [w, h]}
//   {"wait": seconds, "clock": "wall"}: frames at the pace of the wall clock, as in a user's run
//   {"shot": "name.png"}: the last frame drawn, into DIR   {"save": "path"}: the show, as the writer writes it
//   {"expect": "text"}: passes when exactly this text was said since the previous expect
//   {"until": "text", "seconds": s}: frames at the wall clock's pace until exactly this text is said
//                               (since the previous expect), for at most s seconds (30 by default)
// A target T is a spot name (the controls' centres of the last frame drawn), window pixels
// [x, y], or {"spot": name, "dx": .., "dy": ..}.
// Exit status: 0 when every step passed, 1 otherwise (also when the script cannot be read).
// `file` (when given) opens after the new show, as the editor opens the file it was started with.
// A soak (soakSeconds > 0) plays the steps round after round for that long on the wall clock (every
// wait too), writes DIR/soak-samples.jsonl (app/soak_record.h) and autosaves once a minute when
// `autosave`; the report lists the first round's steps and any later step that failed.
int runScript(App& app, const std::string& dir, const std::string& scriptPath, const std::string& file = "",
              double soakSeconds = 0, bool autosave = false);

// Runs the steps of `scriptText` (a JSON list as above) the same way and calls `afterFrame` with
// the editor's picture of every frame; when it returns false the run ends there. No report is
// written; a failed step is said in *err. For recordings of the editor (--demo-video). True when
// every step run passed.
bool runScriptSteps(App& app, const std::string& scriptText, const std::function<bool(const Target&)>& afterFrame,
                    std::string* err);

}  // namespace zul
