// The clipboard as objects without windows reach it. The clipboard itself
// belongs to the window layer, which installs the function that puts a
// data object on it (null: empties it); until one is installed there is
// no clipboard and OleSetClipboard does nothing. Main thread only.
#pragma once

#include "platform/com/unknwn.h"

struct IDataObject;

using OLE_SET_CLIPBOARD = HRESULT (*)(IDataObject* data);

// Installs handler (null removes it) and returns the previous one.
OLE_SET_CLIPBOARD OleSetClipboardHandler(OLE_SET_CLIPBOARD handler);

// Puts data on the clipboard, or empties it for null: the handler's
// answer, S_OK without a handler.
HRESULT OleSetClipboard(IDataObject* data);
