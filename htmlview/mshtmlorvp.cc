#include "htmlview/mshtmlorvp.h"

#include "platform/html/htmlserved.h"

namespace {

int g_registrations = 0;  // GUI thread only

}  // namespace

HRESULT MsHtmlRegisterOrvp()
{
    if (++g_registrations == 1)
        HtmlSetOrvpServing(true);
    return S_OK;
}

void MsHtmlUnregisterOrvp()
{
    if (g_registrations == 0)
        return;
    if (--g_registrations == 0)
        HtmlSetOrvpServing(false);
}
