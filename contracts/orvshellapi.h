// The dynamic link between the main program and the GUI shell library.
//
// The program loads the shell library by path and binds these entry points
// by name; the shell binds the program's callbacks by name on the
// program's own handle (the program is linked with its symbols exported).
// Both sides include this header, so a name and its function type are
// written once. The names are the exported C symbols, without the
// calling-convention suffix the original platform decorated them with.
//
// Text arguments are Windows-1251. Memory: the template array that
// _OrvGetTemplatesInfo returns is made with CoTaskMemAlloc and freed by the
// caller with CoTaskMemFree; every other pointer stays its owner's.
#pragma once

#include <cstdint>

#include "platform/com/guid.h"
#include "platform/win/types.h"

class CCmdTarget;
class CDocTemplate;
class CDocument;
class CFrameWnd;
struct CRuntimeClass;
struct ISrvIniData;
struct IUnknown;

// One window kind of the shell: the program makes a document template of
// it with the resource id and the two classes.
struct OrvTemplateInfo {
    int32_t m_nResourceId;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pViewClass;
};

// Entry points of the GUI shell library, in the order the program binds them.
#define ORV_NAME_MSGBOX "_OrvMsgBox"
#define ORV_NAME_CONNECT "_OrvConnect"
#define ORV_NAME_SETAPPROOTREGKEY "_OrvSetAppRootRegKey"
#define ORV_NAME_GETTEMPLATESINFO "_OrvGetTemplatesInfo"
#define ORV_NAME_SHOWSPLASH "_OrvShowSplash"
#define ORV_NAME_CLOSESPLASH "_OrvCloseSplash"
#define ORV_NAME_NAVIGATE "_OrvNavigate"
#define ORV_NAME_GUIEXIT "_OrvGuiExit"
#define ORV_NAME_OPENDB "_OrvOpenDb"
#define ORV_NAME_GETINI "_OrvGetIni"
#define ORV_NAME_POSTCONNECT "_OrvPostConnect"

// Shows the user message of that index with its one argument.
typedef void (*PFN_OrvMsgBox)(UINT index, LPARAM argument);
// Connects to the configuration named by the init string; the shell's
// application object (its command routing and idle handler serve the
// program), or null.
typedef CCmdTarget* (*PFN_OrvConnect)(HINSTANCE host, LPCSTR initString);
// The per-user root key; 0 on failure.
typedef BOOL (*PFN_OrvSetAppRootRegKey)(LPCSTR rootKey);
// *templates gets a new array of the count returned (null and 0 on failure).
typedef int (*PFN_OrvGetTemplatesInfo)(OrvTemplateInfo** templates);
// Starts the splash configured under the settings key; nonzero when started.
typedef BOOL (*PFN_OrvShowSplash)(LPCSTR settingsKey, UINT timeoutMs, BOOL flag);
// Closes the splash once it has been shown minimumMs.
typedef void (*PFN_OrvCloseSplash)(UINT minimumMs, BOOL flag);
// Opens an address; nonzero when handled.
typedef BOOL (*PFN_OrvNavigate)(LPCSTR address);
// The program's last call.
typedef void (*PFN_OrvGuiExit)();
// Opens a base (the Open command and the start without an address).
typedef void (*PFN_OrvOpenDb)();
// The configuration interface with a reference for the caller; S_OK, or
// E_FAIL with a null *ini.
typedef HRESULT (*PFN_OrvGetIni)(ISrvIniData** ini);
// The second half of the start, once the main window exists; nonzero on success.
typedef BOOL (*PFN_OrvPostConnect)();

// Callbacks of the main program, bound by the shell on the program's handle.
#define ORV_NAME_DOCTEMPLATEFROMID "_Orv7DocTemplateFromID"
#define ORV_NAME_CREATEFRAME "_Orv7CreateFrame"
#define ORV_NAME_ADDTOOLBARRESOURCE "_Orv7AddToolBarResource"
#define ORV_NAME_DEFINEBTNGROUP "_Orv7DefineBtnGroup"
#define ORV_NAME_DEFINEDEFAULTTOOLBAR "_Orv7DefineDefaultToolBar"
#define ORV_NAME_DOLAYOUT "_Orv7DoLayout"
#define ORV_NAME_CREATELAYOUT "_Orv7CreateLayout"
#define ORV_NAME_ADDOPTIONSPAGE "_Orv7AddOptionsPage"

// The first template of the program with that resource id, or null.
typedef CDocTemplate* (*PFN_Orv7DocTemplateFromID)(UINT resourceId);
// A new frame for the document in the template of that resource id, or null.
typedef CFrameWnd* (*PFN_Orv7CreateFrame)(UINT resourceId, CDocument* document);
// 1 when the main window has the toolbar afterwards; the second value is unused.
typedef BOOL (*PFN_Orv7AddToolBarResource)(UINT toolBarId, UINT unused);
typedef void (*PFN_Orv7DefineBtnGroup)(UINT first, UINT second, UINT third);
typedef void (*PFN_Orv7DefineDefaultToolBar)(UINT v1, UINT v2, UINT v3, UINT v4, UINT v5, UINT v6, UINT v7);
typedef void (*PFN_Orv7DoLayout)(LPARAM value);
typedef void (*PFN_Orv7CreateLayout)(LPARAM first, LPARAM second, LPARAM third);
// Registers a property page for the options dialog, with an object or null.
typedef void (*PFN_Orv7AddOptionsPage)(const CLSID* page, IUnknown* object);
