// OrvIComTree: the folder tree GUI object's own interface, and the
// notification record the tree sends its container.
//
// Node arguments: -1 (ORV_TREE_CARET) stands for the selected node, and
// TVI_ROOT for the root node where an operation says so. Both sentinels
// are pointer-sized, TVI_ROOT sign-extended from the 32-bit 0xFFFF0000.
//
// Notifications go to the tree's parent window as WM_NOTIFY with the
// tree's control id; nothing is sent while the tree's redraw state is
// off, except ORVTN_LEAVING. Codes:
//   0 ORVTN_CHANGED      the folder view reports a change
//   1 ORVTN_SELECTED     the selection changed or a part of the tree was refreshed
//   2 ORVTN_RENAMED      the node's folder got a new name
//   4 ORVTN_DELETED      the node's folder was deleted
//   5 ORVTN_CONTEXTMENU  parameter: the screen point (POINT*)
//   6 ORVTN_ACTIVATE     parameter 1 on activation, 0 on deactivation
//   7 ORVTN_LEAVING      the node being left, its folder current again
//   8 ORVTN_SELCHANGING  the node about to be selected; non-zero vetoes
//   9 ORVTN_DBLCLK       parameter: the click's NMHDR*; non-zero ends the handling
// Keys the tree does not use reach the parent as NM_KEYDOWN.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknwn.h"
#include "platform/ui/uicommctrl.h"

struct TavFolderView;
class ClOrvTreeParam;

// {77577040-F0EC-11D2-9212-00605203251D}
inline constexpr IID IID_OrvIComTree = {0x77577040, 0xF0EC, 0x11D2, {0x92, 0x12, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};

#define ORV_TREE_CARET (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-1)))

enum : UINT {
    ORVTN_CHANGED = 0,
    ORVTN_SELECTED = 1,
    ORVTN_RENAMED = 2,
    ORVTN_DELETED = 4,
    ORVTN_CONTEXTMENU = 5,
    ORVTN_ACTIVATE = 6,
    ORVTN_LEAVING = 7,
    ORVTN_SELCHANGING = 8,
    ORVTN_DBLCLK = 9,
};

// The record of every notification to the container.
struct ORVTREENOTIFY {
    NMHDR hdr;
    HTREEITEM hItem;   // the node
    DWORD dwFolder;    // its folder handle (its item data)
    LPARAM lParam;     // the code's parameter
};

struct OrvIComTree : public IUnknown {
    STDMETHOD_(TavFolderView*, GetIFolderView)() = 0;                            // 3: no new reference
    STDMETHOD(SetIFolderView)(TavFolderView* view) = 0;                         // 4
    STDMETHOD_(DWORD, GetFolder)(HTREEITEM node) = 0;                           // 5
    STDMETHOD(PostSetFolder)(DWORD folder, HTREEITEM start) = 0;                // 6
    STDMETHOD_(DWORD, GetParentFolder)(HTREEITEM node) = 0;                     // 7
    STDMETHOD_(DWORD, GetRootFolder)() = 0;                                     // 8
    STDMETHOD_(HTREEITEM, GetRootItem)() = 0;                                   // 9
    STDMETHOD_(HTREEITEM, GetCurItem)() = 0;                                    // 10
    STDMETHOD_(HTREEITEM, GetParentItem)(HTREEITEM node) = 0;                   // 11
    STDMETHOD_(BOOL, CurItemIsRoot)() = 0;                                      // 12
    STDMETHOD_(const char*, GetFolderName)(DWORD folder) = 0;                   // 13
    STDMETHOD_(BOOL, SetFolderName)(const char* text, DWORD folder) = 0;        // 14
    STDMETHOD_(BOOL, RenameItem)(HTREEITEM node) = 0;                           // 15
    STDMETHOD_(BOOL, DeleteNode)(HTREEITEM node, BOOL confirm) = 0;             // 16
    STDMETHOD_(DWORD, SelectItem)(DWORD folder, HTREEITEM start, BOOL recursive) = 0;  // 17
    STDMETHOD_(BOOL, SelectNode)(HTREEITEM node) = 0;                           // 18
    STDMETHOD(SetFolderPath)(ClOrvTreeParam* param) = 0;                        // 19
    STDMETHOD(GetFolderPath)(ClOrvTreeParam* param) = 0;                        // 20
    STDMETHOD_(BOOL, HasSelection)() = 0;                                       // 21
    STDMETHOD(GetDataObject)(IUnknown** out) = 0;                               // 22
    STDMETHOD_(DWORD, SetMode)(DWORD mask, DWORD bits) = 0;                     // 23
};
