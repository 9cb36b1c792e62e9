/*
 * Shows a row of command buttons in a toolkit toolbar and links them to the parent frame. m_items
 * is the master list, one command id per position with 0 for a separator, and Rebuild makes the
 * toolkit's tools from it and from m_images. Tools are numbered by position, so clicks and
 * hovering are turned back into commands by CommandOfTool before the frame is told. On idle the
 * frame is asked for each button's state, and in the frame's layout the bar takes a row or sits
 * beside another bar.
 */
#include "platform/ui/uitoolbar.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include "platform/framework/afxids.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uictrlnotify.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uilayout.h"
#include "platform/ui/uimenubar.h"
#include "platform/ui/uiprompts.h"
#include "platform/ui/uiresource.h"
#include "platform/ui/uitoolbarres.h"

IMPLEMENT_DYNAMIC(CToolBar, CWnd)

BEGIN_MESSAGE_MAP(CToolBar, CWnd)
ORV_ON_WM(WM_SIZEPARENT, return self->OnSizeParent(reinterpret_cast<void*>(l));)
ORV_ON_WM(WM_IDLEUPDATECMDUI, self->OnUpdateCmdUI(); return 0;)
END_MESSAGE_MAP()

namespace {

class ClUiToolBarWindow : public wxToolBar, public ClUiControlId {};

// A button while its state is brought up to date.
class ClUiToolCmdUI : public CCmdUI {
public:
    // Two ids are in play: m_nID is the command asked about, while toolId names the button that
    // receives the answer.
    ClUiToolCmdUI(wxToolBar* bar, int toolId) : m_bar(bar), m_toolId(toolId) {}
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_bar->EnableTool(m_toolId, on != FALSE);
    }
    void SetCheck(int check) override
    {
        if (const wxToolBarToolBase* tool = m_bar->FindById(m_toolId); tool != nullptr && tool->CanBeToggled())
            m_bar->ToggleTool(m_toolId, check != 0);
    }

private:
    wxToolBar* m_bar;
    int m_toolId;
};

}  // namespace

CToolBar::CToolBar() = default;
// Defined here because deleting the bitmaps owned by m_images needs the complete wxBitmap type.
CToolBar::~CToolBar() = default;

wxWindow* CToolBar::NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size, long)
{
    auto* bar = new ClUiToolBarWindow();
    // Hidden before Create, so the window does not show up before it has been set up.
    bar->Hide();
    bar->Create(parent, toolkitId, at, size, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    const wxEventTypeTag<wxCommandEvent> clicks[] = {wxEVT_TOOL};
    UiBindControlEvents(bar, clicks, &CToolBar::OnToolkitTool);
    const wxEventTypeTag<wxCommandEvent> enters[] = {wxEVT_TOOL_ENTER};
    UiBindControlEvents(bar, enters, &CToolBar::OnToolkitEnter);
    return bar;
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD, DWORD style, UINT id)
{
    if (parent == nullptr)
        return FALSE;
    // The style word carries two things: the low 16 bits are the bar's own CBRS_ style, the high
    // 16 the window style. Thus 0x50000030 splits into 0x0030 and 0x50000000.
    m_dwBarStyle = style & 0xFFFF;
    return Create(nullptr, nullptr, (style & 0xFFFF0000) | WS_CHILD, RECT{0, 0, 0, 0}, parent, id);
}

// Null without a window, which callers use as the sign that there are no tools to touch yet.
wxToolBar* CToolBar::GetToolBarWindow() const
{
    return dynamic_cast<wxToolBar*>(GetWxWindow());
}

BOOL CToolBar::LoadToolBar(UINT resourceId, HINSTANCE module)
{
    std::string bytes;
    UiToolBarResource resource;
    if (!UiLoadResourceText(module, "toolbar", resourceId, &bytes) ||
        !UiReadToolBarResource(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &resource))
        return FALSE;
    // The old values are kept so that a missing picture leaves the bar as it was.
    const std::vector<UINT> oldItems = m_items;
    const SIZE oldButton = m_sizeButton;
    const SIZE oldImage = m_sizeImage;
    m_items = resource.m_items;
    // The button is 7 pixels larger than its image each way: a 16 x 15 image gives 23 x 22.
    m_sizeButton = SIZE{resource.m_imageWidth + 7, resource.m_imageHeight + 7};
    m_sizeImage = SIZE{resource.m_imageWidth, resource.m_imageHeight};
    // Needs the new items and sizes in place: it cuts the strip by m_sizeImage and rebuilds the
    // tools from m_items. When it fails it has changed nothing itself.
    if (!LoadBitmap(resourceId, module)) {
        m_items = oldItems;
        m_sizeButton = oldButton;
        m_sizeImage = oldImage;
        return FALSE;
    }
    return TRUE;
}

// Null ids or a count of zero or less empties the bar.
BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    m_items.clear();
    for (int i = 0; ids != nullptr && i < count; ++i)
        m_items.push_back(ids[i]);
    Rebuild();
    return TRUE;
}

