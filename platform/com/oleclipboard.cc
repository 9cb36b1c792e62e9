/*
 * Forwards clipboard requests to a single installed handler; whoever replaces it can later restore
 * the returned one.
 */
#include "platform/com/oleclipboard.h"

namespace {

OLE_SET_CLIPBOARD g_handler = nullptr;

}  // namespace

OLE_SET_CLIPBOARD OleSetClipboardHandler(OLE_SET_CLIPBOARD handler)
{
    const OLE_SET_CLIPBOARD previous = g_handler;
    g_handler = handler;
    return previous;
}

HRESULT OleSetClipboard(IDataObject* data)
{
    return g_handler ? g_handler(data) : S_OK;
}
