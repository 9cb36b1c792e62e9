// The two interfaces through which a window's GUI shell and a GUI
// document talk to the navigator that the document hosts, declared once for
// the shell, the documents and every navigator.
//
// OrvINavigatorMode: a navigator's per-window value, the folder it shows
// and its mode bits. The navigator answers for its own window handle; a
// document that hosts navigators answers for one of its host views (the
// handle its CreateGui returned) and passes the call on to the navigator
// in that view.
//
// OrvIViewState: an object's state as text, kept by the shell in the
// back/forward history. pane names the hosting view where the object has
// several (a host view handle); objects with one view ignore it.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknwn.h"
#include "platform/framework/cstring.h"

// {DD4982D0-9E66-11D3-92C4-00605203251D}
inline constexpr IID IID_OrvINavigatorMode = {0xDD4982D0, 0x9E66, 0x11D3, {0x92, 0xC4, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};
// {CCAB1EA0-72AA-11D4-93B6-00605203251D}
inline constexpr IID IID_OrvIViewState = {0xCCAB1EA0, 0x72AA, 0x11D4, {0x93, 0xB6, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};

struct OrvINavigatorMode : public IUnknown {
    // 3: keeps value for the navigator of window; E_FAIL for another window.
    STDMETHOD(SetValue)(HWND window, DWORD value) = 0;
    // 4: the value kept.
    STDMETHOD_(DWORD, GetValue)(HWND window) = 0;
    // 5: makes the folder with the id folderId current; E_FAIL for another window.
    STDMETHOD(SelectFolder)(HWND window, DWORD folderId) = 0;
    // 6: mode = bits | (mask & mode); answers the mode before the change.
    STDMETHOD_(DWORD, SetMode)(DWORD mask, DWORD bits) = 0;
};

struct OrvIViewState : public IUnknown {
    // 3: the state written into text (which may hold the address the
    // history keeps for the object).
    STDMETHOD(SaveState)(CString* text, HWND pane) = 0;
    // 4: back to a state that SaveState wrote.
    STDMETHOD(RestoreState)(LPCSTR text, HWND pane) = 0;
    // 5: S_OK when the object shows the object value names.
    STDMETHOD(IsShowing)(ULONG_PTR value, HWND pane) = 0;
};
