// What the program does for the GUI shell through its exported callbacks
// ("app/main/orvcallbacks.cc" exports them under the names of
// "contracts/orvshellapi.h"). Each runs under the program's own resources, so
// that the menus and toolbars found are the program's, never the shell's.
// GUI thread only.
#pragma once

#include "platform/com/guid.h"
#include "platform/win/types.h"

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CWinApp;
class CWnd;
struct IUnknown;

// The first template of app (the program's application object), in the
// order added, with that resource id; null when there is none (or no
// application).
CDocTemplate* OrvDocTemplateFromID(const CWinApp* app, UINT resourceId);

// A new frame for document in the template of resourceId: the document is
// added to the template, one frame is made for it (from no other frame)
// and its initial update run with the document, which shows it. Null when
// there is no such template, no document, or the frame cannot be made;
// the document then stays the caller's (a failed frame never deletes it).
CFrameWnd* OrvCreateFrame(const CWinApp* app, UINT resourceId, CDocument* document);

// The main window's AddToolBar: 1 when the toolbar is there afterwards;
// 0 when mainWnd is no main window of the program (or null).
BOOL OrvAddToolBarResource(CWnd* mainWnd, UINT toolBarId);

// Registers an options page (see "app/orvoptionspages.h").
void OrvAddOptionsPage(const CLSID* page, IUnknown* object);
