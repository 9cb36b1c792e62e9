/*
 * Carries out image list, icon, menu and window requests through g_hooks, one table shared by the
 * whole process. The functions check arguments and hooks, settle defaults such as the main window
 * as owner, and then call the hook; without it the result is null, 0 or FALSE. Some image list
 * functions test one hook and go on to use others, so the image list hooks have to be installed as
 * a set. SFC_MANAGE_RESOURCE is separate: it switches the current resource module, which
 * SfcContextMenu reads when it looks up a menu by id.
 */
#include "classlib/services/sfcwin.h"

namespace {

SFC_WINDOW_HOOKS g_hooks = {};

// Resource ids fit in 16 bits, so a larger value can be told apart as a menu handle.
constexpr UINT_PTR kLargestMenuId = 65535;

}  // namespace

void SfcSetWindowHooks(const SFC_WINDOW_HOOKS* hooks)
{
    g_hooks = hooks != nullptr ? *hooks : SFC_WINDOW_HOOKS{};
}

HIMAGELIST SrvImageList_Create(LPCSTR description)
{
    PictureDesc desc;
    if (!SfcParseImageListDesc(description, &desc) || g_hooks.pfnImageListLoad == nullptr)
        return nullptr;
    HIMAGELIST whole = g_hooks.pfnImageListLoad(&desc);
    // A part is cut out only for a positive first and count: first 2 with count 3 gives images 2,
    // 3 and 4.
    if (whole == nullptr || desc.m_first <= 0 || desc.m_count <= 0)
        return whole;
    // The copy is made for its image size and emptied at once. The whole list is destroyed even
    // when the copy fails.
    HIMAGELIST part = g_hooks.pfnImageListCopy(whole);
    if (part != nullptr) {
        g_hooks.pfnImageListClear(part);
        SrvImageList_Add(part, whole, desc.m_first, desc.m_count);
    }
    g_hooks.pfnImageListDestroy(whole);
    return part;
}

void SrvImageList_Release(HIMAGELIST* list)
{
    if (list == nullptr || *list == nullptr)
        return;
    // The caller's handle becomes null even without this hook, so a second release does nothing.
    if (g_hooks.pfnImageListDestroy != nullptr)
        g_hooks.pfnImageListDestroy(*list);
    *list = nullptr;
}

int SrvImageList_Add(HIMAGELIST target, HIMAGELIST source, int first, int count)
{
    if (target == nullptr || source == nullptr || g_hooks.pfnImageListAddIcon == nullptr || first < 0)
        return 0;
    // With 5 images and first 3, a negative count becomes 2. If first lies past the end, the count
    // stays negative and the loop does not run.
    if (count < 0)
        count = g_hooks.pfnImageListCount(source) - first;
    int added = 0;
    while (added < count && g_hooks.pfnImageListAddIcon(target, source, first + added))
        ++added;
    return added;
}

HIMAGELIST SrvImageList_Combination(HIMAGELIST target, HIMAGELIST list1, int first1, int count1, HIMAGELIST list2,
                                    int first2, int count2)
{
    if ((list1 == nullptr && list2 == nullptr) || g_hooks.pfnImageListCopy == nullptr)
        return nullptr;
    const bool madeHere = target == nullptr;
    if (madeHere && (target = g_hooks.pfnImageListCopy(list1 != nullptr ? list1 : list2)) == nullptr)
        return nullptr;
    // Happens before the sources are read, so target must not be list1 or list2.
    g_hooks.pfnImageListClear(target);
    bool complete = true;
    // A negative count always passes this test, since the number added is at least 0. With count 3
    // and only 2 added, the result is incomplete and the second list is skipped.
    if (list1 != nullptr)
        complete = SrvImageList_Add(target, list1, first1, count1) >= count1;
    if (list2 != nullptr && complete)
        complete = SrvImageList_Add(target, list2, first2, count2) >= count2;
    if (complete)
        return target;
    // A target passed in stays with the caller, holding whatever was added before the failure.
    if (madeHere)
        g_hooks.pfnImageListDestroy(target);
    return nullptr;
}

