// ClOrvComListCore: start-up, updates, the event connection,
// notifications, selection and item states.
#include "common/gui/orvcomlistcore.h"

#include "classlib/services/srvinidata.h"
#include "classlib/services/strlists.h"
#include "common/gui/orvcomlistiface.h"
#include "platform/com/combase.h"
#include "platform/com/ocidl.h"
#include "platform/com/unknwn.h"
#include "contracts/tavinterfaces.h"

namespace {

// The state bits the control asks the provider for.
constexpr UINT kCallbackStates = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT;

}  // namespace

// The events are cut off first so that none arrives while the interfaces go. The provider goes
// last because the columns and sorts were obtained from it.
ClOrvComListCore::~ClOrvComListCore()
{
    Unadvise();
    ReleaseInterfaces();
    ComRelease(m_pProvider);
}

// The provider is left to the caller. ComRelease has to leave its pointer null, since after a
// failed InitialUpdate the destructor releases the same members again.
void ClOrvComListCore::ReleaseInterfaces()
{
    ComRelease(m_pColumns);
    ComRelease(m_pSorts);
    ComRelease(m_pCopyPaste);
}

// The bytes are really an interface pointer, so the length is ignored. A missing or empty "Mode"
// is no error and leaves the mode as it was; only null data fails.
long ClOrvComListCore::Init(BYTE* const data, int)
{
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    LPCSTR mode = nullptr;
    if (SUCCEEDED(ini->GetKeyValue("Mode", &mode, "")) && mode && *mode)
        m_dwMode = SfcReadNumber(mode);
    return 0;
}

long ClOrvComListCore::InitialUpdate(BYTE* const data, int)
{
    auto* host = reinterpret_cast<ISrvGetInterface*>(data);
    OrvIListData* provider = nullptr;
    if (host)
        host->GetInterface(IID_OrvIListData, reinterpret_cast<void**>(&provider),
                           reinterpret_cast<LPBYTE>(m_pView->GetListHwnd()), 0, nullptr);
    // A new provider replaces the old one together with its reference. If the host gives none, the
    // one already held is used again, and the call fails only when there is neither.
    if (provider) {
        ComRelease(m_pProvider);
        m_pProvider = provider;
    } else if (!m_pProvider) {
        return E_FAIL;
    }
    ComRelease(m_pColumns);
    ComRelease(m_pSorts);
    m_pProvider->QueryInterface(IID_OrvIListColumns, reinterpret_cast<void**>(&m_pColumns));
    m_pProvider->QueryInterface(IID_OrvIListSorts, reinterpret_cast<void**>(&m_pSorts));
    // Columns and sorts are needed together. If either is missing everything is dropped, the
    // provider too, so later calls meet a null provider and return early.
    if (!m_pColumns || !m_pSorts) {
        ReleaseInterfaces();
        ComRelease(m_pProvider);
        return E_FAIL;
    }
    m_nSortCol = -1;
    return 0;
}

// Reloads the control from the provider, renews the event connection and the copy-paste interface,
// then restores the selection. The item count must be set before the selection, because
// SelectSingleItem checks its row against it.
long ClOrvComListCore::Update(LPARAM hint, bool hasHint)
{
    if (!m_pProvider)
        return E_FAIL;
    ISrvGetInterface* source = nullptr;
    m_pProvider->QueryInterface(IID_ISrvGetInterface, reinterpret_cast<void**>(&source));
    // No hint means row 0; only an explicit -1 asks to keep the position.
    const int wanted = hasHint ? static_cast<int>(hint) : 0;

    m_hSmallImages = m_pProvider->GetSmallImages();
    m_hStateImages = m_pProvider->GetStateImages();
    m_pView->SetImageLists(m_hSmallImages, m_hStateImages);
    m_pView->SetItemCount(m_pProvider->GetItemCount());
    m_pView->SetEditLabels(m_pProvider->HasWriteAccess() ? TRUE : FALSE);

    Unadvise();
    ComRelease(m_pCopyPaste);
    // A provider without ISrvGetInterface leaves the list with no events and no copy-paste
    // interface, so Capabilities then returns 0.
    if (source) {
        Advise(source);
        source->GetInterface(IID_OrvCopyPaste, reinterpret_cast<void**>(&m_pCopyPaste), nullptr, 0, nullptr);
        source->Release();
    }
    UpdateSort(FALSE);

    int item = wanted;
    if (wanted == -1) {
        // A remembered position is turned back into a row by the provider, so it can still find
        // the item when its row has changed. The plain row number is the fallback from
        // ListChanged.
        if (m_nRememberedPosition != -1) {
            m_pProvider->SetMarkedPosition(m_nRememberedPosition);
            item = m_pProvider->GetMarkedItem();
        } else {
            item = m_nRememberedItem;
        }
    }
    // Both values serve one update; a further -1 without a new ListChanged or EditLabel falls back
    // to the focused row.
    m_nRememberedItem = -1;
    m_nRememberedPosition = -1;
    const int count = m_pView->GetItemCount();
    // If the list has shrunk the last row is taken: remembered row 9 with 8 rows left becomes 7.
    if (item >= count)
        item = count - 1;
    // Both are -1 when there was nothing to restore and no row has the focus; the first row is
    // then taken.
    if (SelectSingleItem(item) == -1 && item == -1)
        SelectSingleItem(0);
    return 0;
}

