// OrvIComList: what a container asks of a folder-contents list GUI object
// (ClOrvComList) beside ISrvGuiObj, and the notification record the list
// sends its container.
//
// Slots follow IUnknown's three in the order declared here. An item is an
// index into the list in its current order; -1 means none.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknwn.h"
#include "platform/framework/winmsg.h"

class ClOrvListParam;
struct OrvCopyPaste;

// {36C0C3A0-1C3B-11D4-935E-00605203251D}
inline constexpr IID IID_OrvIComList = {0x36C0C3A0, 0x1C3B, 0x11D4, {0x93, 0x5E, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};

struct OrvIComList : public IUnknown {
    // 3: applies a list state (sort, direction, item); E_FAIL for null or
    // without sorts.
    STDMETHOD(Navigate)(ClOrvListParam* param) = 0;
    // 4: fills a list state; E_FAIL for null or without sorts.
    STDMETHOD(GetCurParam)(ClOrvListParam* param) = 0;
    STDMETHOD(EditLabel)(int item) = 0;                                  // 5
    STDMETHOD(SetSortIndex)(LONG_PTR handle, BOOL ascending) = 0;        // 6
    STDMETHOD_(BOOL, HasSelection)() = 0;                                // 7
    // 8: the data object (its IUnknown, one reference) of a new data
    // source for the selection; E_FAIL when none can be made.
    STDMETHOD(GetDataObject)(IUnknown** out) = 0;
    // 9: the copy-paste interface filled with the selection, with a new
    // reference; E_FAIL without one.
    STDMETHOD(GetCopyPaste)(OrvCopyPaste** out) = 0;
    STDMETHOD_(int, GetFocusedItem)() = 0;                               // 10
    // 11: mode := bits | (mask & mode); the old mode.
    STDMETHOD_(DWORD, SetMode)(DWORD mask, DWORD bits) = 0;
    // 12: the selected items in ascending order in an array made with
    // CoTaskMemAlloc, which the caller frees with CoTaskMemFree; their
    // number. Nothing selected: 0 and a null array.
    STDMETHOD_(int, GetSelectedItems)(int** out) = 0;
};

// The notification a list sends its container: WM_NOTIFY to its parent
// window with its control id as WPARAM.
struct ORV_NMCOMLIST {
    NMHDR hdr;
    int iItem;
    LPARAM lParam;
};

// Its codes.
constexpr UINT ORV_LN_NOITEMS = 0;     // a single selection asked for without items; item -1
constexpr UINT ORV_LN_SELCHANGED = 1;  // the focused or selected item changed
constexpr UINT ORV_LN_OPEN = 2;        // open the item
constexpr UINT ORV_LN_CHANGED = 3;     // the contents changed, or two items were swapped
constexpr UINT ORV_LN_CONTEXTMENU = 4; // lParam: the screen point (POINT*)
constexpr UINT ORV_LN_ACTIVATE = 5;    // lParam: 1 activated, 0 deactivated
