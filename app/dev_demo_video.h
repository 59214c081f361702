// app/dev_demo_video.h: --demo-video OUT, a video of the editor (1920 x 1080) going through a
// built-in tour the way a self-test script drives it, recorded picture by picture. Main thread,
// hidden editor window current; messages go to standard error.
#pragma once

namespace zul {
struct App;
struct CommandLine;

// Writes cl.demoVideo (.mkv: lossless FFV1, anything else: H.264 in MP4) at 30 pictures a
// second on the script's steady clock; --duration SECONDS ends it early. Exit status.
int demoVideoTool(App& app, const CommandLine& cl);

}  // namespace zul
