#include "platform/ui/uiimages.h"

#include <set>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "base/debwin.h"
#include "platform/ui/uiresource.h"
#include "platform/win/module.h"

namespace {

// An icon handle: the picture it stands for.
struct ClUiIcon {
    wxIcon m_icon;
};

std::set<wxImageList*> g_lists;
std::set<ClUiIcon*> g_icons;

wxImageList* Live(HIMAGELIST list)
{
    auto* found = reinterpret_cast<wxImageList*>(list);
    return g_lists.count(found) != 0 ? found : nullptr;
}

HIMAGELIST Keep(wxImageList* list)
{
    g_lists.insert(list);
    return reinterpret_cast<HIMAGELIST>(list);
}

HICON KeepIcon(const wxIcon& icon)
{
    if (!icon.IsOk())
        return nullptr;
    auto* handle = new ClUiIcon{icon};
    g_icons.insert(handle);
    return reinterpret_cast<HICON>(handle);
}

// The bitmap with its transparent colour, cut into images of width.
bool LoadStrip(const SfcPictureDesc& desc, wxImage* strip)
{
    ClUiResourceModule module;
    if (!module.Open(desc.m_module.c_str()) || !module.LoadPicture("bitmap", desc.m_resource, strip))
        return false;
    if (!strip->HasAlpha())
        strip->SetMaskColour(0, 128, 128);
    return true;
}

wxImage Piece(const wxImage& strip, int width, int index)
{
    return strip.GetSubImage(wxRect(index * width, 0, width, strip.GetHeight()));
}

int PieceCount(const wxImage& strip, int width)
{
    return strip.GetWidth() / width;
}

}  // namespace

HIMAGELIST UiImageListLoad(const SfcPictureDesc* desc)
{
    wxImage strip;
    if (desc == nullptr || desc->m_width <= 0 || !LoadStrip(*desc, &strip))
        return nullptr;
    auto* list = new wxImageList(desc->m_width, strip.GetHeight(), true);
    for (int i = 0; i < PieceCount(strip, desc->m_width); ++i)
        list->Add(wxBitmap(Piece(strip, desc->m_width, i)));
    return Keep(list);
}

HIMAGELIST UiImageListCopy(HIMAGELIST list)
{
    wxImageList* source = Live(list);
    if (source == nullptr)
        return nullptr;
    const wxSize size = source->GetSize();
    auto* copy = new wxImageList(size.x, size.y, true);
    for (int i = 0; i < source->GetImageCount(); ++i)
        copy->Add(source->GetBitmap(i));
    return Keep(copy);
}

void UiImageListDestroy(HIMAGELIST list)
{
    if (wxImageList* live = Live(list)) {
        g_lists.erase(live);
        delete live;
    }
}

int UiImageListCount(HIMAGELIST list)
{
    wxImageList* live = Live(list);
    return live != nullptr ? live->GetImageCount() : 0;
}

void UiImageListClear(HIMAGELIST list)
{
    if (wxImageList* live = Live(list))
        live->RemoveAll();
}

BOOL UiImageListAddIcon(HIMAGELIST target, HIMAGELIST source, int index)
{
    wxImageList* to = Live(target);
    wxImageList* from = Live(source);
    if (to == nullptr || from == nullptr || index < 0 || index >= from->GetImageCount())
        return FALSE;
    wxBitmap bitmap = from->GetBitmap(index);
    const wxSize size = to->GetSize();
    if (bitmap.GetSize() != size)
        bitmap = wxBitmap(bitmap.ConvertToImage().Scale(size.x, size.y));
    return to->Add(bitmap) >= 0 ? TRUE : FALSE;
}

wxImageList* UiImageListOf(HIMAGELIST list)
{
    return Live(list);
}

HICON UiIconLoad(const SfcPictureDesc* desc)
{
    if (desc == nullptr)
        return nullptr;
    wxImage picture;
    if (desc->m_hasIndex) {
        if (desc->m_width <= 0 || !LoadStrip(*desc, &picture) || desc->m_first >= PieceCount(picture, desc->m_width))
            return nullptr;
        picture = Piece(picture, desc->m_width, desc->m_first);
    } else {
        ClUiResourceModule module;
        if (!module.Open(desc->m_module.c_str()) || !module.LoadPicture("icon", desc->m_resource, &picture))
            return nullptr;
    }
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(picture));
    return KeepIcon(icon);
}

HICON UiKitIcon(const char* name)
{
    if (name == nullptr || *name == 0)
        return nullptr;
    ClUiResourceModule kit;
    wxImage picture;
    const std::string id = name[0] == '#' ? name + 1 : name;
    if (!kit.Attach(ModuleFromAddress(reinterpret_cast<const void*>(&InitDebugWindow))) ||
        !kit.LoadPicture("icon", id, &picture))
        return nullptr;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(picture));
    return KeepIcon(icon);
}

HICON UiIconCopy(HICON icon)
{
    auto* handle = reinterpret_cast<ClUiIcon*>(icon);
    return g_icons.count(handle) != 0 ? KeepIcon(handle->m_icon) : nullptr;
}

void UiIconDestroy(HICON icon)
{
    auto* handle = reinterpret_cast<ClUiIcon*>(icon);
    if (g_icons.erase(handle) != 0)
        delete handle;
}

wxIcon UiIconOf(HICON icon)
{
    auto* handle = reinterpret_cast<ClUiIcon*>(icon);
    return g_icons.count(handle) != 0 ? handle->m_icon : wxIcon();
}

SFC_ICON_HOOK UiIconHook()
{
    return {&SfcLoadIcon, &UiIconCopy, &UiIconDestroy};
}
