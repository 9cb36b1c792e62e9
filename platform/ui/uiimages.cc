/*
 * Keeps image lists and icons behind opaque handles and fills them from resource pictures. A
 * handle is the object's address, valid while it stands in g_lists or g_icons: Keep and KeepIcon
 * enter it, the destroy functions take it out and delete the object, and functions given a handle
 * look it up before using the object. Loading cuts a wide strip into equal pieces;
 * UiImageListCompose joins an image, its overlay and a state picture into one bitmap.
 */
#include "platform/ui/uiimages.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>

#include "platform/ui/uiresource.h"

namespace {

HINSTANCE g_kitModule = nullptr;

// An icon handle: the picture it stands for.
struct ClUiIcon {
    wxIcon m_icon;
};

std::set<wxImageList*> g_lists;
std::set<ClUiIcon*> g_icons;
// Overlay masks 1..15 of each list that has any: the image of each, or -1.
constexpr int kOverlays = 15;
// Slot 0 stays unused, so that an overlay number indexes the array directly.
std::map<wxImageList*, std::array<int, kOverlays + 1>> g_overlays;

wxImageList* Live(HIMAGELIST list)
{
    // Only the address is compared and nothing is read through it, so a handle that is not in the
    // set, null included, just gives null.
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

// A bitmap of an open module; a picture without alpha has its mask colour.
bool LoadStripOf(ClUiResourceModule& module, const std::string& name, wxImage* strip)
{
    if (!module.LoadPicture("bitmap", name, strip))
        return false;
    if (!strip->HasAlpha())
        strip->SetMaskColour(0, 128, 128);
    return true;
}

bool LoadStrip(const PictureDesc& desc, wxImage* strip)
{
    ClUiResourceModule module;
    return module.Open(desc.m_module.c_str()) && LoadStripOf(module, desc.m_resource, strip);
}

wxImage Piece(const wxImage& strip, int width, int index)
{
    return strip.GetSubImage(wxRect(index * width, 0, width, strip.GetHeight()));
}

int PieceCount(const wxImage& strip, int width)
{
    // Whole pieces only: a strip of 70 pixels at width 16 has 4, and its last 6 columns are left
    // out. width must be above 0, which the callers check first.
    return strip.GetWidth() / width;
}

// The pictures of strip, width pixels each, as a new list.
HIMAGELIST ListOfStrip(const wxImage& strip, int width)
{
    auto* list = new wxImageList(width, strip.GetHeight(), true);
    for (int i = 0; i < PieceCount(strip, width); ++i)
        list->Add(wxBitmap(Piece(strip, width, i)));
    return Keep(list);
}

}  // namespace

HIMAGELIST UiImageListLoad(const PictureDesc* desc)
{
    wxImage strip;
    if (desc == nullptr || desc->m_width <= 0 || !LoadStrip(*desc, &strip))
        return nullptr;
    return ListOfStrip(strip, desc->m_width);
}

HIMAGELIST UiModuleImageList(HINSTANCE module, const char* name, int width)
{
    ClUiResourceModule resources;
    wxImage strip;
    // A leading # is dropped, so "#102" and "102" name the same resource.
    if (name == nullptr || *name == 0 || width <= 0 || !resources.Attach(module) ||
        !LoadStripOf(resources, name[0] == '#' ? name + 1 : name, &strip))
        return nullptr;
    return ListOfStrip(strip, width);
}

HIMAGELIST UiImageListCopy(HIMAGELIST list)
{
    wxImageList* source = Live(list);
    if (source == nullptr)
        return nullptr;
    const wxSize size = source->GetSize();
    // Only the images are copied; the overlay numbers of the source do not carry over.
    auto* copy = new wxImageList(size.x, size.y, true);
    for (int i = 0; i < source->GetImageCount(); ++i)
        copy->Add(source->GetBitmap(i));
    return Keep(copy);
}

void UiImageListDestroy(HIMAGELIST list)
{
    if (wxImageList* live = Live(list)) {
        g_lists.erase(live);
        // The overlays are keyed by address: an entry left behind would pass to a later list made
        // at the same address.
        g_overlays.erase(live);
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
    if (wxImageList* live = Live(list)) {
        live->RemoveAll();
        // The overlay entries name images by index, and those images are gone.
        g_overlays.erase(live);
    }
}

BOOL UiImageListAddIcon(HIMAGELIST target, HIMAGELIST source, int index)
{
    wxImageList* to = Live(target);
    wxImageList* from = Live(source);
    if (to == nullptr || from == nullptr || index < 0 || index >= from->GetImageCount())
        return FALSE;
    wxBitmap bitmap = from->GetBitmap(index);
    const wxSize size = to->GetSize();
    // Scaled to the target's size without keeping proportions: a 32 by 16 picture going into a 16
    // by 16 list is squeezed to half its width.
    if (bitmap.GetSize() != size)
        bitmap = wxBitmap(bitmap.ConvertToImage().Scale(size.x, size.y));
    return to->Add(bitmap) >= 0 ? TRUE : FALSE;
}

BOOL UiImageListSetOverlay(HIMAGELIST list, int image, int overlay)
{
    wxImageList* live = Live(list);
    if (live == nullptr || image < 0 || image >= live->GetImageCount() || overlay < 1 || overlay > kOverlays)
        return FALSE;
    auto found = g_overlays.find(live);
    if (found == g_overlays.end()) {
        found = g_overlays.emplace(live, std::array<int, kOverlays + 1>()).first;
        // A new array holds zeros, and 0 is a valid image, so unset slots need -1.
        found->second.fill(-1);
    }
    found->second[overlay] = image;
    return TRUE;
}

int UiImageListOverlayImage(HIMAGELIST list, int overlay)
{
    // Live gives null for an unknown list, and null is never a key, so that case ends in -1 too.
    auto found = g_overlays.find(Live(list));
    if (found == g_overlays.end() || overlay < 1 || overlay > kOverlays)
        return -1;
    return found->second[overlay];
}

namespace {

// The picture as an image with an alpha channel (a mask becomes alpha).
wxImage WithAlpha(const wxBitmap& bitmap)
{
    wxImage image = bitmap.ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    return image;
}

// over drawn onto under at x, blended by over's alpha.
void Blend(wxImage* under, const wxImage& over, int x)
{
    // What would go past the right or bottom edge of under is cut off; x must not be negative.
    const int width = std::min(over.GetWidth(), under->GetWidth() - x);
    const int height = std::min(over.GetHeight(), under->GetHeight());
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const int a = over.GetAlpha(i, j);
            if (a == 0)
                continue;
            // Weighted by a out of 255: top 200 over bottom 100 at a = 128 gives (25600 + 12700) /
            // 255 = 150.
            auto mix = [a](int top, int bottom) {
                return static_cast<unsigned char>((top * a + bottom * (255 - a)) / 255);
            };
            under->SetRGB(x + i, j, mix(over.GetRed(i, j), under->GetRed(x + i, j)),
                          mix(over.GetGreen(i, j), under->GetGreen(x + i, j)),
                          mix(over.GetBlue(i, j), under->GetBlue(x + i, j)));
            // The larger alpha stays, so drawing a faint pixel over a solid one leaves it solid.
            under->SetAlpha(x + i, j, static_cast<unsigned char>(std::max(a, int(under->GetAlpha(x + i, j)))));
        }
    }
}

wxImage Blank(wxSize size)
{
    wxImage blank(size.x, size.y);
    blank.InitAlpha();
    // InitAlpha starts out opaque; the zeros keep each place that is not drawn on later
    // transparent.
    std::fill_n(blank.GetAlpha(), size.x * size.y, 0);
    return blank;
}

}  // namespace

