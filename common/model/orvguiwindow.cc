/*
 * Forces a new layout by two opposite moves and one update; a window whose rectangle cannot be
 * read is left alone.
 */
#include "common/model/orvguiwindow.h"

#include "classlib/services/sfcwin.h"

void OrvUpdateGuiWindow(HWND window, int client)
{
    if (window == nullptr)
        return;
    RECT rect{};
    if (!SfcGetWindowRect(window, client != 0 ? TRUE : FALSE, &rect))
        return;
    RECT nudged = rect;
    ++nudged.left;
    ++nudged.right;
    SfcMoveWindow(window, &nudged, FALSE);
    SfcMoveWindow(window, &rect, FALSE);
    SfcUpdateWindow(window);
}
