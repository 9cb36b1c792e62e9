// The titles of the windows shown on the test's display, whichever program
// shows them: what a user sees of another program's message boxes.
#pragma once

#include <string>
#include <vector>

namespace shownwindows {

// The titles (UTF-8) of the viewable windows on the display, in no order.
std::vector<std::string> Titles();
// Gives the keyboard to the viewable window titled title (UTF-8), as a
// window manager gives it to a window that opens; false when none shows.
bool Focus(const std::string& title);

}  // namespace shownwindows
