// ClOrvComTree: copy, cut, paste and drag and drop of folders through the
// folder view's copy-paste interface, the commands' states, and the
// context menu request.
#include <wx/utils.h>

#include "common/gui/orvcomtree.h"
#include "common/gui/orvcopypaste.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uiwait.h"

namespace {

// Capability bits of the copy-paste interface.
constexpr DWORD kCanRemove = 0x1;
constexpr DWORD kCanPaste = 0x2;

}  // namespace

// Puts exactly one folder into the copy-paste interface: the list is cleared, the folder becomes
// the view's current one, and its parent is then added as the place it is copied from. A null node
// means the commands' target. The caller owns the returned reference.
COleDataSource* ClOrvComTree::CopySelection(BOOL cut, BOOL folders, HTREEITEM node)
{
    if (!m_pCopyPaste || !m_pFolderView)
        return nullptr;
    node = node ? Resolve(node) : GetHilightedItem();
    // The root has no parent and cannot be copied.
    const HTREEITEM parent = node ? CTreeCtrl::GetParentItem(node) : nullptr;
    if (!parent)
        return nullptr;
    const DWORD folder = GetFolder(node);
    const DWORD parentFolder = GetFolder(parent);
    if (!folder || !parentFolder)
        return nullptr;
    COleDataSource* source = nullptr;
    // The order matters: clearing first keeps folders of an earlier copy out, and the current
    // folder must be set before the data source is asked for. The chain stops at the first
    // failure, so a failed SetCurrentFolder adds nothing to the copy.
    if (FAILED(m_pCopyPaste->ClearCopy()) || FAILED(m_pFolderView->SetCurrentFolder(folder)) ||
        FAILED(m_pCopyPaste->AddToCopy(parentFolder)) ||
        FAILED(m_pCopyPaste->GetDataSource(cut, folders, &source)))
        return nullptr;
    return source;
}

void ClOrvComTree::CopyToClipboard(BOOL cut, BOOL folders)
{
    // The target is read once, so the node that is checked, copied and marked is the same one.
    const HTREEITEM target = GetHilightedItem();
    if (!m_pCopyPaste || !CanChangeItem(target) || (cut && !(m_pCopyPaste->GetAllowedEffects() & kCanRemove)))
        return;
    COleDataSource* source = CopySelection(cut, folders, target);
    if (!source)
        return;
    // The cut mark changes only once the clipboard has taken the data. The former cut node loses
    // its mark first, so cutting the same node twice still leaves it marked.
    if (UiSetClipboard(source) && cut) {
        if (m_hCutItem)
            SetItemState(m_hCutItem, 0, TVIS_CUT);
        SetItemState(target, TVIS_CUT, TVIS_CUT);
        m_hCutItem = target;
    }
    source->InternalRelease();
}

void ClOrvComTree::PasteClipboard(BOOL folders)
{
    // Folder 0 means there is no target, and the clipboard is then not opened. No drag is
    // involved, hence DROPEFFECT_NONE.
    const DWORD folder = GetFolder(GetHilightedItem());
    if (!folder)
        return;
    COleDataObject data;
    if (data.AttachClipboard())
        Paste(folders, &data, DROPEFFECT_NONE, folder);
}

// Shared end of clipboard paste and drop; folder is the destination. The result goes to
// OrvShowPasteError and also back to the caller, from which OnDrop makes its answer.
HRESULT ClOrvComTree::Paste(BOOL folders, COleDataObject* data, DROPEFFECT effect, DWORD folder)
{
    if (!m_pCopyPaste)
        return E_FAIL;
    ClUiWaitCursor wait(this);
    const HRESULT result =
        m_pCopyPaste->Paste(folders, OrvDataObject(data), static_cast<int>(effect), static_cast<int>(folder));
    OrvShowPasteError(m_hWnd, result);
    return result;
}

HRESULT ClOrvComTree::GetDataObject(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // A plain copy of the commands' target, never a cut. The out pointer is already null here, so
    // a caller that gets E_FAIL does not see a stale object.
    COleDataSource* source = CopySelection(FALSE, FALSE, nullptr);
    if (!source)
        return E_FAIL;
    *out = new ClOrvDataObject(*source);
    source->InternalRelease();
    return S_OK;
}

void ClOrvComTree::OnUpdateCopy(CCmdUI* ui)
{
    // The same conditions as at the start of CopyToClipboard; change both together, or the command
    // is enabled and then does nothing.
    ui->Enable(m_pCopyPaste && CanChangeItem(GetHilightedItem()));
}

void ClOrvComTree::OnUpdateCut(CCmdUI* ui)
{
    ui->Enable(m_pCopyPaste && (m_pCopyPaste->GetAllowedEffects() & kCanRemove) && CanChangeItem(GetHilightedItem()));
}

