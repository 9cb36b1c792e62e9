/*
 * Lays out a tree whose items can take several lines. A layout request only sets m_bLinesUpdate
 * and wakes the message loop; OnIdle later runs LinesUpdate, which hands ClLayoutItems and a
 * measurer to m_lines and gets heights and wrapped labels back through them. The labels land in
 * m_wrapped, where GetShownText finds them. Measuring shares one counted window DC, and horizontal
 * scrolling converts between the pixels of m_hBar and the toolkit's scroll units. InitialUpdate
 * has to follow Create for the button images to appear, since ShowButtons needs the window.
 */
#include "classlib/ui/sfccomtree.h"

#include <wx/dcclient.h>
#include <wx/fontenum.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "classlib/services/sfcdevices.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/kitresources.h"
#include "classlib/ui/sfctreemeasure.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNCREATE(ClSfcComTree, CTreeCtrl)

BEGIN_MESSAGE_MAP(ClSfcComTree, CTreeCtrl)
ON_WM_WINDOWPOSCHANGED()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_MESSAGE(WM_SFC_POSTINITIALUPDATE, OnPostInitialUpdate)
ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
END_MESSAGE_MAP()

namespace {

constexpr int kCollapsedIcon = 29463;
constexpr int kExpandedIcon = 29464;
// The toolkit's tree scrolls in units of this many pixels.
constexpr int kScrollUnit = 10;
const HTREEITEM kCaretItem = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-1));

}  // namespace

// Lives on the stack of one LinesUpdate call. The qualified CTreeCtrl calls reach the plain
// control even where a derived tree has its own version of these methods.
class ClSfcComTree::ClLayoutItems : public ISfcTreeLinesItems {
public:
    explicit ClLayoutItems(ClSfcComTree* tree) : m_tree(tree) {}

    HTREEITEM GetChildItem(HTREEITEM item) override { return m_tree->CTreeCtrl::GetChildItem(item); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) override { return m_tree->CTreeCtrl::GetNextSiblingItem(item); }
    DWORD_PTR GetItemData(HTREEITEM item) override { return m_tree->CTreeCtrl::GetItemData(item); }
    void GetItemText(HTREEITEM item, char* buffer, int size) override
    {
        // Reads the stored text, not the one from GetShownText, so line breaks put in by an
        // earlier layout are not measured again.
        UiCopyText(buffer, size, m_tree->Items().GetText(item).c_str());
    }
    void SetItemIntegral(HTREEITEM item, int lines) override
    {
        TVITEM change{};
        change.mask = TVIF_INTEGRAL;
        change.hItem = item;
        change.iIntegral = lines;
        m_tree->Items().SetItem(change);
        // LastWrapped belongs to the latest measurement, so the layout has to call this for an
        // item before it measures the next one. The label is stored ahead of ShowItem so that
        // GetShownText can already find it.
        if (m_tree->m_pMeasurer != nullptr)
            m_tree->m_wrapped[item] = m_tree->m_pMeasurer->LastWrapped();
        m_tree->ShowItem(item);
    }

private:
    ClSfcComTree* m_tree;
};

ClSfcComTree::ClSfcComTree() = default;

ClSfcComTree::~ClSfcComTree()
{
    m_dropTarget.Revoke();
    // The tree does not own its button list. m_buttons is freed after this body but before the
    // base class destroys a live window, so the tree must let go of the list here.
    if (wxGenericTreeCtrl* tree = GetTreeWindow())
        tree->SetButtonsImageList(nullptr);
    m_pDC.reset();
    UiIconDestroy(m_hCollapsed);
    UiIconDestroy(m_hExpanded);
}

const wxFont& ClSfcComTree::GetUnicodeFont()
{
    // Made on first use and kept for the life of the process.
    static const wxFont* font = [] {
        const wxString face = wxFontEnumerator::IsValidFacename("Tahoma") ? wxString("Tahoma") : wxString();
        return new wxFont(wxFontInfo(wxSize(0, 20)).Family(wxFONTFAMILY_SWISS).FaceName(face));
    }();
    return *font;
}

