// The titles of the windows shown on the test's display, whichever program
// shows them: what a user sees of another program's message boxes.
#pragma once

#include <string>
#include <vector>

namespace shownwindows {

// The titles (UTF-8) of the viewable windows on the display, in no order.
std::vector<std::string> Titles();

}  // namespace shownwindows