wxBitmap UiImageListCompose(HIMAGELIST list, int image, int overlay, HIMAGELIST stateList, int stateImage)
{
    wxImageList* states = Live(stateList);
    wxImage picture;
    // A null list is allowed only with a live state list, and then the state picture stands alone.
    // With both missing this branch is entered and returns the empty bitmap.
    if (list != nullptr || states == nullptr) {
        wxImageList* live = Live(list);
        if (live == nullptr || image < 0 || image >= live->GetImageCount())
            return wxBitmap();
        picture = WithAlpha(live->GetBitmap(image));
        const int overlayImage = UiImageListOverlayImage(list, overlay);
        if (overlayImage >= 0 && overlayImage < live->GetImageCount())
            Blend(&picture, WithAlpha(live->GetBitmap(overlayImage)), 0);
        if (states == nullptr)
            return wxBitmap(picture);
    }
    const wxSize stateSize = states->GetSize();
    const int width = picture.IsOk() ? picture.GetWidth() : 0;
    const int height = picture.IsOk() ? picture.GetHeight() : 0;
    // State picture on the left, image to its right, both from the top: a 16 by 16 state list and
    // a 32 by 32 image make 48 by 32. A state number out of range keeps its room blank, so the
    // image stays at the same place.
    wxImage both = Blank(wxSize(stateSize.x + width, std::max(stateSize.y, height)));
    if (stateImage >= 0 && stateImage < states->GetImageCount())
        Blend(&both, WithAlpha(states->GetBitmap(stateImage)), 0);
    if (picture.IsOk())
        Blend(&both, picture, stateSize.x);
    return wxBitmap(both);
}

