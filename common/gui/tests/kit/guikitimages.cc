/*
 * Image lists are plain heap objects whose pointers are passed around as HIMAGELIST, and g_lists
 * records the ones alive. Hooks and queries resolve a handle through Of before touching it, so one
 * that isn't recorded acts as an empty list or a refused call. The constructor installs the hooks;
 * the destructor takes them off and then frees whatever lists are left.
 */
#include "common/gui/tests/kit/guikitimages.h"

#include <set>

namespace {

struct KitList {
    std::vector<int> m_images;
    std::map<int, int> m_overlays;
};

std::set<KitList*> g_lists;

KitList* Of(HIMAGELIST list)
{
    // The pointer is compared by value and not followed, so null or a foreign handle can be looked
    // up.
    auto* kit = reinterpret_cast<KitList*>(list);
    return g_lists.count(kit) ? kit : nullptr;
}

HIMAGELIST Copy(HIMAGELIST list)
{
    KitList* source = Of(list);
    if (!source)
        return nullptr;
    // The ids are copied, but the copy starts with no overlays.
    auto* copy = new KitList{source->m_images, {}};
    g_lists.insert(copy);
    return reinterpret_cast<HIMAGELIST>(copy);
}

void Destroy(HIMAGELIST list)
{
    if (KitList* kit = Of(list)) {
        g_lists.erase(kit);
        delete kit;
    }
}

int Count(HIMAGELIST list)
{
    KitList* kit = Of(list);
    return kit ? static_cast<int>(kit->m_images.size()) : 0;
}

void Clear(HIMAGELIST list)
{
    if (KitList* kit = Of(list)) {
        // Overlays hold indexes into m_images, so both go together; the handle stays alive.
        kit->m_images.clear();
        kit->m_overlays.clear();
    }
}

BOOL AddIcon(HIMAGELIST target, HIMAGELIST source, int index)
{
    KitList* to = Of(target);
    KitList* from = Of(source);
    if (!to || !from || index < 0 || index >= static_cast<int>(from->m_images.size()))
        return FALSE;
    // The id lands at the target's old count: added to a list of four, it gets index 4.
    to->m_images.push_back(from->m_images[static_cast<size_t>(index)]);
    return TRUE;
}

BOOL SetOverlay(HIMAGELIST list, int image, int overlay)
{
    KitList* kit = Of(list);
    if (!kit || image < 0 || image >= static_cast<int>(kit->m_images.size()) || overlay < 1 || overlay > 15)
        return FALSE;
    // Setting an overlay number again replaces its image.
    kit->m_overlays[overlay] = image;
    return TRUE;
}

HIMAGELIST Load(const PictureDesc*)
{
    return ClGuiKitImages::MakeRange(1000, ClGuiKitImages::kLoadedImages);
}

}  // namespace

ClGuiKitImages::ClGuiKitImages()
{
    SFC_WINDOW_HOOKS hooks{};
    hooks.pfnImageListLoad = &Load;
    hooks.pfnImageListCopy = &Copy;
    hooks.pfnImageListDestroy = &Destroy;
    hooks.pfnImageListCount = &Count;
    hooks.pfnImageListClear = &Clear;
    hooks.pfnImageListAddIcon = &AddIcon;
    hooks.pfnImageListSetOverlay = &SetOverlay;
    SfcSetWindowHooks(&hooks);
}

ClGuiKitImages::~ClGuiKitImages()
{
    SfcSetWindowHooks(nullptr);
    for (KitList* kit : g_lists)
        delete kit;
    g_lists.clear();
}

HIMAGELIST ClGuiKitImages::Make(const std::vector<int>& images)
{
    auto* kit = new KitList{images, {}};
    g_lists.insert(kit);
    return reinterpret_cast<HIMAGELIST>(kit);
}

HIMAGELIST ClGuiKitImages::MakeRange(int first, int count)
{
    std::vector<int> images;
    // A count of zero or less gives an empty list, which is still a live handle.
    for (int i = 0; i < count; ++i)
        images.push_back(first + i);
    return Make(images);
}

std::vector<int> ClGuiKitImages::Images(HIMAGELIST list)
{
    KitList* kit = Of(list);
    return kit ? kit->m_images : std::vector<int>{};
}

std::map<int, int> ClGuiKitImages::Overlays(HIMAGELIST list)
{
    KitList* kit = Of(list);
    return kit ? kit->m_overlays : std::map<int, int>{};
}

int ClGuiKitImages::Live()
{
    return static_cast<int>(g_lists.size());
}