BOOL ClSfcComTree::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (IsMultiLine())
        style |= TVS_NOHSCROLL | TVS_NOTOOLTIPS;
    if (!CTreeCtrl::Create(style, rect, parent, id))
        return FALSE;
    wxGenericTreeCtrl* tree = GetTreeWindow();
    // The row styles and the font are set on the toolkit window, so they have to wait until the
    // control exists. An HTML flag set before Create gets its font here.
    if (IsMultiLine())
        tree->SetWindowStyleFlag(tree->GetWindowStyleFlag() | wxTR_HAS_VARIABLE_ROW_HEIGHT | wxTR_ROW_LINES);
    if (m_dwTreeStyle & kHtmlEncoded)
        tree->SetFont(GetUnicodeFont());
    m_dropTarget.Register(this);
    return TRUE;
}

void ClSfcComTree::SetHtmlEncoded()
{
    m_dwTreeStyle |= kHtmlEncoded;
    if (wxGenericTreeCtrl* tree = GetTreeWindow()) {
        // Without a window only the flag is kept. With one, the labels are set again because the
        // flag changes how DisplayText turns stored text into shown text.
        tree->SetFont(GetUnicodeFont());
        ShowAllItems();
        tree->Refresh();
    }
}

long ClSfcComTree::InitialUpdate(BYTE* const, int)
{
    m_postInit.Arm();
    m_hRootItem = nullptr;
    UiIconDestroy(m_hCollapsed);
    UiIconDestroy(m_hExpanded);
    {
        // The inner block ends the life of kit as soon as both icons are loaded. ShowButtons comes
        // afterwards because it gives up when either icon is null.
        SFC_MANAGE_RESOURCE kit(SfcKitResourceModule());
        m_hCollapsed = UiModuleIcon(SfcGetResourceHandle(), std::to_string(kCollapsedIcon).c_str());
        m_hExpanded = UiModuleIcon(SfcGetResourceHandle(), std::to_string(kExpandedIcon).c_str());
    }
    ShowButtons();
    SetLinesUpdate();
    return 0;
}

void ClSfcComTree::ShowButtons()
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    if (tree == nullptr || !IsMultiLine() || m_hCollapsed == nullptr || m_hExpanded == nullptr)
        return;
    const wxIcon collapsed = UiIconOf(m_hCollapsed);
    const wxIcon expanded = UiIconOf(m_hExpanded);
    auto buttons = std::make_unique<wxImageList>(collapsed.GetWidth(), collapsed.GetHeight(), true);
    // Normal, selected, expanded, selected and expanded.
    for (const wxIcon* icon : {&collapsed, &collapsed, &expanded, &expanded})
        buttons->Add(*icon);
    // SetButtonsImageList takes no ownership. The tree gets the new list before m_buttons frees
    // the old one, so it never points at a deleted list.
    tree->SetButtonsImageList(buttons.get());
    m_buttons = std::move(buttons);
}

BOOL ClSfcComTree::OnIdle(long)
{
    if (m_bLinesUpdate) {
        LinesUpdate(TVI_ROOT, FALSE);
        // Cleared after the layout, so a request raised while the layout runs is dropped with it
        // and does not start another pass.
        m_bLinesUpdate = FALSE;
    }
    return 0;
}

wxClientDC* ClSfcComTree::GetDC()
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return nullptr;
    // The DC takes the window's font only when it is made; nested users share it as it is. If
    // LinesUpdate holds it (count 1) and GetLines asks too (count 2), the inner release leaves it
    // at 1 and the DC survives.
    if (m_pDC == nullptr) {
        m_pDC = std::make_unique<wxClientDC>(window);
        m_pDC->SetFont(window->GetFont());
    }
    ++m_nDCUsers;
    return m_pDC.get();
}

