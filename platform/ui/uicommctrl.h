// The list-view and tree-view controls' numbers and records, with the
// platform's values: styles, item masks and states, the notifications and
// the records they carry. Item data and lParam fields are pointer-sized;
// texts are the system's Windows-1251 text.
#pragma once

#include "platform/framework/winmsg.h"

// --- Shared ------------------------------------------------------------------
// An item's data: pointer-sized.
typedef ULONG_PTR DWORD_PTR;

// An item's image is asked for through the display-information
// notification; a text likewise.
constexpr int I_IMAGECALLBACK = -1;
// A marker address, not a text: compare pszText with it before reading through the pointer. It is
// a macro because a constexpr cannot hold a reinterpret_cast.
#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPSTR>(static_cast<intptr_t>(-1)))

// The state image index (1..15, 0: none) and the overlay mask (1..15, 0:
// none) packed into an item's state.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index)
{
    // Index 3 gives 0x3000. The index is not checked: 16 gives 0x10000, outside the four bits, and
    // reads back as 0.
    return index << 12;
}
constexpr UINT INDEXTOOVERLAYMASK(UINT index)
{
    // Index 2 gives 0x0200; combined with state image 3 the state holds 0x3200.
    return index << 8;
}
constexpr UINT STATEIMAGEINDEX(UINT state)
{
    // The mask drops whatever lies above the four bits: 0x3210 gives 3.
    return (state >> 12) & 0xF;
}
constexpr UINT OVERLAYINDEX(UINT state)
{
    // The state image sits just above and must be masked off: 0x3210 shifts to 0x32 and gives 2.
    return (state >> 8) & 0xF;
}

// The image lists a control draws with.
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;
// The tree view has no small image list, so 1 is left out and the state list keeps the list view's
// number.
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

// --- Tree view ---------------------------------------------------------------
struct _TREEITEM;
// The struct is only declared in this header, so code that sees no more can pass and compare
// handles but not look inside.
typedef _TREEITEM* HTREEITEM;

// The three TVI_ values are markers, not items, and must be recognised before a handle is
// followed. The negative number is widened to pointer size with its sign, so on 64 bits TVI_ROOT
// is 0xFFFFFFFFFFFF0000.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE)))

// Style bits have a meaning only for their own kind of control: 0x0004 is TVS_LINESATROOT here but
// LVS_SINGLESEL for a list.
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;
constexpr DWORD TVS_NOSCROLL = 0x2000;
constexpr DWORD TVS_NONEVENHEIGHT = 0x4000;
constexpr DWORD TVS_NOHSCROLL = 0x8000;

// These bits go in TVITEM's mask and say which of its fields count.
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;
constexpr UINT TVIF_INTEGRAL = 0x0080;
// Set by the owner when it answers a display-information request: the control is to store the
// answer and not ask again.
constexpr UINT TVIF_DI_SETITEM = 0x1000;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
// These two masks cover the bits that INDEXTOOVERLAYMASK and INDEXTOSTATEIMAGEMASK fill: index 15
// gives exactly 0x0F00 and 0xF000.
constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;

constexpr int I_CHILDRENCALLBACK = -1;

// Expand codes.
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
// Compare expand codes as whole values: toggle is 3, so a bit test for TVE_COLLAPSE or TVE_EXPAND
// would match it too.
constexpr UINT TVE_TOGGLE = 0x0003;

// GetNextItem's codes.
constexpr UINT TVGN_ROOT = 0x0000;
// These are plain numbers, not flags: TVGN_PARENT is 3, not a mix of next and previous.
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
// The caret is the selected item.
constexpr UINT TVGN_CARET = 0x0009;

// How a selection came about (NMTREEVIEW's action).
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

// One record serves for setting, reading and notifications. A field whose bit is missing from mask
// is not to be relied on.
struct TVITEM {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    // Which bits of state count; the others are left alone when a state is set.
    UINT stateMask;
    LPSTR pszText;
    // The size of the buffer at pszText when a text is read into it, terminator included.
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    // Nonzero when the item has children, or I_CHILDRENCALLBACK to have the owner asked.
    int cChildren;
    LPARAM lParam;
    int iIntegral;
};
typedef TVITEM* LPTVITEM;

