// The class library's window functions: image lists and icons from
// resource modules, the current resource module, context menus, and the
// frame and top windows around a window.
//
// KitMfc has no window layer: what needs a window goes through
// SFC_WINDOW_HOOKS, which the window layer installs. The rules around the
// hooks (descriptions, ranges, copies, what a null gives) live here and are
// tested with a double. Without hooks no picture loads (null), no menu
// shows and no window is found. GUI thread only.
#pragma once

#include "classlib/services/sfcwindesc.h"
#include "platform/framework/resmodule.h"
#include "platform/win/types.h"

struct SFC_WINDOW_HOOKS {
    // The bitmap of desc cut into images of desc->m_width (the bitmap's
    // height; RGB(0, 128, 128) transparent) in a new list; null when the
    // module or the bitmap cannot be loaded. The module is freed again.
    HIMAGELIST (*pfnImageListLoad)(const PictureDesc* desc);
    // A new list with the same image size and the same images.
    HIMAGELIST (*pfnImageListCopy)(HIMAGELIST list);
    void (*pfnImageListDestroy)(HIMAGELIST list);
    int (*pfnImageListCount)(HIMAGELIST list);
    void (*pfnImageListClear)(HIMAGELIST list);
    // Appends image index of source to target as an icon; FALSE when index
    // is out of range or the image does not fit.
    BOOL (*pfnImageListAddIcon)(HIMAGELIST target, HIMAGELIST source, int index);
    // The icon of desc: image m_first of the cut bitmap when m_hasIndex,
    // else the module's icon resource at its default size; null when none.
    HICON (*pfnIconLoad)(const PictureDesc* desc);
    // Tracks the popup menu (menu, or the popup named subMenu of menu
    // resource menuId in resourceModule) at point for owner; the chosen
    // command or 0. The command is sent to owner as WM_COMMAND.
    UINT (*pfnContextMenu)(HMENU menu, UINT menuId, HINSTANCE resourceModule, LPCSTR subMenu, const POINT* point,
                           HWND owner);
    // The nearest ancestor frame window, or null.
    HWND (*pfnParentFrame)(HWND window);
    // The top-most ancestor (the window itself without one), or null for
    // a window that is not one of this process.
    HWND (*pfnTopWindow)(HWND window);
    // The application's main window, or null.
    HWND (*pfnMainWindow)();
    // The window's client area from (0, 0) when client is not 0, else its
    // frame in screen coordinates; FALSE for a window not of this process.
    BOOL (*pfnGetWindowRect)(HWND window, BOOL client, RECT* rect);
    // Moves and sizes the window to rect (a child window in its parent's
    // client coordinates); repaint 0 asks for no painting.
    BOOL (*pfnMoveWindow)(HWND window, const RECT* rect, BOOL repaint);
    // Lays out and paints at once what the window has pending.
    void (*pfnUpdateWindow)(HWND window);
    // Registers image of list as overlay mask overlay (1..15) of that list;
    // FALSE for an image or overlay out of range.
    BOOL (*pfnImageListSetOverlay)(HIMAGELIST list, int image, int overlay);
};

// Installs hooks (copied; null: none).
void SfcSetWindowHooks(const SFC_WINDOW_HOOKS* hooks);

HIMAGELIST SrvImageList_Create(LPCSTR description);
void SrvImageList_Release(HIMAGELIST* list);
// Appends images first..first+count-1 of source (count negative: all from
// first) to target, stopping at the first failure; the number added.
int SrvImageList_Add(HIMAGELIST target, HIMAGELIST source, int first, int count);
// target (null: made as a copy of the first list that is not null) emptied
// and filled with the two ranges; null when both lists are null, or when a
// positive count could not be added in full (a target made here is then
// destroyed).
HIMAGELIST SrvImageList_Combination(HIMAGELIST target, HIMAGELIST list1, int first1, int count1, HIMAGELIST list2,
                                    int first2, int count2);
// The number of images of list; 0 for null or without hooks.
int SrvImageList_GetImageCount(HIMAGELIST list);
// Image image of list becomes overlay number overlay (1..15); FALSE for a
// null list, without the hook, or when the list refuses it.
BOOL SrvImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay);
HICON SfcLoadIcon(LPCSTR description);

// The current resource module of the class library (null: the program).
inline HINSTANCE SfcGetResourceHandle()
{
    return AfxGetResourceHandle();
}

// Makes a module the current resource module while it lives.
struct SFC_MANAGE_RESOURCE {
    explicit SFC_MANAGE_RESOURCE(HINSTANCE module);
    ~SFC_MANAGE_RESOURCE();
    SFC_MANAGE_RESOURCE(const SFC_MANAGE_RESOURCE&) = delete;
    // Copies the kept handle (the module to put back).
    SFC_MANAGE_RESOURCE& operator=(const SFC_MANAGE_RESOURCE& other);

    HINSTANCE m_previous;
};

// menuId 0 does nothing; a value above 65,535 is a menu (HMENU) used as
// the popup itself; otherwise the popup named subMenu (case-sensitive) of
// that menu resource of the current resource module. point null: the
// cursor; owner null: the main window (none: nothing). The chosen command,
// or 0.
UINT SfcContextMenu(UINT_PTR menuIdOrMenu, LPCSTR subMenu, const POINT* point, HWND owner);

// The window geometry functions through the hooks; without hooks, or for
// a window that is not one of this process, FALSE and nothing moves.
BOOL SfcGetWindowRect(HWND window, BOOL client, RECT* rect);
BOOL SfcMoveWindow(HWND window, const RECT* rect, BOOL repaint);
void SfcUpdateWindow(HWND window);

// The nearest ancestor frame window of window, or null.
HWND SfcGetParentFrame(HWND window);
HWND GetParentFrame(HWND window);
// The top-most ancestor of window (itself without one); for a null window
// or one that is not a window of this process, the main window.
HWND SfcGetTopWindow(HWND window);
