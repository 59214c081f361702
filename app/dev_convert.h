// app/dev_convert.h: the show-file developer tools: --convert (read a show and write it again)
// and --render (a headless, repeatable picture of a show at a given time). Main thread, hidden
// editor window current; messages go to standard error.
#pragma once

namespace zul {
struct App;
struct CommandLine;

// Opens cl.convertIn as the editor's "Open" does and saves it to cl.convertOut. Exit status.
int convertShowTool(App& app, const CommandLine& cl);
// Opens cl.renderShow, runs the engine on a fixed clock of 1/60 s steps up to --time seconds
// (default 2), with the Art-Net step after every frame as in the main loop, and writes the
// composition, or output screen --screen N, to cl.renderOut as a PNG of --size WxH (default: the
// composition's size, or the screen's display). With --audio the engine listens to the system
// sound and the steps keep to the wall clock. Exit status.
int renderShowTool(App& app, const CommandLine& cl);
// --render to an .mp4 or .mkv: the same fixed clock from time 0 for --duration seconds, every
// picture at --fps (default 30) handed to the encoder and waited for, with the sound its videos
// play mixed for each picture's span of time; the same show gives the same file content.
int recordShowTool(App& app, const CommandLine& cl);

}  // namespace zul