struct TVINSERTSTRUCT {
    HTREEITEM hParent;
    // A sibling to insert behind, or TVI_FIRST or TVI_LAST.
    HTREEITEM hInsertAfter;
    TVITEM item;
};

// The header comes first in this and the other notification records, so a handler gets a pointer
// to NMHDR, looks at its code and then casts to the full record.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
typedef NMTREEVIEW* LPNMTREEVIEW;

// item.mask tells the owner which fields are asked for; it writes its answers into the same item.
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};

struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};

// Codes count down from here in unsigned arithmetic, which wraps by definition: TVN_FIRST is
// 4294966896 and TVN_SELCHANGED 4294966894. Compare them as UINT.
constexpr UINT TVN_FIRST = 0U - 400U;
constexpr UINT TVN_SELCHANGING = TVN_FIRST - 1;
constexpr UINT TVN_SELCHANGED = TVN_FIRST - 2;
constexpr UINT TVN_GETDISPINFO = TVN_FIRST - 3;
constexpr UINT TVN_ITEMEXPANDING = TVN_FIRST - 5;
constexpr UINT TVN_ITEMEXPANDED = TVN_FIRST - 6;
constexpr UINT TVN_BEGINDRAG = TVN_FIRST - 7;
constexpr UINT TVN_DELETEITEM = TVN_FIRST - 9;
constexpr UINT TVN_BEGINLABELEDIT = TVN_FIRST - 10;
constexpr UINT TVN_ENDLABELEDIT = TVN_FIRST - 11;
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;

// --- List view ---------------------------------------------------------------
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
constexpr DWORD LVS_EDITLABELS = 0x0200;
// The owner holds the rows' data and the control asks for it when it needs to show them.
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;

// Extended styles overlap the plain ones (LVS_EX_CHECKBOXES and LVS_SINGLESEL are both 0x0004), so
// the two sets must be kept in separate values.
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x0010;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_DI_SETITEM = 0x1000;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;

// GetNextItem's flags.
constexpr UINT LVNI_ALL = 0x0000;
// These can be combined; LVNI_ALL is zero and so cannot be found with a bit test.
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;

constexpr int LVCF_FMT = 0x0001;
constexpr int LVCF_WIDTH = 0x0002;
constexpr int LVCF_TEXT = 0x0004;
constexpr int LVCF_SUBITEM = 0x0008;
constexpr int LVCF_IMAGE = 0x0010;
// Left is zero, the absence of the other two: mask the format with 3 and compare, rather than
// testing for a left bit.
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVCFMT_IMAGE = 0x0800;
constexpr int LVCFMT_BITMAP_ON_RIGHT = 0x1000;

// HitTest's flags.
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
// Equals 0x000E. Test it with & for nonzero, as a hit normally reports just one of the parts.
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;

struct LVITEM {
    UINT mask;
    int iItem;
    // 0 is the item itself, its first column; further columns count from 1.
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
typedef LVITEM* LPLVITEM;

struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
};

// The caller fills in pt; the hit test fills in the rest.
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    // LVIF_ bits for what changed. With LVIF_STATE, an item was newly selected when LVIS_SELECTED
    // is in uNewState but not in uOldState.
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
typedef NMLISTVIEW* LPNMLISTVIEW;

struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};

// One change for a whole range of rows, both ends included: iFrom 3 and iTo 5 mean three rows.
struct NMLVODSTATECHANGE {
    NMHDR hdr;
    int iFrom;
    int iTo;
    UINT uNewState;
    UINT uOldState;
};

// Has NMLISTVIEW's fields in the same order, followed by uKeyFlags.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};

// Counts down like the tree's codes, in a range of its own: the codes here run from -1 to -55
// below it, well clear of TVN_FIRST.
constexpr UINT LVN_FIRST = 0U - 100U;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
constexpr UINT LVN_ODSTATECHANGED = LVN_FIRST - 15;
constexpr UINT LVN_GETDISPINFO = LVN_FIRST - 50;
constexpr UINT LVN_BEGINLABELEDIT = LVN_FIRST - 5;
constexpr UINT LVN_ENDLABELEDIT = LVN_FIRST - 6;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;

// A text copied into a caller's buffer of size bytes: cut to fit and
// always terminated (nothing for a null buffer or a size below 1).
void UiCopyText(LPSTR buffer, int size, const char* text);
