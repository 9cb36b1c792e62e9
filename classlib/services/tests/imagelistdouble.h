// The window layer's image lists as a test double, for the tests of the
// class library's image-list functions and of the objects that use them:
// a list is the ids of its images, so tests check indexes and ranges,
// never pixels, and need no display. Every loaded picture is the five
// images 10 to 14, except one from the module "missing.dll", which does not
// load. FillImageListHooks puts the double's functions into a hooks table;
// the test installs it (SfcSetWindowHooks). GUI thread only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "classlib/services/sfcwin.h"

namespace imagelisttest {

struct FakeList {
    std::vector<int> m_images;
    std::vector<std::pair<int, int>> m_overlays;  // (overlay, image)
};

// Every list made lives until the program ends; the count of lists not yet
// destroyed and the last picture description loaded are kept for checks.
inline std::vector<std::unique_ptr<FakeList>> g_lists;
inline int g_liveLists = 0;
inline PictureDesc g_lastDesc;

inline FakeList* AsList(HIMAGELIST list)
{
    return reinterpret_cast<FakeList*>(list);
}

inline HIMAGELIST NewList(std::vector<int> images)
{
    g_lists.push_back(std::make_unique<FakeList>(FakeList{std::move(images), {}}));
    ++g_liveLists;
    return reinterpret_cast<HIMAGELIST>(g_lists.back().get());
}

inline std::vector<int> Images(HIMAGELIST list)
{
    return AsList(list)->m_images;
}

inline HIMAGELIST Load(const PictureDesc* desc)
{
    g_lastDesc = *desc;
    if (desc->m_module == "missing.dll")
        return nullptr;
    return NewList({10, 11, 12, 13, 14});
}

inline HIMAGELIST Copy(HIMAGELIST list)
{
    return NewList(AsList(list)->m_images);
}

inline void Destroy(HIMAGELIST)
{
    --g_liveLists;
}

inline int Count(HIMAGELIST list)
{
    return static_cast<int>(AsList(list)->m_images.size());
}

inline void Clear(HIMAGELIST list)
{
    AsList(list)->m_images.clear();
}

inline BOOL AddIcon(HIMAGELIST target, HIMAGELIST source, int index)
{
    const std::vector<int>& images = AsList(source)->m_images;
    if (index < 0 || index >= static_cast<int>(images.size()))
        return FALSE;
    AsList(target)->m_images.push_back(images[index]);
    return TRUE;
}

inline BOOL SetOverlay(HIMAGELIST list, int image, int overlay)
{
    if (image < 0 || image >= Count(list) || overlay < 1 || overlay > 15)
        return FALSE;
    AsList(list)->m_overlays.emplace_back(overlay, image);
    return TRUE;
}

// The image-list entries of hooks; the others stay as they are.
inline void FillImageListHooks(SFC_WINDOW_HOOKS* hooks)
{
    hooks->pfnImageListLoad = &Load;
    hooks->pfnImageListCopy = &Copy;
    hooks->pfnImageListDestroy = &Destroy;
    hooks->pfnImageListCount = &Count;
    hooks->pfnImageListClear = &Clear;
    hooks->pfnImageListAddIcon = &AddIcon;
    hooks->pfnImageListSetOverlay = &SetOverlay;
}

}  // namespace imagelisttest
