/*
 * Switches the process-wide serving of the scheme by a count of its users, so each registration
 * needs one unregistration.
 */
#include "htmlview/mshtmlorvp.h"

#include "htmlview/mshtmlorvpfile.h"
#include "platform/html/htmlserved.h"
#include "platform/html/htmlservedfiles.h"

namespace {

int g_registrations = 0;  // GUI thread only

}  // namespace

HRESULT MsHtmlRegisterOrvp()
{
    if (++g_registrations == 1) {
        HtmlSetServedFileReader(MsHtmlOrvpReadFile);
        HtmlSetOrvpServing(true);
    }
    return S_OK;
}

void MsHtmlUnregisterOrvp()
{
    if (g_registrations == 0)
        return;
    if (--g_registrations == 0) {
        // Serving stops before the reader goes, so it is not on without one.
        HtmlSetOrvpServing(false);
        HtmlSetServedFileReader(nullptr);
    }
}
