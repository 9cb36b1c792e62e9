// The drag of a column's header to another place, on the toolkit's list,
// whose header can only resize columns and report clicks.
//
// While enabled() holds, a left press on a header (not on the border
// between two, which stays the toolkit's resizing) is taken over: a
// release without a move of more than a few pixels is a click of that
// column; a release after one moves the column to the place under the
// pointer (the first or last when the pointer is beyond the header).
// Places count from the left as shown; the widths are the list's. Main
// thread only; it goes with the list.
#pragma once

#include <functional>

class wxListCtrl;
class wxMouseEvent;
class wxMouseCaptureLostEvent;
class wxWindow;

class ClUiHeaderDrag {
public:
    struct Handlers {
        std::function<bool()> enabled;
        std::function<void(int place)> click;
        std::function<void(int from, int to)> move;
    };
    // Listens to the list's header window (none: does nothing).
    ClUiHeaderDrag(wxListCtrl* list, Handlers handlers);

private:
    void OnPress(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRelease(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void End();
    // The place under x (the header's client coordinates); the border
    // flag says whether x is on the edge between two places.
    int PlaceAt(int x, bool* border) const;

    wxListCtrl* m_list;
    wxWindow* m_header = nullptr;
    Handlers m_handlers;
    int m_pressed = -1;  // the place pressed, -1 when none
    int m_startX = 0;
    bool m_bDragging = false;
};