void ClSfcComTree::ReleaseDC()
{
    // The test for a positive count makes a surplus release harmless to the count, which never
    // drops below 0.
    if (m_nDCUsers > 0 && --m_nDCUsers == 0)
        m_pDC.reset();
}

HTREEITEM ClSfcComTree::GetCurItem() const
{
    return GetWxWindow() != nullptr ? GetSelectedItem() : nullptr;
}

HTREEITEM ClSfcComTree::GetRootItem()
{
    // A cached root that has been deleted, or was never set, is looked up afresh.
    if (!Items().IsAlive(m_hRootItem))
        m_hRootItem = CTreeCtrl::GetRootItem();
    return m_hRootItem;
}

BOOL ClSfcComTree::SetWindowRedraw(BOOL redraw)
{
    const BOOL previous = m_bRedraw;
    SendMessage(WM_SETREDRAW, redraw, 0);
    m_bRedraw = redraw;
    return previous;
}

int ClSfcComTree::GetLines(RECT* rect, LPCSTR text)
{
    wxClientDC* dc = GetDC();
    if (dc == nullptr || rect == nullptr)
        return 0;
    ClSfcTreeMeasurer measurer(dc);
    // Measure gets the caller's rectangle as the room to wrap in. Only the right and bottom edges
    // are written back; left and top stay as the caller set them.
    const RECT measured =
        measurer.Measure(ClSfcTreeLines::DisplayText(text, (m_dwTreeStyle & kHtmlEncoded) != 0), *rect);
    ReleaseDC();
    rect->right = measured.right;
    rect->bottom = measured.bottom;
    return ClSfcTreeLines::LineCount(measured.bottom - measured.top, measurer.LineHeight());
}

void ClSfcComTree::SetLinesUpdate()
{
    if (!IsMultiLine())
        return;
    m_bLinesUpdate = TRUE;
    SfcPostThreadMessage(WM_USER, 0, 0);
}

void ClSfcComTree::LinesUpdate(HTREEITEM item, RECT* rect, int lineHeight)
{
    wxClientDC* dc = GetDC();
    if (dc == nullptr || rect == nullptr)
        return;
    ClSfcTreeMeasurer measurer(dc);
    m_pMeasurer = &measurer;
    ClLayoutItems items(this);
    m_lines.SetHtmlEncoded((m_dwTreeStyle & kHtmlEncoded) != 0);
    // Always a forced measurement, with the caller's line height in place of the measurer's.
    // Unlike the other overload it neither reopens the item nor touches the scroll range.
    m_lines.Update(items, measurer, item, rect->left - ClSfcTreeLines::kTextGap, rect->right - rect->left,
                   lineHeight, static_cast<int>(GetIndent()), true);
    m_pMeasurer = nullptr;
    ReleaseDC();
}

void ClSfcComTree::LinesUpdate(HTREEITEM item, BOOL force)
{
    if (!IsMultiLine() || GetWxWindow() == nullptr)
        return;
    if (item == kCaretItem)
        item = GetSelectedItem();
    else if (item == TVI_ROOT)
        item = GetRootItem();
    // Covers an empty tree and a missing selection as well as a deleted item. The busy cursor is
    // made after this test, so a call with nothing to lay out does not show it.
    if (!Items().IsAlive(item))
        return;
    wxBusyCursor wait;
    wxClientDC* dc = GetDC();
    ClSfcTreeMeasurer measurer(dc);
    RECT client{};
    GetClientRect(&client);
    RECT text{};
    // An item without a rectangle is laid out as if its text began at the left edge.
    if (!GetItemRect(item, &text, TRUE))
        text = RECT{0, 0, 0, 0};
    m_pMeasurer = &measurer;
    ClLayoutItems items(this);
    m_lines.SetHtmlEncoded((m_dwTreeStyle & kHtmlEncoded) != 0);
    const bool measured = m_lines.Update(items, measurer, item, text.left, client.right - client.left,
                                         measurer.LineHeight(), static_cast<int>(GetIndent()), force != FALSE);
    m_pMeasurer = nullptr;
    if (measured) {
        if (GetItemState(item, TVIS_EXPANDED)) {
            // The toolkit takes the new heights when the item opens again.
            const HTREEITEM caret = GetSelectedItem();
            SetWindowRedraw(FALSE);
            Expand(item, TVE_COLLAPSE);
            Expand(item, TVE_EXPAND);
            // Sent directly, not through SetWindowRedraw, which would set m_bRedraw to TRUE before
            // the selection is restored.
            SendMessage(WM_SETREDRAW, TRUE, 0);
            SelectItem(caret);  // while the redraw state still reads 0
            m_bRedraw = TRUE;
        }
        Invalidate();
        UpdateWindow();
    }
    ReleaseDC();
    // Also runs when nothing was measured again, since the client width may have changed while the
    // widest item did not.
    SetHScroll(m_lines.Widest(), client.right - client.left);
}