wxImageList* UiImageListOf(HIMAGELIST list)
{
    return Live(list);
}

HIMAGELIST UiImageListCheckBoxes()
{
    if (wxTheApp == nullptr)
        return nullptr;
    constexpr int kSide = 16;
    auto* list = new wxImageList(kSide, kSide, true);
    // Image 0 is the empty box and image 1 the checked one.
    for (const int flags : {0, int(wxCONTROL_CHECKED)}) {
        wxBitmap picture(kSide, kSide, 32);
        {
            // The inner block ends the device context's hold on the bitmap before the list takes
            // it.
            wxMemoryDC dc(picture);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            wxRendererNative::GetGeneric().DrawCheckBox(nullptr, dc, wxRect(1, 1, kSide - 2, kSide - 2), flags);
        }
        list->Add(picture);
    }
    return Keep(list);
}

HICON UiIconLoad(const PictureDesc* desc)
{
    if (desc == nullptr)
        return nullptr;
    wxImage picture;
    if (desc->m_hasIndex) {
        // The order matters: the width is checked before PieceCount divides by it, and the strip
        // is loaded before it is measured.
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

void UiSetKitModule(HINSTANCE module)
{
    g_kitModule = module;
}

HICON UiKitIcon(const char* name)
{
    return g_kitModule != nullptr ? UiModuleIcon(g_kitModule, name) : nullptr;
}

HICON UiModuleIcon(HINSTANCE module, const char* name)
{
    if (name == nullptr || *name == 0)
        return nullptr;
    ClUiResourceModule resources;
    wxImage picture;
    const std::string id = name[0] == '#' ? name + 1 : name;
    if (!resources.Attach(module) || !resources.LoadPicture("icon", id, &picture))
        return nullptr;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(picture));
    return KeepIcon(icon);
}

HICON UiIconCopy(HICON icon)
{
    auto* handle = reinterpret_cast<ClUiIcon*>(icon);
    // The copy has a handle of its own, to be destroyed separately from the first.
    return g_icons.count(handle) != 0 ? KeepIcon(handle->m_icon) : nullptr;
}

void UiIconDestroy(HICON icon)
{
    auto* handle = reinterpret_cast<ClUiIcon*>(icon);
    // Deleted only if it was in the set, so null or an unknown handle is left alone.
    if (g_icons.erase(handle) != 0)
        delete handle;
}

wxIcon UiIconOf(HICON icon)
{
    auto* handle = reinterpret_cast<ClUiIcon*>(icon);
    return g_icons.count(handle) != 0 ? handle->m_icon : wxIcon();
}
