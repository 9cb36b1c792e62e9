// What comes of a navigation that a page starts in an engine (those its
// owner asks for, Load and Reload, always go ahead). Pages come from
// discs and downloads, so a page opens nothing outside its base by itself:
// - a user's click (a link, a form's button) goes nowhere in the engine:
//   it is reported to the owner, which decides (another page of the
//   program, or the desktop for an outside address);
// - any other navigation (a frame's address, a script setting an
//   address) goes ahead only to an address of the program's scheme or a
//   blank page, and never into a new window. The engine still keeps its
//   main frame for its owner's own pages (see webkit/htmlwebkit.h).
#pragma once

#include <string_view>

enum class HtmlNavigation {
    Go,      // the engine loads the address
    Refuse,  // nothing happens
    Report,  // nothing happens in the engine; the owner is told
};

HtmlNavigation HtmlPageNavigation(std::string_view uri, bool userClick, bool newWindow);
