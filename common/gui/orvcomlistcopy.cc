// ClOrvComListCore: copy, cut, paste and delete through the document
// list's copy-paste interface, and drag and drop.
#include "common/gui/orvcomlistcore.h"
#include "classlib/services/msgboxhook.h"
#include "common/gui/orvcopypaste.h"
#include "contracts/tavinterfaces.h"

namespace {

// Bits of the copy-paste interface's capabilities.
constexpr DWORD kMayRemove = 0x1;
constexpr DWORD kMayPaste = 0x2;

}  // namespace

// With no copy-paste interface the result is 0, so a caller that has found one of the bits set may
// use m_pCopyPaste without a null check of its own.
DWORD ClOrvComListCore::Capabilities()
{
    return m_pCopyPaste ? m_pCopyPaste->GetAllowedEffects() : 0;
}

// Refills the interface's copy list from the rows selected now. The pointer returned is the member
// itself without a new reference, and with nothing selected it is still non-null, its list just
// cleared.
OrvCopyPaste* ClOrvComListCore::GetCopySelection()
{
    if (!m_pCopyPaste)
        return nullptr;
    m_pCopyPaste->ClearCopy();
    for (int i = m_pView->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_pView->GetNextItem(i, LVNI_SELECTED)) {
        // AddToCopy is not told the row; the provider's current item is set to it first, so these
        // two calls must keep their order.
        if (m_pProvider)
            m_pProvider->SetCurrentItem(i);
        m_pCopyPaste->AddToCopy(0);
    }
    return m_pCopyPaste;
}

// Null means either no interface or a failed GetDataSource. A source that is returned belongs to
// the caller.
COleDataSource* ClOrvComListCore::CopySelection(BOOL cut, BOOL folders)
{
    OrvCopyPaste* copyPaste = GetCopySelection();
    COleDataSource* source = nullptr;
    if (!copyPaste || FAILED(copyPaste->GetDataSource(cut, folders, &source)))
        return nullptr;
    return source;
}

void ClOrvComListCore::Copy(BOOL folders)
{
    if (COleDataSource* source = CopySelection(FALSE, folders))
        m_pView->PutOnClipboard(source);
}

void ClOrvComListCore::Cut()
{
    COleDataSource* source = CopySelection(TRUE, FALSE);
    if (!source)
        return;
    // This comes before the flag and the new marks: if replacing the clipboard's contents leads to
    // DataObjectReleased during the call, it clears the marks of an earlier cut, not these.
    m_pView->PutOnClipboard(source);
    // DataObjectReleased removes the cut marks only while this flag is set, so a plain copy leaves
    // the states alone.
    m_bCutPending = TRUE;
    if (m_pProvider)
        for (int i = m_pView->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_pView->GetNextItem(i, LVNI_SELECTED))
            m_pProvider->SetItemState(i, ORV_ITEM_CUT, ORV_ITEM_CUT);
    UpdateState();
}

// The capability test comes first because it also proves m_pCopyPaste non-null for the last line.
// The target asked about is the focused row, or -1 without one.
BOOL ClOrvComListCore::CanPaste()
{
    if (!(Capabilities() & kMayPaste))
        return FALSE;
    COleDataObject data;
    if (!m_pView->ReadClipboard(&data))
        return FALSE;
    return m_pCopyPaste->CanPaste(OrvDataObject(&data), GetCurItem());
}

void ClOrvComListCore::PasteClipboard(BOOL folders)
{
    COleDataObject data;
    // The clipboard gives neither a drop effect nor a row under the mouse, so DROPEFFECT_NONE and
    // -1 stand in for what OnDrop passes.
    if (m_pView->ReadClipboard(&data))
        Paste(folders, &data, DROPEFFECT_NONE, -1);
}

HRESULT ClOrvComListCore::Paste(BOOL folders, COleDataObject* data, DROPEFFECT effect, int item)
{
    if (!m_pCopyPaste)
        return E_FAIL;
    const HRESULT hr =
        m_pCopyPaste->Paste(folders, OrvDataObject(data), static_cast<int>(effect), item);
    OrvShowPasteError(m_pView->GetListHwnd(), hr);
    return hr;
}

