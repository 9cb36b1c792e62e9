// Image lists and icons of the window layer, with the handles the
// libraries below hold.
//
// An HIMAGELIST is a wxImageList and an HICON an icon object of ours, both
// made here; every function checks a handle against the ones alive, so a
// stale or foreign handle is refused (null, 0, FALSE) instead of followed.
// Bitmaps are cut into images of the description's width and the bitmap's
// height, with RGB(0, 128, 128) transparent. An image appended to a list of
// another size is scaled to fit.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

#include "platform/win/picturedesc.h"
#include "platform/win/types.h"

class wxImageList;

HIMAGELIST UiImageListLoad(const PictureDesc* desc);
HIMAGELIST UiImageListCopy(HIMAGELIST list);
void UiImageListDestroy(HIMAGELIST list);
int UiImageListCount(HIMAGELIST list);
void UiImageListClear(HIMAGELIST list);
BOOL UiImageListAddIcon(HIMAGELIST target, HIMAGELIST source, int index);
// Image image of list becomes overlay mask overlay (1..15) of that list;
// FALSE for a dead list, an image or an overlay out of range.
BOOL UiImageListSetOverlay(HIMAGELIST list, int image, int overlay);
// The image registered as overlay mask overlay of list, or -1.
int UiImageListOverlayImage(HIMAGELIST list, int overlay);
// The toolkit lists have no overlays and no state images of their own, so
// the controls draw one picture per item: image image of list with the
// list's overlay mask overlay (0: none) over it, and, when stateList is
// given, image stateImage of stateList (negative: a blank of its size)
// to its left; with stateList and a null list, the state image alone. An
// empty bitmap when list is dead or image out of range.
wxBitmap UiImageListCompose(HIMAGELIST list, int image, int overlay, HIMAGELIST stateList = nullptr,
                            int stateImage = 0);
// The toolkit's list behind a live handle, or null.
wxImageList* UiImageListOf(HIMAGELIST list);
// A new list of two pictures of the toolkit's (generic) check box, clear and
// ticked, for lists whose rows carry check boxes; the caller destroys it.
// Null when no toolkit application runs.
HIMAGELIST UiImageListCheckBoxes();

// The bitmap of the resources of module ("#n" or a name) cut into pictures
// width pixels wide, as a new list the caller destroys; null without it.
HIMAGELIST UiModuleImageList(HINSTANCE module, const char* name, int width);

HICON UiIconLoad(const PictureDesc* desc);
// The module whose resources UiKitIcon reads (KitCom, which the hooks'
// installer hands in; null until then).
void UiSetKitModule(HINSTANCE module);
// An icon of KitCom's own resources ("#n" or a name), or null.
HICON UiKitIcon(const char* name);
// An icon of the resources of module ("#n" or a name), or null.
HICON UiModuleIcon(HINSTANCE module, const char* name);
HICON UiIconCopy(HICON icon);
void UiIconDestroy(HICON icon);
// The picture behind a live handle (an empty icon otherwise).
wxIcon UiIconOf(HICON icon);
