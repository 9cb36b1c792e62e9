// Window messages: their numbers, the records they carry and the window
// style bits, with the Windows values, so that code written against them
// keeps its numbers. One header names every message the system uses,
// the platform's and the system's private ones.
//
// Records that hold a window or an object keep it in a pointer-sized
// field (NMHDR's window, item data); sizes are sizeof, never a fixed 12.
#pragma once

#include "platform/win/types.h"

// --- The platform's messages -----------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr UINT WM_USER = 0x0400;
// A dialog's default button: DM_GETDEFID answers DC_HASDEFID << 16 | the
// id; DM_SETDEFID (wParam the id) makes another button the default.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr UINT DC_HASDEFID = 0x534B;

// The class library's own: a child sizes itself into its parent frame's
// layout; the idle update of command states; a reflected message is the
// message plus this base.
constexpr UINT WM_SIZEPARENT = 0x0361;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Sent to a modal dialog while it is idle: lParam the idle count, which
// grows while the answer is TRUE (more idle time wanted).
constexpr UINT WM_KICKIDLE = 0x036A;
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// --- The system's private messages -----------------------------------------
// A child to its container: wParam the notification code (low 16 bits),
// lParam a pointer whose meaning the code defines.
constexpr UINT WM_SFC_USERNOTIFY = 0x9000;
// Posted by a window to itself once; runs after what is already queued.
constexpr UINT WM_SFC_POSTINITIALUPDATE = 0x9001;
// A command to the hosting window: wParam the code, lParam its data.
constexpr UINT WM_SFC_USERCOMMAND = 0x9002;
// Its codes (wParam). Who frees the data of a posted code is the code's rule.
constexpr WPARAM SFC_UCMD_NAVIGATE_TEXT = 1;    // lParam an address text
constexpr WPARAM SFC_UCMD_NAVIGATE_PARAM = 2;   // lParam a navigation parameter; a posted one the relay deletes
constexpr WPARAM SFC_UCMD_SET_TITLE = 4;        // lParam a title text, the sender's
constexpr WPARAM SFC_UCMD_REFERENCE = 6;        // lParam a heap CString address, freed by the relay
constexpr WPARAM SFC_UCMD_CLOSE_BASE = 8;       // lParam the base's ISrvIniData; a posted one the receiver releases
constexpr WPARAM SFC_UCMD_CLOSE_WINDOW = 9;     // lParam 0: the HTML object's window closes
constexpr WPARAM SFC_UCMD_SHOW_ADDRESS = 10;    // lParam a heap CString address, freed by the relay
constexpr WPARAM SFC_UCMD_REBUILD = 11;         // lParam 0: the storage master is rebuilt
constexpr WPARAM SFC_UCMD_NEW_QUERY = 288;      // lParam the sender's search request
// Posted to the top window when a base cannot be opened (wParam 0, lParam 0).
constexpr UINT WM_ORV_SHOWERROR = 0x9003;
// Moves the focus between the panes of a search window: wParam 1
// backwards, 0 forwards; lParam the sending window.
constexpr UINT WM_ORV_NEXTPANE = WM_USER + 220;
// The tab view's: a posted switch to a tab (wParam the index, lParam
// force), and a tab's frame title (wParam the tab's window, lParam a text).
constexpr UINT WM_SFC_SETCURBOOKMARK = 0x04E0;
constexpr UINT WM_SFC_TABTITLE = 0x04E1;
// The folder tree's: fill a node (wParam the node), and select a folder
// (wParam the folder, lParam the node to start from).
constexpr UINT WM_APP = 0x8000;
constexpr UINT WM_ORV_FILLNODETREE = WM_APP;
constexpr UINT WM_ORV_SELECTFOLDER = WM_APP + 1;

// --- Parameters -------------------------------------------------------------
inline LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}
inline WPARAM MAKEWPARAM(int low, int high)
{
    return static_cast<WPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}
// The signed coordinates of a point packed into an lParam.
inline int GET_X_LPARAM(LPARAM lParam)
{
    return static_cast<SHORT>(LOWORD(static_cast<uint32_t>(lParam)));
}
inline int GET_Y_LPARAM(LPARAM lParam)
{
    return static_cast<SHORT>(HIWORD(static_cast<uint32_t>(lParam)));
}
// WM_CONTEXTMENU's point when the menu was asked for from the keyboard.
constexpr LPARAM kContextMenuFromKeyboard = 0xFFFFFFFF;

constexpr UINT SIZE_RESTORED = 0;
// WM_MOUSEACTIVATE: lParam HTCLIENT | the button message << 16; the answer
// says whether the window takes the focus and whether the click is eaten.
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;
constexpr int HTCLIENT = 1;
// Mouse messages' wParam.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
// WM_HSCROLL's and WM_VSCROLL's code (low word of wParam).
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;
// Scroll-bar ids.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// Virtual keys.
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_APPS = 0x5D;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F10 = 0x79;

// --- Window styles -----------------------------------------------------------
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

// Show commands (ShowWindow, a window placement's showCmd).
constexpr UINT SW_HIDE = 0;
constexpr UINT SW_SHOWNORMAL = 1;
constexpr UINT SW_SHOWMINIMIZED = 2;
constexpr UINT SW_SHOWMAXIMIZED = 3;
constexpr UINT SW_SHOW = 5;
constexpr UINT SW_MINIMIZE = 6;
constexpr UINT SW_SHOWMINNOACTIVE = 7;
constexpr UINT SW_SHOWNA = 8;
constexpr UINT SW_RESTORE = 9;

// SetWindowPos's flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// --- Records -------------------------------------------------------------------
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    UINT_PTR hMenu;  // a child window's control id
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// The header of every WM_NOTIFY record.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

// NM_KEYDOWN's record.
struct NMKEY {
    NMHDR hdr;
    UINT nVKey;
    UINT uFlags;
};

// Common notification codes.
constexpr UINT NM_FIRST = 0;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_KEYDOWN = NM_FIRST - 15;

// Control notifications carried by WM_COMMAND (high word of wParam).
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