void ClOrvComListCore::Advise(ISrvGetInterface* source)
{
    if (m_bGuiGone || !m_pSink)
        return;
    m_listEvents.Advise(source, m_pSink);
}

// Update, GuiDestroyed and the destructor all come here, so the link has to accept the call when
// nothing is connected.
void ClOrvComListCore::Unadvise()
{
    m_listEvents.Unadvise();
}

void ClOrvComListCore::GuiDestroyed()
{
    // Set before the connection is given up, so an event arriving meanwhile is already ignored by
    // ListChanged and DataObjectReleased.
    m_bGuiGone = true;
    Unadvise();
}

LRESULT ClOrvComListCore::SendNotifyMessage(UINT code, int item, LPARAM param)
{
    if (!m_bNotify)
        return 0;
    // The record lives on the stack, so the container may use it only during the call. Its item
    // can still be -1 when no row has the focus.
    ORV_NMCOMLIST record{};
    record.iItem = item == -1 ? GetCurItem() : item;
    record.lParam = param;
    return m_pView->SendToParent(&record.hdr, code);
}

// Painting and notifications are switched together. Passing the returned value back afterwards
// restores the outer state, so nested calls work: an inner FALSE returns FALSE and does not switch
// them on too early.
BOOL ClOrvComListCore::SetRedrawWindow(BOOL redraw)
{
    const BOOL previous = m_bNotify;
    m_bNotify = redraw;
    m_pView->SetRedraw(redraw);
    return previous;
}

void ClOrvComListCore::OnActivate()
{
    // Disarmed so that the click that activates the list does not also open a label for editing;
    // OnBeginLabelEdit refuses once and arms it.
    m_bEditArmed = FALSE;
    SendNotifyMessage(ORV_LN_ACTIVATE, -1, 1);
}

LRESULT ClOrvComListCore::OnContextMenu(POINT screenPoint)
{
    return SendNotifyMessage(ORV_LN_CONTEXTMENU, -1, reinterpret_cast<LPARAM>(&screenPoint));
}

