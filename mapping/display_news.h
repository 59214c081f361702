// mapping/display_news.h: what the user is told when the display of an open output window is
// unplugged (the window goes to the editor's display) and when it comes back; Outputs::sync leaves
// the sentence, the main loop takes it and says it. Main thread.
#pragma once

#include <string>

namespace zul {

// The sentence left since the last call, or empty text; it is then cleared.
std::string takeDisplayNews();

}  // namespace zul
