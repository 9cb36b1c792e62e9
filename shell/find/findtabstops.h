// The tab stops of a part of a search window, for moving the focus between
// its parts: the shown, enabled windows inside window that take the focus
// from the keyboard, depth first in their order (the tab order).
#pragma once

#include <vector>

class CWnd;
class wxWindow;

std::vector<wxWindow*> FindPaneTabStops(wxWindow* window);
// The first (or last) tab stop inside window; the window itself when it
// has none and takes the focus, else null.
CWnd* FindPaneTabStop(CWnd* window, bool last);
