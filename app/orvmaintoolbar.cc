/*
 * Keeps the state of the main toolbar and works out its layout, while ClOrvToolBarWindow does the
 * drawing. LoadToolBar fills the per-item vectors m_images and m_enabled, which run parallel to
 * the framework's item list, and then has SetPictures build the three image lists. On idle,
 * OnIdleUpdate lets the frame update each button through a ClOrvToolCmdUI, which writes back
 * through EnableButton and ChangeBitmap. Changes to what is shown end in Changed, which tells the
 * window if there is one.
 */
#include "app/orvmaintoolbar.h"

#include <algorithm>
#include <fstream>

#include "app/orvpicturedepth.h"
#include "app/orvtoolbarwindow.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uimenubar.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiresource.h"
#include "platform/ui/uitoolbarres.h"

IMPLEMENT_DYNCREATE(ClOrvMainToolBar, CToolBar)

BEGIN_MESSAGE_MAP(ClOrvMainToolBar, CToolBar)
ORV_ON_WM(WM_IDLEUPDATECMDUI, self->OnIdleUpdate(); return 0;)
END_MESSAGE_MAP()

namespace {

// A button while the frame's command updates set its state.
class ClOrvToolCmdUI : public CCmdUI {
public:
    explicit ClOrvToolCmdUI(ClOrvMainToolBar* bar) : m_bar(bar) {}
    void Enable(BOOL on) override
    {
        // The base class records the update first; then the state reaches the button itself.
        CCmdUI::Enable(on);
        m_bar->EnableButton(static_cast<int>(m_nIndex), on);
    }
    // The buttons are plain buttons: a check shows nothing.
    void SetCheck(int) override {}
    BOOL SetButtonImage(int image) override { return m_bar->ChangeBitmap(static_cast<int>(m_nIndex), image); }

private:
    ClOrvMainToolBar* m_bar;
};

// The first bytes of a picture file, enough for its header.
std::string PictureHeader(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(64, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Cut to what was really read: a shorter file gives fewer than 64 bytes, and one that cannot
    // be opened gives none.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// Expects row within 0 to rows and rows above zero. Multiplying before dividing keeps the steps
// fine: from 233 to 200 at row 20 of 40 gives 233 - 16 = 217, the half being dropped.
unsigned char Between(int top, int bottom, int row, int rows)
{
    return static_cast<unsigned char>(top + (bottom - top) * row / rows);
}

}  // namespace

COLORREF OrvToolBarGradient(int row, int height)
{
    // The last row has to reach the end colour, hence height - 1; the minimum of 1 avoids dividing
    // by zero for a height of 0 or 1.
    const int rows = std::max(height - 1, 1);
    row = std::clamp(row, 0, rows);
    return RGB(Between(0xE9, 0xC8, row, rows), Between(0xE4, 0xC4, row, rows), Between(0xD9, 0xBC, row, rows));
}

ClOrvMainToolBar::ClOrvMainToolBar() = default;
ClOrvMainToolBar::~ClOrvMainToolBar() = default;

BOOL ClOrvMainToolBar::LoadToolBar(UINT resourceId, HINSTANCE module)
{
    std::string bytes;
    UiToolBarResource resource;
    // Reading and checking come before any member is touched, so a refused resource leaves the bar
    // as it was.
    if (!UiLoadResourceText(module, "toolbar", resourceId, &bytes) ||
        !UiReadToolBarResource(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &resource))
        return FALSE;
    if (!SetButtons(resource.m_items.data(), static_cast<int>(resource.m_items.size())))
        return FALSE;
    m_images.clear();
    int image = 0;
    // Separators take no picture from the strip: items 10, 0, 11 get images 0, -1, 1.
    for (UINT item : resource.m_items)
        m_images.push_back(item != 0 ? image++ : -1);
    // Each button starts enabled until the next idle update decides; the vector has to stay as
    // long as the item list.
    m_enabled.assign(resource.m_items.size(), TRUE);
    m_sizeButton = SIZE{resource.m_imageWidth + 7, resource.m_imageHeight + 7};
    SetSizes(m_sizeButton, SIZE{resource.m_imageWidth, resource.m_imageHeight});
    // Has to be set before SetPictures, which loads from this module.
    m_hModule = module;
    return SetPictures(IDB_MAINTOOLBAR);
}

BOOL ClOrvMainToolBar::SetPictures(UINT bitmapId)
{
    ClUiResourceModule resources;
    const bool attached = resources.Attach(m_hModule);
    const std::string normal = attached ? resources.Find("bitmap", std::to_string(bitmapId)) : std::string();
    const std::string header = PictureHeader(normal);
    // The depth of the normal picture sets the flags of all three lists, even if the other strips
    // differ.
    const UINT flags =
        OrvImageListFlags(OrvPictureBitsPerPixel(reinterpret_cast<const uint8_t*>(header.data()), header.size()));

    // The bitmap size is the image size of every list, whatever the resource said.
    m_sizeBitmap = SIZE{kOrvToolBarBitmap, kOrvToolBarBitmap};
    const UINT ids[3] = {bitmapId, IDB_MAINTOOLBAR_HOT, IDB_MAINTOOLBAR_DISABLED};
    wxImage strip;
    const int width = attached && resources.LoadPicture("bitmap", std::to_string(bitmapId), &strip) ? strip.GetWidth() : 0;
    for (int i = 0; i < 3; ++i) {
        // The initial count is only stored and limits nothing: a strip 360 pixels wide gives 360 /
        // 37 = 9 here, yet AddMasked still cuts 10 images.
        m_lists[i] = std::make_unique<ClOrvImageStrip>(m_sizeBitmap, flags, width / (m_sizeBitmap.cx + 1));
        // A missing hot or disabled strip is skipped, so its list exists but is empty and the
        // normal strip still held in strip is not added in its place.
        if (i > 0 && !(attached && resources.LoadPicture("bitmap", std::to_string(ids[i]), &strip)))
            continue;
        if (i > 0 || width > 0)
            m_lists[i]->AddMasked(strip);
    }
    Changed();
    return TRUE;
}

SIZE ClOrvMainToolBar::GetButtonSize() const
{
    // The buttons grow to hold their images.
    return SIZE{std::max<LONG>(m_sizeButton.cx, m_sizeBitmap.cx + 7), std::max<LONG>(m_sizeButton.cy, m_sizeBitmap.cy + 7)};
}

int ClOrvMainToolBar::GetButtonImage(int index) const
{
    return index >= 0 && index < static_cast<int>(m_images.size()) ? m_images[static_cast<size_t>(index)] : -1;
}

BOOL ClOrvMainToolBar::ChangeBitmap(int index, int image)
{
    // GetButtonImage is negative for a separator and for an index out of range, so this test
    // covers both. The image number has no upper check; one past the list shows an empty picture.
    if (GetButtonImage(index) < 0 || image < 0)
        return FALSE;
    m_images[static_cast<size_t>(index)] = image;
    Changed();
    return TRUE;
}

BOOL ClOrvMainToolBar::IsButtonEnabled(int index) const
{
    return index >= 0 && index < static_cast<int>(m_enabled.size()) && m_enabled[static_cast<size_t>(index)];
}

void ClOrvMainToolBar::EnableButton(int index, BOOL on)
{
    // Comparing truth values and returning when nothing changes keeps repeated idle updates from
    // redrawing the window each time.
    if (index < 0 || index >= static_cast<int>(m_enabled.size()) || (m_enabled[static_cast<size_t>(index)] != FALSE) == (on != FALSE))
        return;
    m_enabled[static_cast<size_t>(index)] = on != FALSE;
    Changed();
}

RECT ClOrvMainToolBar::GetItemRect(int index) const
{
    if (index < 0 || index >= GetCount())
        return RECT{0, 0, 0, 0};
    const SIZE button = GetButtonSize();
    int left = kOrvToolBarMargin;
    // With buttons 43 wide, the items button, separator, button start at 2, 45 and 53, and the
    // last one ends at 96.
    for (int i = 0; i < index; ++i)
        left += GetItemID(i) != 0 ? button.cx : kOrvToolBarSeparator;
    const int width = GetItemID(index) != 0 ? button.cx : kOrvToolBarSeparator;
    return RECT{left, kOrvToolBarMargin, left + width, kOrvToolBarMargin + button.cy};
}

int ClOrvMainToolBar::HitTest(POINT point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const RECT place = GetItemRect(i);
        // Right and bottom edges are outside, so neighbouring buttons never both claim a point:
        // with 43-pixel buttons, x = 45 belongs to the second.
        if (GetItemID(i) != 0 && point.x >= place.left && point.x < place.right && point.y >= place.top &&
            point.y < place.bottom)
            return i;
    }
    return -1;
}

SIZE ClOrvMainToolBar::CalcSize() const
{
    // An empty bar asks for item -1 and gets an empty rectangle, so the next line uses the margin
    // instead and the width comes to 4.
    const RECT last = GetItemRect(GetCount() - 1);
    const int right = GetCount() > 0 ? last.right : kOrvToolBarMargin;
    return SIZE{right + kOrvToolBarMargin, GetButtonSize().cy + 2 * kOrvToolBarMargin};
}

const wxImage& ClOrvMainToolBar::GetButtonPicture(int index, bool hot) const
{
    static const wxImage kNone;
    // Disabled wins over hot, so a disabled button does not light up under the pointer.
    const Pictures which = !IsButtonEnabled(index) ? kDisabled : hot ? kHot : kNormal;
    const ClOrvImageStrip* list = m_lists[which].get();
    return list != nullptr ? list->GetImage(GetButtonImage(index)) : kNone;
}

wxWindow* ClOrvMainToolBar::NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                                           long)
{
    return new ClOrvToolBarWindow(this, parent, toolkitId, at, size);
}

void ClOrvMainToolBar::Changed()
{
    // Without a window the cast gives null and nothing happens, so state can be set before the
    // window exists.
    if (auto* window = dynamic_cast<ClOrvToolBarWindow*>(GetWxWindow()))
        window->BarChanged();
}

void ClOrvMainToolBar::OnIdleUpdate()
{
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        // Separators carry no command, so there is nothing to ask the frame about.
        if (GetItemID(i) == 0)
            continue;
        ClOrvToolCmdUI ui(this);
        ui.m_nID = GetItemID(i);
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_nIndexMax = static_cast<UINT>(GetCount());
        ui.DoUpdate(frame, TRUE);
    }
}
