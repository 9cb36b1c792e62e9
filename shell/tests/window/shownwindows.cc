/*
 * Walks the X window tree from the root and gathers the viewable windows that have a title, either
 * to list the titles or to give one window the input focus. Both public functions open their own
 * connection to the default display, let the same walk fill a list of window and title pairs, and
 * close the connection before returning. They share no state between calls. Without a display they
 * return an empty list or false.
 */
#include "shell/tests/window/shownwindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <utility>

namespace shownwindows {

namespace {

// window's title: the desktop's UTF-8 name, else the older one.
std::string TitleOf(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::string title;
    // The length counts 32-bit units, so at most 4096 bytes are read. A window without this
    // property still yields Success but no data, which leaves the title empty for the fallback
    // below.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    char* old = nullptr;
    if (title.empty() && XFetchName(display, window, &old) != 0 && old != nullptr) {
        title = old;
        XFree(old);
    }
    return title;
}

// Appends a parent before its children. With depth 1 from the root it visits the root's children
// and their children, nothing deeper.
void Collect(Display* display, Window window, int depth, std::vector<std::pair<Window, std::string>>* shown)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // Skipping the whole subtree loses nothing, since no descendant of an unviewable window is
        // viewable.
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        if (std::string title = TitleOf(display, children[i]); !title.empty())
            shown->emplace_back(children[i], std::move(title));
        // A window manager's frame holds the program's window.
        if (depth > 0)
            Collect(display, children[i], depth - 1, shown);
    }
    if (children != nullptr)
        XFree(children);
}

}  // namespace

std::vector<std::string> Titles()
{
    std::vector<std::string> titles;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return titles;
    std::vector<std::pair<Window, std::string>> shown;
    Collect(display, DefaultRootWindow(display), 1, &shown);
    for (auto& window : shown)
        titles.push_back(std::move(window.second));
    XCloseDisplay(display);
    return titles;
}

bool Focus(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    std::vector<std::pair<Window, std::string>> shown;
    Collect(display, DefaultRootWindow(display), 1, &shown);
    bool found = false;
    for (const auto& [window, name] : shown) {
        // The match is exact and the first one wins. An empty title never matches, because
        // untitled windows are not collected.
        if (name == title) {
            // If the window later stops being viewable, the focus reverts to its parent.
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XSync(display, False);
            found = true;
            break;
        }
    }
    XCloseDisplay(display);
    return found;
}

}  // namespace shownwindows