// A size with a zero or negative side is ignored and the present one kept.
void CToolBar::SetSizes(SIZE button, SIZE image)
{
    if (button.cx > 0 && button.cy > 0)
        m_sizeButton = button;
    if (image.cx > 0 && image.cy > 0)
        m_sizeImage = image;
    Rebuild();
}

BOOL CToolBar::LoadBitmap(UINT bitmapId, HINSTANCE module)
{
    ClUiResourceModule resources;
    wxImage strip;
    if (!resources.Attach(module) || !resources.LoadPicture("bitmap", std::to_string(bitmapId), &strip))
        return FALSE;
    m_images.clear();
    // A strip lower than the image size is cut at its own height, so the rectangle stays inside
    // it.
    const int height = std::min(strip.GetHeight(), static_cast<int>(m_sizeImage.cy));
    // Only whole images are cut: a strip 50 wide with images of 16 gives three, and the last 2
    // pixels are dropped.
    for (int x = 0; x + m_sizeImage.cx <= strip.GetWidth(); x += m_sizeImage.cx)
        m_images.push_back(std::make_unique<wxBitmap>(strip.GetSubImage(wxRect(x, 0, m_sizeImage.cx, height))));
    Rebuild();
    return TRUE;
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : 0;
}

int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        // Id 0 marks separators, so it is never found.
        if (m_items[static_cast<size_t>(i)] == id && id != 0)
            return i;
    }
    return -1;
}

// Separators have no picture in the strip, so the image number is the count of buttons before this
// one. For items 100, 0, 101 the button at index 2 has image 1.
int CToolBar::GetButtonImage(int index) const
{
    if (index < 0 || index >= GetCount() || m_items[static_cast<size_t>(index)] == 0)
        return -1;
    int image = 0;
    for (int i = 0; i < index; ++i)
        image += m_items[static_cast<size_t>(i)] != 0 ? 1 : 0;
    return image;
}

void CToolBar::SetBarStyle(DWORD style)
{
    m_dwBarStyle = style;
    Rebuild();
}

void CToolBar::DockRightOf(CWnd* other)
{
    // The handle is kept, not the pointer, and looked up at each layout; this call moves nothing
    // itself.
    m_hWndRightOf = other != nullptr ? other->m_hWnd : nullptr;
}

// The inverse of the numbering in Rebuild: tool kUiFirstMenuId + 2 is m_items[2]. Separators and
// foreign ids give 0, which the callers take as no command.
UINT CToolBar::CommandOfTool(int toolkitId) const
{
    const long index = static_cast<long>(toolkitId) - kUiFirstMenuId;
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : 0;
}

// Must follow every change to the items, images, image size or bar style, as the toolkit's tools
// are copies of them. Before the window exists it does nothing.
void CToolBar::Rebuild()
{
    wxToolBar* bar = GetToolBarWindow();
    if (bar == nullptr)
        return;
    bar->ClearTools();
    bar->SetToolBitmapSize(wxSize(m_sizeImage.cx, m_sizeImage.cy));
    for (int i = 0; i < GetCount(); ++i) {
        const UINT command = m_items[static_cast<size_t>(i)];
        if (command == 0) {
            bar->AddSeparator();
            continue;
        }
        const int image = GetButtonImage(i);
        // A button beyond the end of the strip gets a bitmap of the same size, so the lookup stays
        // in range.
        wxBitmap picture = image < static_cast<int>(m_images.size()) ? *m_images[static_cast<size_t>(image)]
                                                                       : wxBitmap(m_sizeImage.cx, m_sizeImage.cy);
        UiCommandPrompt prompt;
        wxString tip;
        if ((m_dwBarStyle & CBRS_TOOLTIPS) && UiLoadCommandPrompt(nullptr, command, &prompt) && prompt.m_hasTip)
            tip = UiText(prompt.m_tip.c_str());
        bar->AddTool(kUiFirstMenuId + i, wxEmptyString, picture, tip);
    }
    // The toolkit shows added tools only after Realize. The bar's best size may have changed with
    // them, so the frame then lays out again.
    bar->Realize();
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
}

