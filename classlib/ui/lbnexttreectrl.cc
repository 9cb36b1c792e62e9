/*
 * Keeps a colour and font record per item in m_looks and lays it over what the base tree has
 * drawn. The colour and font setters store the record first and then ask for the item to be shown,
 * which applies it in ShowItemLook; bold goes through the item state instead. Key presses are
 * turned into a frame command or a parent notification.
 */
#include "classlib/ui/lbnexttreectrl.h"

#include <wx/treectrl.h>

#include "classlib/services/msgboxhook.h"
#include "platform/ui/uictrlnotify.h"
#include "platform/ui/uiframe.h"

IMPLEMENT_DYNCREATE(LBNextTreeCtrl, LB2TreeCtrl)

BEGIN_MESSAGE_MAP(LBNextTreeCtrl, LB2TreeCtrl)
ON_NOTIFY_REFLECT(TVN_KEYDOWN, OnKeyDown)
END_MESSAGE_MAP()

LBNextTreeCtrl::LBNextTreeCtrl()
{
    // The records know nothing of the tree, so this test lets their sweep ask whether a handle
    // still names an item. Capturing this is sound because m_looks is a member and goes with the
    // control.
    m_looks.SetAliveTest([this](HTREEITEM item) { return Items().IsAlive(item); });
}

LBNextTreeCtrl::~LBNextTreeCtrl() = default;

void LBNextTreeCtrl::SetItemColor(HTREEITEM item, COLORREF color)
{
    // A dead handle must not get a record: it would sit in the map until a later sweep.
    if (!Items().IsAlive(item))
        return;
    m_looks.SetColor(item, color);
    ShowItem(item);
}

void LBNextTreeCtrl::SetItemFont(HTREEITEM item, LOGFONT& font)
{
    if (!Items().IsAlive(item))
        return;
    m_looks.SetFont(item, font);
    ShowItem(item);
}

void LBNextTreeCtrl::SetItemBold(HTREEITEM item, BOOL bold)
{
    SetItemState(item, bold ? TVIS_BOLD : 0, TVIS_BOLD);
}

COLORREF LBNextTreeCtrl::GetItemColor(HTREEITEM item) const
{
    return m_looks.GetColor(item);
}

BOOL LBNextTreeCtrl::GetItemFont(HTREEITEM item, LOGFONT* font) const
{
    return m_looks.GetFont(item, font);
}

BOOL LBNextTreeCtrl::GetItemBold(HTREEITEM item) const
{
    return GetItemState(item, TVIS_BOLD) != 0 ? TRUE : FALSE;
}

void LBNextTreeCtrl::ShowItemLook(HTREEITEM item, UINT state)
{
    LB2TreeCtrl::ShowItemLook(item, state);
    const HTREEITEM caret = GetSelectedItem();
    // The new caret is stored before the old one is shown again, so if ShowItem comes back into
    // this method it finds both equal and stops there. This runs ahead of the early return below
    // because the caret can move to or from items that have no record.
    if (caret != m_hShownCaret) {
        const HTREEITEM left = m_hShownCaret;
        m_hShownCaret = caret;
        if (left != item)
            ShowItem(left);  // a dead or null handle shows nothing
    }
    wxGenericTreeCtrl* tree = GetTreeWindow();
    void* id = Items().GetViewId(item);
    const LBNextItemLook* look = m_looks.Find(item);
    if (tree == nullptr || id == nullptr || look == nullptr || item == caret || (state & TVIS_DROPHILITED))
        return;
    const wxTreeItemId shown(id);
    if (look->m_color != kLBNextNoColor)
        tree->SetItemTextColour(shown, UiColour(look->m_color));
    if (look->HasFont()) {
        // The stored font is left as it was set; bold only raises the weight of this copy, so a
        // record of weight 400 shows at 700 while TVIS_BOLD is on and at 400 again afterwards.
        wxFont font = UiFontFromLogFont(look->m_font, tree->GetFont());
        if (state & TVIS_BOLD)
            font.SetNumericWeight(FW_BOLD);
        tree->SetItemFont(shown, font);
    }
}

void LBNextTreeCtrl::OnKeyDown(NMHDR* header, LRESULT* result)
{
    const auto* key = reinterpret_cast<const NMTVKEYDOWN*>(header);
    if (key->wVKey == VK_ESCAPE) {
        CFrameWnd* frame = SfcGetParentFrame(this);
        *result = frame != nullptr ? 1 : 0;
        // The result is already written and no member is used after the call, as the frame may
        // close on IDCANCEL.
        if (frame != nullptr)
            frame->SendMessage(WM_COMMAND, IDCANCEL, 0);
        return;
    }
    NMKEY record{};
    record.nVKey = key->wVKey;
    record.uFlags = key->flags;
    *result = UiNotifyParent(this, &record.hdr, NM_KEYDOWN);
}