void ClSfcComTree::SetHScroll(int widest, int width)
{
    ClSfcTreeLines::SetHScroll(widest, width, &m_hBar);
}

void ClSfcComTree::OnScroll(UINT code, int bar, int step)
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    if (tree == nullptr)
        return;
    int moved = 0;
    if (bar == SB_HORZ) {
        if (!ClSfcTreeLines::OnScroll(code, step, &m_hBar, &moved) || moved == 0)
            return;
        // m_pos is in pixels: 75 / 10 scrolls to unit 7. The -1 leaves the vertical position
        // alone.
        tree->Scroll(m_hBar.m_pos / kScrollUnit, -1);
        return;
    }
    SfcScrollBar vertical;
    vertical.m_max = static_cast<int>(Items().GetCount());
    vertical.m_page = 1;
    if (ClSfcTreeLines::OnScroll(code, 1, &vertical, &moved) && moved != 0) {
        if (HTREEITEM next = GetNextVisibleItem(GetFirstVisibleItem()))
            SelectSetFirstVisible(next);
    }
}

wxString ClSfcComTree::GetShownText(HTREEITEM item)
{
    if (IsMultiLine()) {
        auto found = m_wrapped.find(item);
        // m_wrapped can still hold labels of deleted items, so a hit counts only while the item is
        // alive. An item not laid out yet falls through to its unwrapped text.
        if (found != m_wrapped.end() && Items().IsAlive(item))
            return found->second;
    }
    return SfcToolkitText(ClSfcTreeLines::DisplayText(Items().GetText(item).c_str(),
                                                     (m_dwTreeStyle & kHtmlEncoded) != 0));
}

void ClSfcComTree::OnWindowPosChanged(WINDOWPOS* pos)
{
    // Posting lets the control finish this change in Default before PostInitialUpdate runs.
    if (pos != nullptr && m_postInit.OnSize(pos->cx, pos->cy))
        PostMessage(WM_SFC_POSTINITIALUPDATE, 0, 0);
    Default();
}

void ClSfcComTree::OnSize(UINT, int cx, int)
{
    // The control takes its new size first. The layout itself waits for OnIdle, so a burst of size
    // messages can end in a single layout. A width of 0 leaves no room to wrap in and is passed
    // over.
    Default();
    if (cx > 0)
        SetLinesUpdate();
}

void ClSfcComTree::OnHScroll(UINT code, UINT position, CWnd*)
{
    // The toolkit reports the position in scroll units while m_hBar counts pixels: position 7
    // becomes 70.
    m_hBar.m_trackPos = static_cast<int>(position) * kScrollUnit;
    OnScroll(code, SB_HORZ, m_nLineStep);
}

LRESULT ClSfcComTree::OnPostInitialUpdate(WPARAM, LPARAM)
{
    PostInitialUpdate();
    return 0;
}
