// KitCom's COM, registry and environment helpers: creating an object from
// a server file by class id, class ids as text, self-registration of a
// server, the application's registry root, version and path questions, the
// heap's use, and the clipboard and notification-area icon.
//
// Where these differ from the functions they continue:
// - SrvRegisterServer returns the first failure of its registry writes
//   (HRESULT_FROM_WIN32 of the registry error) instead of S_OK whatever
//   happened; SrvSetRegKeyAndValue likewise gives 0 when the value cannot be
//   set, not only when the key cannot be created.
// - SrvIsExplorer40 compares versions numerically, component by component,
//   so "10.0" is newer than "4.71".
// - SrvCLSIDtoChar never writes a cut class id: a buffer below 39 bytes
//   gets an empty text and HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER).
// - Buffers of size 0 and null buffers are refused (0 or an error) rather
//   than written.
// - The clipboard and the notification-area icon go through SrvShellHooks,
//   which the window layer installs; until it does they answer failure.
#pragma once

#include "platform/com/unknwn.h"
#include "platform/win/registry.h"

// Creation by class id. A null serverPath creates through CoCreateInstance
// (the process's registered classes); any other path, the empty one
// included, loads the server file under the folder policy of
// "platform/com/serverfile.h" and asks its DllGetClassObject for the class
// factory. A refused or missing file and a file without DllGetClassObject
// give CO_E_SERVER_FILE_MISSING (0x80004014); the library is freed again on
// every failure before the factory was obtained. context plays no part for
// a server file.
HRESULT SrvCreateInstance(const GUID& clsid, IUnknown* outer, DWORD context, const GUID& iid, void** object,
                          const char* serverPath);

// The braced 38-character text of guid into text (callers pass 39 bytes).
HRESULT SrvCLSIDtoChar(const GUID& guid, char* text, int size);
// E_FAIL unless text is exactly 38 characters long; else CLSIDFromString's result.
HRESULT SrvChartoCLSID(const char* text, GUID* guid);
// 1 when text is 38 characters long, begins with '{' and ends with '}'.
int SrvIsGUID(const char* text);

// Self-registration under HKEY_CLASSES_ROOT: "CLSID\{id}" = description
// with "InprocServer32" = module's path, "ProgID", "VersionIndependentProgID";
// versionIndependentProgId = description with "CLSID" and "CurVer";
// progId = description with "CLSID". Every write is tried; the first
// failure is returned (E_INVALIDARG for a null ProgID).
HRESULT SrvRegisterServer(HINSTANCE module, const GUID& clsid, const char* description,
                          const char* versionIndependentProgId, const char* progId);
// Deletes the three keys with SrvRecursiveDeleteKey; S_OK.
HRESULT SrvUnregisterServer(const GUID& clsid, const char* versionIndependentProgId, const char* progId);
// Creates HKEY_CLASSES_ROOT\key (\subKey when not null) and sets its default
// value when value is not null; 1 on success, 0 on failure.
int SrvSetRegKeyAndValue(const char* key, const char* subKey, const char* value);
// Deletes parent\subKey with all its sub-keys, depth first; the first
// registry error is returned.
LONG SrvRecursiveDeleteKey(HKEY parent, const char* subKey);

// The application's root registry key path, process-wide (at most 512
// characters; a longer or null path is refused with 0).
int SrvSetAppRootRegKey(const char* key);
const char* SrvGetAppRootRegKey();
// 1 when HKEY_LOCAL_MACHINE\Software\Microsoft\Internet Explorer's REG_SZ
// "Version" is at least 4.71 (numerically); 0 when lower, missing or not a
// version.
int SrvIsExplorer40();

// The module's file name without folder and extension; its length, or 0.
int SrvGetModuleName(char* name, int size, HINSTANCE module);
// The folder part of path (null: the running program's file): everything
// before the last '\' or '/', the whole text when there is none; cut to
// size - 1 characters. Returns the result's length + 1; 0 on failure.
DWORD SrvGetAppPath(char* folder, DWORD size, const char* path);
// The program of a local COM server (the default value of the key
// "CLSID\{id}\LocalServer32" under HKEY_CLASSES_ROOT) without its
// arguments, in command; command or null.
char* GetExeFromProgID(const char* progId, char* command, int size);
// Bytes of the heap in use; *change (when not null) gets the difference to
// the previous call's sum (0 on the first call).
int CalcHeapUsage(int* change);

// The clipboard and the notification-area icon, as the window layer
// provides them. A null member answers failure.
struct SrvShellHooks {
    BOOL (*m_textToClipboard)(const char* text);
    BOOL (*m_addIcon)(HWND window, UINT id, const char* icon, const char* tip, UINT message);
    BOOL (*m_deleteIcon)(HWND window, UINT id);
};
// Installs hooks (copied); null removes them.
void SrvSetShellHooks(const SrvShellHooks* hooks);

// 1 when the text went to the clipboard as CF_TEXT; 0 for a null text or
// when there is no clipboard.
int SrvTextToClipboard(const char* text);
// Adds a notification-area icon with the tip cut to 63 characters (empty
// when null) and the callback message.
BOOL TaskBarAddIcon(HWND window, UINT id, const char* icon, const char* tip, UINT message);
BOOL TaskBarDeleteIcon(HWND window, UINT id);