void ClOrvComListCore::_SelectItem(int item)
{
    m_pView->SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The mask leaves the focus where it is: a row in state 0x3 (focused and selected) ends as 0x1.
void ClOrvComListCore::UnSelectItem(int item)
{
    m_pView->SetItemState(item, 0, LVIS_SELECTED);
}

void ClOrvComListCore::SelectAllItems()
{
    m_pView->SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

// Makes one row the whole selection and returns it, or -1 if there is none. Here -1 stands for the
// focused row, and a row past the end becomes 0, unlike in Update, which takes the last row.
int ClOrvComListCore::SelectSingleItem(int item)
{
    const int count = m_pView->GetItemCount();
    if (count <= 0) {
        SendNotifyMessage(ORV_LN_NOITEMS, -1, 0);
        return -1;
    }
    const int focused = GetCurItem();
    if (item == -1)
        item = focused;
    if (item >= count)
        item = 0;
    if (item == -1)
        return -1;
    m_pView->SetItemState(-1, 0, LVIS_SELECTED);
    _SelectItem(item);
    m_pView->SetSelectionMark(item);
    m_pView->EnsureVisible(item);
    // Compared with the focus read before the change; selecting the row that already had it sends
    // nothing from here.
    if (item != focused)
        SendNotifyMessage(ORV_LN_SELCHANGED, item, 0);
    return item;
}

void ClOrvComListCore::InvertMarks()
{
    if (!m_pProvider)
        return;
    const int count = m_pView->GetItemCount();
    // All bits are inverted, but the mask lets only the selected bit through to the provider.
    for (int i = 0; i < count; ++i)
        m_pProvider->SetItemState(i, ~m_pProvider->GetItemState(i), ORV_ITEM_SELECTED);
    UpdateState();
}

void ClOrvComListCore::UpdateState()
{
    if (!m_pProvider)
        return;
    // The provider's states, all bits but the overlay and state image.
    const int count = m_pView->GetItemCount();
    // The bits left out, 8 to 15, are those GetDispInfo supplies on request: a provider state of
    // 0x0103 sets only 0x0003 here.
    for (int i = 0; i < count; ++i)
        m_pView->SetItemState(i, m_pProvider->GetItemState(i), 0xFFFF00FFu);
    if (count > 0)
        m_pView->RedrawItems(0, count - 1);
}

void ClOrvComListCore::GetDispInfo(LVITEM* item)
{
    if (!m_pProvider || !item)
        return;
    const int row = item->iItem;
    if (item->mask & LVIF_STATE) {
        item->state = m_pProvider->GetItemState(row) & kCallbackStates;
        item->stateMask = kCallbackStates;
        // Without a state image list a label has nothing to draw, so it is not asked for.
        const int label = m_hStateImages ? m_pProvider->GetItemLabel(row) : -1;
        if (label != -1) {
            // State images count from 1 because 0 means none: label 0 becomes image 1, state bits
            // 0x1000.
            item->state |= INDEXTOSTATEIMAGEMASK(label + 1);
            item->stateMask |= LVIS_STATEIMAGEMASK;
        }
    }
    if (item->mask & LVIF_IMAGE) {
        item->iImage = m_pProvider->GetItemType(row);
        // The overlay is added to the state although the image was asked for. This block must
        // follow the state block, whose assignment would wipe it out.
        const int mark = m_pProvider->GetItemMark(row);
        if (mark != 0) {
            item->state |= INDEXTOOVERLAYMASK(mark);
            item->stateMask |= LVIS_OVERLAYMASK;
        }
    }
    if (item->mask & LVIF_TEXT) {
        item->mask |= LVIF_DI_SETITEM;
        // A base's text can be of any length: cut to the buffer, terminated.
        UiCopyText(item->pszText, item->cchTextMax, m_pProvider->GetItemText(row, item->iSubItem, ';'));
    }
}

void ClOrvComListCore::ItemChanged(int item, UINT newState, UINT oldState)
{
    // The exclusive-or marks the bits that changed: new 0x3 and old 0x1 give 0x2, so only the
    // selected bit is written. A negative row names no single item and is not stored.
    if (m_pProvider && item >= 0)
        m_pProvider->SetItemState(item, newState, newState ^ oldState);
    m_bEditArmed = TRUE;
    // A row that loses both bits stays silent, so moving from row 2 to row 5 is reported for row 5
    // and not for row 2.
    if (newState & (LVIS_FOCUSED | LVIS_SELECTED))
        SendNotifyMessage(ORV_LN_SELCHANGED, -1, 0);
}

// Both ends are included, and the whole range gives one notification, not one per row.
void ClOrvComListCore::RangeChanged(int first, int last, UINT newState, UINT oldState)
{
    if (m_pProvider)
        for (int i = first; i <= last; ++i)
            m_pProvider->SetItemState(i, newState, newState ^ oldState);
    m_bEditArmed = TRUE;
    if (newState & (LVIS_FOCUSED | LVIS_SELECTED))
        SendNotifyMessage(ORV_LN_SELCHANGED, -1, 0);
}

int ClOrvComListCore::GetSelectedItems(int** out)
{
    if (!out)
        return 0;
    *out = nullptr;
    std::vector<int> items;
    for (int i = m_pView->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_pView->GetNextItem(i, LVNI_SELECTED))
        items.push_back(i);
    if (items.empty())
        return 0;
    *out = static_cast<int*>(CoTaskMemAlloc(items.size() * sizeof(int)));
    // Failed memory looks to the caller like an empty selection: 0 and a null array.
    if (!*out)
        return 0;
    std::copy(items.begin(), items.end(), *out);
    return static_cast<int>(items.size());
}

// The mask names the bits to keep, not those to change: mode 0x6 with mask 0x2 and bits 0x1
// becomes 0x3, and 0x6 is returned.
DWORD ClOrvComListCore::SetMode(DWORD mask, DWORD bits)
{
    const DWORD old = m_dwMode;
    m_dwMode = bits | (mask & m_dwMode);
    return old;
}

void ClOrvComListCore::ListChanged()
{
    if (m_bGuiGone || !m_pProvider)
        return;
    // The place is stored before the container is told, since its answer may be an Update with -1,
    // which uses it up. Without a position the first selected row is kept, or else the focused
    // one.
    m_nRememberedPosition = m_pProvider->GetItemPosition(-1);
    if (m_nRememberedPosition == -1) {
        m_nRememberedItem = m_pView->GetNextItem(-1, LVNI_SELECTED);
        if (m_nRememberedItem == -1)
            m_nRememberedItem = GetCurItem();
    }
    SendNotifyMessage(ORV_LN_CHANGED, -1, 0);
}

void ClOrvComListCore::DataObjectReleased()
{
    if (m_bGuiGone || !m_bCutPending || !m_pProvider)
        return;
    const int count = m_pView->GetItemCount();
    // Goes through all rows rather than the selection, which may have changed since the cut.
    for (int i = 0; i < count; ++i)
        m_pProvider->SetItemState(i, 0, ORV_ITEM_CUT);
    UpdateState();
    m_bCutPending = FALSE;
}