void ClOrvComTree::OnUpdatePaste(CCmdUI* ui)
{
    BOOL enable = FALSE;
    // The capability bit is tested first, so the clipboard is attached only when the interface can
    // paste at all.
    if (m_pCopyPaste && (m_pCopyPaste->GetAllowedEffects() & kCanPaste)) {
        COleDataObject data;
        enable = data.AttachClipboard() && m_pCopyPaste->CanPaste(OrvDataObject(&data), 0);
    }
    ui->Enable(enable);
}

void ClOrvComTree::OnUpdateRename(CCmdUI* ui)
{
    ui->Enable(m_bEditLabels && CanChangeItem(GetHilightedItem()));
}

// --- Drag and drop ----------------------------------------------------------------

void ClOrvComTree::BeginDrag(NMHDR* header, LRESULT* result)
{
    ClSfcComTree::BeginDrag(header, result);
    if (!m_pCopyPaste)
        return;
    // The removal bit decides both the kind of data source and the offered effects: with 0x1 set
    // the source is a cut and may be copied or moved, without it only copied. The dragged node
    // comes from the notification, since it need not be the selected one.
    const bool removable = (m_pCopyPaste->GetAllowedEffects() & kCanRemove) != 0;
    COleDataSource* source =
        CopySelection(removable, FALSE, reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem);
    if (!source)
        return;
    UiDoDragDrop(source, removable ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_COPY);
    source->InternalRelease();
}

void ClOrvComTree::OnDrag(COleDataObject* data, DWORD keys, CPoint)
{
    // The keys are kept for OnDragOver to compare with. The effect is reset before the checks, so
    // each early return means a refused drop.
    m_dwDragKeys = keys;
    m_dropEffect = DROPEFFECT_NONE;
    if (!m_pCopyPaste || !(m_pCopyPaste->GetAllowedEffects() & kCanPaste) ||
        !m_pCopyPaste->CanPaste(OrvDataObject(data), 0))
        return;
    DROPEFFECT preferred = m_pCopyPaste->GetPreferredEffect(OrvDataObject(data), 0);
    if (preferred == DROPEFFECT_NONE)
        preferred = DROPEFFECT_MOVE;
    // Control is tested before Shift, so holding both copies. With neither key the preferred
    // effect counts, and a preference of none has already become a move.
    if (keys & MK_CONTROL)
        m_dropEffect = DROPEFFECT_COPY;
    else if (keys & MK_SHIFT)
        m_dropEffect = DROPEFFECT_MOVE;
    else
        m_dropEffect = preferred;
}

DROPEFFECT ClOrvComTree::OnDragEnter(COleDataObject* data, DWORD keys, CPoint point)
{
    if (!HitTest(point))
        return DROPEFFECT_NONE;
    OnDrag(data, keys, point);
    return m_dropEffect;
}

DROPEFFECT ClOrvComTree::OnDragOver(COleDataObject* data, DWORD keys, CPoint point)
{
    if (!HitTest(point))
        return DROPEFFECT_NONE;
    // The effect is worked out again only when the keys change; moving from node to node reuses
    // the stored one. An override of OnDrag that depends on the point would therefore not be asked
    // at each move.
    if (keys != m_dwDragKeys)
        OnDrag(data, keys, point);
    return m_dropEffect;
}

BOOL ClOrvComTree::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    // The destination is the node under the pointer, not the selected one. Folder 0 covers both a
    // miss and a node without a folder.
    const HTREEITEM node = HitTest(point);
    const DWORD folder = node ? GetFolder(node) : 0;
    return folder && SUCCEEDED(Paste(FALSE, data, effect, folder));
}

DROPEFFECT ClOrvComTree::OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    // This value tells the framework to carry out the drop through OnDrop.
    return kDropUseOnDrop;
}

void ClOrvComTree::OnDragLeave()
{
    m_dropEffect = DROPEFFECT_NONE;
    m_dwDragKeys = 0;
}

DROPEFFECT ClOrvComTree::OnDragScroll(DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

// --- Context menu -----------------------------------------------------------------

void ClOrvComTree::ShowContextMenu(CPoint point)
{
    // A context item set earlier may have been deleted since, so its handle is checked before use.
    // The chosen node stays in m_hContextItem during the notification, so commands run from the
    // menu act on it; afterwards it is cleared.
    if (!m_hContextItem || !Items().IsAlive(m_hContextItem))
        m_hContextItem = GetDropHilightItem() ? GetDropHilightItem() : GetSelectedItem();
    SendNotifyMessageA(ORVTN_CONTEXTMENU, ORV_TREE_CARET, reinterpret_cast<LPARAM>(&point));
    m_hContextItem = nullptr;
}

void ClOrvComTree::OnContextMenu(CWnd*, CPoint point)
{
    ShowContextMenu(point);
}

void ClOrvComTree::OnRClick(NMHDR*, LRESULT* result)
{
    // The click notification carries no position, so the pointer's screen position is used.
    const wxPoint at = wxGetMousePosition();
    ShowContextMenu(CPoint(at.x, at.y));
    *result = 0;
}