int SrvImageList_GetImageCount(HIMAGELIST list)
{
    if (list == nullptr || g_hooks.pfnImageListCount == nullptr)
        return 0;
    return g_hooks.pfnImageListCount(list);
}

BOOL SrvImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay)
{
    if (list == nullptr || g_hooks.pfnImageListSetOverlay == nullptr)
        return FALSE;
    return g_hooks.pfnImageListSetOverlay(list, image, overlay);
}

HICON SfcLoadIcon(LPCSTR description)
{
    PictureDesc desc;
    if (!SfcParseIconDesc(description, &desc) || g_hooks.pfnIconLoad == nullptr)
        return nullptr;
    return g_hooks.pfnIconLoad(&desc);
}

SFC_MANAGE_RESOURCE::SFC_MANAGE_RESOURCE(HINSTANCE module)
    : m_previous(AfxGetResourceHandle())
{
    // The previous handle was saved in the initializer list, before this call replaces it. Nested
    // objects must end in reverse order for the right module to come back.
    AfxSetResourceHandle(module);
}

SFC_MANAGE_RESOURCE::~SFC_MANAGE_RESOURCE()
{
    AfxSetResourceHandle(m_previous);
}

SFC_MANAGE_RESOURCE& SFC_MANAGE_RESOURCE::operator=(const SFC_MANAGE_RESOURCE& other)
{
    // The current module does not change here, only the one this object's destructor will put
    // back.
    m_previous = other.m_previous;
    return *this;
}

UINT SfcContextMenu(UINT_PTR menuIdOrMenu, LPCSTR subMenu, const POINT* point, HWND owner)
{
    if (menuIdOrMenu == 0 || g_hooks.pfnContextMenu == nullptr)
        return 0;
    if (owner == nullptr && g_hooks.pfnMainWindow != nullptr)
        owner = g_hooks.pfnMainWindow();
    if (owner == nullptr)
        return 0;
    // A handle needs neither a module nor a popup name. An id is looked up in the module current
    // at the time of the call.
    if (menuIdOrMenu > kLargestMenuId)
        return g_hooks.pfnContextMenu(reinterpret_cast<HMENU>(menuIdOrMenu), 0, nullptr, nullptr, point, owner);
    if (subMenu == nullptr || *subMenu == 0)
        return 0;
    return g_hooks.pfnContextMenu(nullptr, static_cast<UINT>(menuIdOrMenu), AfxGetResourceHandle(), subMenu, point, owner);
}

HWND SfcGetParentFrame(HWND window)
{
    return window != nullptr && g_hooks.pfnParentFrame != nullptr ? g_hooks.pfnParentFrame(window) : nullptr;
}

HWND GetParentFrame(HWND window)
{
    return SfcGetParentFrame(window);
}

HWND SfcGetTopWindow(HWND window)
{
    HWND top = window != nullptr && g_hooks.pfnTopWindow != nullptr ? g_hooks.pfnTopWindow(window) : nullptr;
    // Covers a null window, a missing hook and a window the hook does not know.
    if (top == nullptr && g_hooks.pfnMainWindow != nullptr)
        top = g_hooks.pfnMainWindow();
    return top;
}

BOOL SfcGetWindowRect(HWND window, BOOL client, RECT* rect)
{
    if (window == nullptr || rect == nullptr || g_hooks.pfnGetWindowRect == nullptr)
        return FALSE;
    return g_hooks.pfnGetWindowRect(window, client, rect);
}

BOOL SfcMoveWindow(HWND window, const RECT* rect, BOOL repaint)
{
    if (window == nullptr || rect == nullptr || g_hooks.pfnMoveWindow == nullptr)
        return FALSE;
    return g_hooks.pfnMoveWindow(window, rect, repaint);
}

void SfcUpdateWindow(HWND window)
{
    if (window != nullptr && g_hooks.pfnUpdateWindow != nullptr)
        g_hooks.pfnUpdateWindow(window);
}
