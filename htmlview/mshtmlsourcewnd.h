// The page's source in a read-only window of its own: a top-level window
// over the document window, titled with the page's address, holding the
// text in a fixed-width font. It lives until the user closes it.
#pragma once

#include <string>

class CWnd;
class wxFrame;

// The window's name, by which it can be found.
extern const char kMsHtmlSourceWindowName[];

// Shows source (the page's bytes, Windows-1251) over owner (null: no
// owner); the window, or null when none can be made.
wxFrame* MsHtmlShowSource(CWnd* owner, const std::string& address, const std::string& source);