void CToolBar::OnToolkitTool(wxCommandEvent& event)
{
    const UINT command = CommandOfTool(event.GetId());
    CFrameWnd* frame = GetParentFrame();
    // The high word is 0, as for a menu choice, so the frame handles both in the same way.
    if (command != 0 && frame != nullptr)
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void CToolBar::OnToolkitEnter(wxCommandEvent& event)
{
    if (!(m_dwBarStyle & CBRS_FLYBY))
        return;
    // The pointer left the buttons: the toolkit's id is -1.
    const UINT command = event.GetSelection() >= 0 ? CommandOfTool(event.GetSelection()) : 0;
    // Leaving the buttons puts the idle message back in place of the last command's prompt.
    if (CFrameWnd* frame = GetParentFrame())
        frame->SendMessage(WM_SETMESSAGESTRING, command != 0 ? command : AFX_IDS_IDLEMESSAGE, 0);
}

void CToolBar::OnUpdateCmdUI()
{
    wxToolBar* bar = GetToolBarWindow();
    CFrameWnd* frame = GetParentFrame();
    if (bar == nullptr || frame == nullptr)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_items[static_cast<size_t>(i)] == 0)
            continue;
        ClUiToolCmdUI ui(bar, kUiFirstMenuId + i);
        ui.m_nID = m_items[static_cast<size_t>(i)];
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_nIndexMax = static_cast<UINT>(GetCount());
        ui.DoUpdate(frame, TRUE);
    }
}

// Placed beside another bar it shares that bar's row and takes no room; otherwise it takes a row
// from the top. The other bar's present rectangle is used, so that bar has to be laid out first.
LRESULT CToolBar::OnSizeParent(void* param)
{
    auto* layout = static_cast<AFX_SIZEPARENTPARAMS*>(param);
    wxWindow* window = GetWxWindow();
    if (window == nullptr || !window->IsShown())
        return 0;
    const wxSize best = window->GetBestSize();
    RECT& room = layout->rect;
    // Null when no bar was named or its window is gone; the bar then gets its own row.
    wxWindow* other = UiFindWindow(m_hWndRightOf);
    if (other != nullptr && window->GetParent() != nullptr) {
        // At the other bar's top right corner, in this bar's parent.
        const wxPoint corner =
            window->GetParent()->ScreenToClient(other->GetParent() != nullptr
                                                    ? other->GetParent()->ClientToScreen(other->GetRect().GetTopRight())
                                                    : other->GetScreenPosition());
        // Beside it only while it fits in the frame; otherwise the bar takes
        // a row of its own, so that no button lies beyond the frame's edge.
        if (corner.x + 1 + best.x <= room.right) {
            // The corner is the other bar's last pixel, hence the + 1: with corner.x 199 and a
            // best width of 100 the bar covers 200 to 299, which needs room.right to be at least
            // 300.
            if (!layout->bQuery)
                MoveWindow(corner.x + 1, corner.y, best.x, best.y);
            return 0;
        }
    }
    if (!layout->bQuery)
        MoveWindow(RECT{room.left, room.top, layout->bStretch ? room.right : room.left + best.x, room.top + best.y});
    // Also done for a query, so the caller learns the room that would be left.
    room.top += best.y;
    layout->sizeTotal.cy += best.y;
    return 0;
}

void CToolBar::PostNcDestroy()
{
    // The object may be gone after this, so nothing may use it once this returns.
    if (m_bAutoDelete)
        delete this;
}
