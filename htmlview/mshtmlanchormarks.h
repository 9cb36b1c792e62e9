// The marks of a page's named anchors (the places another document's
// reference can point to), drawn by a style sheet and a script the viewer
// runs in the page.
//
// Every anchor of document.anchors (an "a" element with a name) whose href
// is missing or empty becomes inline-block with 20 pixels of room on its
// left, where the arrow icon stands; an anchor wider than 40 pixels also
// gets the bracket under its text: solid verticals from mid-height down at
// 19 pixels from its left and 20 from its right, joined by a dashed line
// at the bottom, green. The pointer over the icon makes the hot look (red
// pens, the box between the two 20-pixel margins filled light yellow, the
// hot icon), a press the pressed icon. A press on the anchor and its
// release over the icon report the anchor's name, read from the element
// at the moment of the release; entering the anchor forgets a press made
// outside it.
//
// The page's own elements are never changed: the marks are a style
// element and one child element per anchor, both carrying the attribute
// "data-orv" (which the engine leaves out when the page is saved), and
// switching the marks off removes them and their event handlers, leaving
// the page's DOM as it was.
#pragma once

#include <string>

// The channel member (platform/html/htmlchannel.h) a click on a mark
// calls with the anchor's name.
extern const char kMsHtmlAnchorClickMember[];

// The script that switches the marks on or off in the page shown. Switching
// on a page that has them, or off a page without them, does nothing.
// clickFunction: a script expression of a function taking the anchor's
// name, which reports the click to the host (the engine's channel
// function of kMsHtmlAnchorClickMember).
std::string MsHtmlAnchorMarksScript(bool on, const std::string& clickFunction);

// The three icons (20 by 20), drawn anew: a magenta arrow curving down to
// the right on a transparent ground (normal); the same arrow red on light
// yellow (hot); that one moved a pixel down and right (pressed). As SVG.
std::string MsHtmlAnchorIcon(bool hot, bool pressed);
