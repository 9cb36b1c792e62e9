// ClOrvComListCore: the keyboard, opening, label editing, search and
// tooltips.
#include <cctype>
#include <string>

#include "common/gui/orvcomlistcore.h"
#include "common/gui/orvcomlistiface.h"
#include "common/gui/orvlisttip.h"
#include "platform/ui/uikeys.h"

namespace {

bool Held(int key)
{
    // The high bit says the key is down; the low bit is only the toggle state.
    return (GetKeyState(key) & 0x8000) != 0;
}

// The cell whose text the tooltips of every list show last.
ClOrvListTipCell& SharedToolTip()
{
    // One record for the whole process, made on first use, so moving from one list to another also
    // counts as a new cell.
    static ClOrvListTipCell record;
    return record;
}

}  // namespace

// A marker, not a string: compare the pointer and never read through it.
const char* const ClOrvComListCore::kToolTipUnchanged = reinterpret_cast<const char*>(-1);

// Returns 1 for a key dealt with here, otherwise the container's answer. During a label edit keys
// are swallowed, so Delete or Ctrl+C meant for the text does not act on the rows.
LRESULT ClOrvComListCore::OnKeyDown(WORD key, UINT flags)
{
    if (m_bEditing)
        return 1;
    const bool ctrl = Held(VK_CONTROL);
    const bool shift = Held(VK_SHIFT);
    if (key == VK_RETURN && !ctrl) {
        m_pView->UpdateWindow();
        // Shift+Delete is tested before plain Delete, whose branch would also match it and delete
        // instead of cut. Ctrl+Delete and Ctrl+Enter fall through to the container.
        OpenItem();
    } else if ((shift && key == VK_DELETE) || (ctrl && key == 'X')) {
        Cut();
    } else if ((ctrl && key == VK_INSERT) || (ctrl && key == 'C')) {
        Copy(FALSE);
    } else if ((shift && key == VK_INSERT) || (ctrl && key == 'V')) {
        PasteClipboard(FALSE);
    } else if (key == VK_DELETE && !ctrl) {
        DeleteSelection();
    } else {
        NMKEY record{};
        record.nVKey = key;
        record.uFlags = flags;
        return m_pView->SendToParent(&record.hdr, NM_KEYDOWN);
    }
    return 1;
}

void ClOrvComListCore::OpenItem()
{
    const int item = GetCurItem();
    if (item < 0)
        return;
    SendNotifyMessage(ORV_LN_OPEN, item, 0);
    // Asks for the focus afresh, since the container may have changed the list while opening, and
    // reduces the selection to that row.
    SelectSingleItem(-1);
}

void ClOrvComListCore::OnOpen()
{
    const int item = GetCurItem();
    // The focus alone is not enough: Ctrl+click can leave it on a row that is not selected, and
    // nothing is opened then.
    if (item < 0 || !(m_pView->GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED))
        return;
    m_pView->UpdateWindow();
    OpenItem();
}

LRESULT ClOrvComListCore::OnBeginLabelEdit()
{
    if (!m_bEditArmed) {
        // The first request after activation is the click that activated.
        m_bEditArmed = TRUE;
        // A nonzero answer refuses the edit; 0 below lets it start.
        return 1;
    }
    m_bEditing = TRUE;
    return 0;
}

LRESULT ClOrvComListCore::OnEndLabelEdit(int item, int subItem, const char* text)
{
    // Cleared before any return, so a cancelled edit, which comes with null text, gives the
    // keyboard back too.
    m_bEditing = FALSE;
    if (!text || !*text || !m_pProvider)
        return 0;
    std::string trimmed = text;
    // Only the end is trimmed: " Bolt  " becomes " Bolt". The cast is needed because isspace is
    // undefined for negative char values.
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
        trimmed.pop_back();
    m_pProvider->RenameItem(item, subItem, trimmed.c_str());
    return 1;
}

HRESULT ClOrvComListCore::EditLabel(int item)
{
    if (m_pProvider) {
        // The position is remembered so that an Update with -1 after the rename finds the item
        // even if its new name sorts elsewhere.
        m_pProvider->MarkItem(item);
        m_nRememberedPosition = m_pProvider->GetItemPosition(-1);
    }
    m_pView->EditLabel(item);
    return 0;
}

void ClOrvComListCore::OnRename()
{
    // An explicit command is not the activating click; unarmed, OnBeginLabelEdit would refuse it.
    m_bEditArmed = TRUE;
    const int item = GetCurItem();
    if (item >= 0)
        m_pView->EditLabel(item);
}

BOOL ClOrvComListCore::CanRename()
{
    return m_pProvider && m_pProvider->HasWriteAccess() && GetCurItem() >= 0 ? TRUE : FALSE;
}

// Starts from the focused row, so it fails without one. Returns 0 when found and 1 when not,
// leaving the selection untouched in that case.
long ClOrvComListCore::Search(const char* text, DWORD flags)
{
    const int focused = GetCurItem();
    if (!m_pProvider || focused < 0)
        return E_FAIL;
    const int found = m_pProvider->SearchItem(focused, text, flags);
    if (found == -1)
        return 1;
    m_pView->SetItemState(-1, 0, LVIS_SELECTED);
    _SelectItem(found);
    m_pView->EnsureVisible(found);
    return 0;
}

// Search moves the focus to its hit, so the focused row's rectangle is that of the item found.
HRESULT ClOrvComListCore::GetFoundRect(RECT* rect)
{
    const int focused = GetCurItem();
    if (!rect || focused < 0 || !m_pView->GetItemScreenRect(focused, rect))
        return E_FAIL;
    return 0;
}

const char* ClOrvComListCore::GetToolTipText(POINT point)
{
    if (!m_pProvider)
        return nullptr;
    ClOrvListTipCell& shown = SharedToolTip();
    LVHITTESTINFO hit{};
    hit.pt = point;
    if (m_pView->SubItemHitTest(&hit) < 0) {
        // Forgetting the cell makes the text appear again when the mouse returns to it.
        shown.Clear();
        return nullptr;
    }
    if (!shown.Enter(hit))
        return kToolTipUnchanged;
    const char* text = nullptr;
    if (hit.iSubItem == 0 && (hit.flags & LVHT_ONITEMICON))
        text = m_pProvider->GetTypeText(hit.iItem);
    else if (hit.iSubItem == 0 && (hit.flags & LVHT_ONITEMSTATEICON))
        text = m_pProvider->GetLabelText(hit.iItem);
    else if (hit.flags & LVHT_ONITEMLABEL)
        text = m_pProvider->GetFullItemText(hit.iItem, hit.iSubItem, '\n');
    // The text is kept in the shared record, so the returned pointer holds only until a list next
    // changes that record.
    shown.m_strText = text ? text : "";
    return shown.m_strText;
}
