/*
 * Answers the work-area size of display 0, and 0 for both indexes before the toolkit application
 * exists.
 */
#include "platform/ui/uimetrics.h"

#include <wx/app.h>
#include <wx/display.h>

int GetSystemMetrics(int index)
{
    if ((index != SM_CXFULLSCREEN && index != SM_CYFULLSCREEN) || !wxTheApp || wxDisplay::GetCount() == 0)
        return 0;
    const wxRect work = wxDisplay(0u).GetClientArea();
    return index == SM_CXFULLSCREEN ? work.width : work.height;
}
