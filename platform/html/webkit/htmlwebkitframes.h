// Frames whose address is outside the program: the engine never loads
// them (htmlnavigation.h), so each such frame of a page shows its address
// as a link instead, which leads the whole view there when the user clicks
// it (and so reaches the engine's owner as the user's click). A script in
// every frame of the view's pages does it once the frame's document is
// read; a frame added later by a script stays empty.
#pragma once

struct _WebKitWebView;

void HtmlWebKitShowOutsideFrames(_WebKitWebView* view);