HRESULT ClOrvComListCore::DeleteSelection()
{
    if (!(Capabilities() & kMayRemove) || !HasSelection())
        return E_FAIL;
    if (SfcMessageBox(nullptr, "Удалить выделенные элементы?", nullptr, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return E_FAIL;
    // The copy list is filled after the question, so it holds the selection as it stands once the
    // box has closed.
    GetCopySelection();
    // Bit 0 of the mode is passed on alone: mode 0x5 gives 1, mode 0x4 gives 0.
    return m_pCopyPaste->DeleteSelection(m_dwMode & 0x1);
}

HRESULT ClOrvComListCore::GetDataObject(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    COleDataSource* source = CopySelection(FALSE, FALSE);
    if (!source)
        return E_FAIL;
    *out = new ClOrvDataObject(*source);
    // Gives up the reference from CopySelection. It has to follow the construction above, which
    // still needs the source alive.
    source->InternalRelease();
    return S_OK;
}

HRESULT ClOrvComListCore::GetCopyPaste(OrvCopyPaste** out)
{
    if (!out)
        return E_POINTER;
    *out = GetCopySelection();
    if (!*out)
        return E_FAIL;
    (*out)->AddRef();
    return S_OK;
}

// The effects and the source agree: with kMayRemove the drag allows copy and move (1 | 2 = 3) and
// the source is made as for a cut, otherwise copy alone. Without an interface, allowed is left
// unwritten.
COleDataSource* ClOrvComListCore::DragSource(DROPEFFECT* allowed)
{
    if (!m_pCopyPaste)
        return nullptr;
    const bool mayRemove = (Capabilities() & kMayRemove) != 0;
    *allowed = mayRemove ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_COPY;
    return CopySelection(mayRemove ? TRUE : FALSE, FALSE);
}

int ClOrvComListCore::ItemUnder(POINT point)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    return m_pView->SubItemHitTest(&hit);
}

DROPEFFECT ClOrvComListCore::OnDragEnter(COleDataObject* data, DWORD keys, POINT point)
{
    OnDrag(data, keys, ItemUnder(point));
    return m_dwDropEffect;
}

// Drag-over arrives again and again while the mouse rests, so the interface is asked anew only
// when the keys or the row differ from those OnDrag stored; otherwise the last effect is repeated.
DROPEFFECT ClOrvComListCore::OnDragOver(COleDataObject* data, DWORD keys, POINT point)
{
    const int item = ItemUnder(point);
    if (keys != m_dwDragKeys || item != m_nDragItem)
        OnDrag(data, keys, item);
    return m_dwDropEffect;
}

void ClOrvComListCore::OnDrag(COleDataObject* data, DWORD keys, int item)
{
    // Stored before the early return, so a refused row is remembered too and OnDragOver does not
    // ask about it again.
    m_dwDragKeys = keys;
    m_nDragItem = item;
    m_dwDropEffect = DROPEFFECT_NONE;
    if (!(Capabilities() & kMayPaste) || !m_pCopyPaste->CanPaste(OrvDataObject(data), item))
        return;
    const DWORD preferred = m_pCopyPaste->GetPreferredEffect(OrvDataObject(data), 0);
    // Ctrl wins over Shift, so both together copy. With neither key the preferred effect counts: 1
    // (copy) stays copy, 0 becomes a move.
    if (keys & MK_CONTROL)
        m_dwDropEffect = DROPEFFECT_COPY;
    else if ((keys & MK_SHIFT) || preferred == 0)
        m_dwDropEffect = DROPEFFECT_MOVE;
    else
        m_dwDropEffect = preferred;
}

BOOL ClOrvComListCore::OnDrop(COleDataObject* data, DROPEFFECT effect, POINT point)
{
    return SUCCEEDED(Paste(FALSE, data, effect, ItemUnder(point))) ? TRUE : FALSE;
}

void ClOrvComListCore::OnDragLeave()
{
    m_dwDropEffect = DROPEFFECT_NONE;
    m_nDragItem = -1;
    m_dwDragKeys = 0;
}
