/*
 * Holds a tree of items as a handle-to-item map plus ordered child lists, with the top-level
 * handles in m_roots and null as their parent. Changes are made here first, and questions and
 * vetoes go through Send to m_notify, whose handler may call back in and delete items. Methods
 * therefore keep the handle across a Send and look the item up again instead of reusing the old
 * pointer. Images and child marks left to callbacks are asked for when an item is inserted,
 * changed, selected, expanded or first shown, and the answers are kept for the view to read.
 */
#include "platform/ui/uitreeitems.h"

#include <algorithm>

namespace {

// Size in bytes of GetText's buffer, terminator included, so a text read through it has at most
// 511 characters. BeginLabelEdit reads through GetText and shares this limit.
constexpr int kTreeItemTextSize = 512;

// Null and TVI_ROOT both name the hidden root. Insert turns either into null, so a top-level
// item's m_parent is null and upward walks end there.
bool IsRoot(HTREEITEM item)
{
    return item == nullptr || item == TVI_ROOT;
}

}  // namespace

bool ClUiTreeItems::IsAlive(HTREEITEM item) const
{
    return Find(item) != nullptr;
}

ClUiTreeItems::Item* ClUiTreeItems::Find(HTREEITEM item)
{
    auto found = m_items.find(item);
    return found != m_items.end() ? found->second.get() : nullptr;
}

const ClUiTreeItems::Item* ClUiTreeItems::Find(HTREEITEM item) const
{
    auto found = m_items.find(item);
    return found != m_items.end() ? found->second.get() : nullptr;
}

// A null or dead parent yields the top-level list. Insert therefore rejects a dead parent before
// calling this, or the new item would land among the roots.
std::vector<HTREEITEM>& ClUiTreeItems::Siblings(HTREEITEM parent)
{
    Item* item = Find(parent);
    return item != nullptr ? item->m_children : m_roots;
}

// A live item is listed exactly once in the list returned here. Insert and Delete keep that true,
// and GetNextItem relies on it when it searches for the item's position.
const std::vector<HTREEITEM>* ClUiTreeItems::SiblingsOf(const Item& item) const
{
    const Item* parent = Find(item.m_parent);
    return parent != nullptr ? &parent->m_children : &m_roots;
}

// Without a receiver the answer is 0. That lets an expansion or selection go ahead, but makes
// EndLabelEdit drop the new text, since there a non-zero answer means accept.
LRESULT ClUiTreeItems::Send(NMHDR* header, UINT code)
{
    header->code = code;
    return m_notify != nullptr ? m_notify->Notify(header) : 0;
}

// Tests the ancestors, not the item's own expansion: one collapsed ancestor hides it. While
// m_shown is false no item counts as visible, which is what postpones the child questions in
// AskChildren.
bool ClUiTreeItems::IsVisible(const Item& item) const
{
    for (const Item* parent = Find(item.m_parent); parent != nullptr; parent = Find(parent->m_parent)) {
        if ((parent->m_state & TVIS_EXPANDED) == 0)
            return false;
    }
    return m_shown;
}

// Leaves mask and the text fields to the caller, which sets them afterwards to say what is asked
// or which fields are valid.
void ClUiTreeItems::FillItem(const Item& item, TVITEM* out) const
{
    out->hItem = item.m_handle;
    out->state = item.m_state;
    out->stateMask = 0xFFFF;
    out->lParam = item.m_data;
    out->iImage = item.m_image;
    out->iSelectedImage = item.m_selectedImage;
    out->cChildren = item.m_cChildren;
    out->iIntegral = item.m_integral;
}

// Works out the images to show, asking the receiver just for those stored as I_IMAGECALLBACK. With
// fixed image 3 and a callback selected image, 3 is taken as it is and the mask holds
// TVIF_SELECTEDIMAGE alone.
void ClUiTreeItems::AskImage(Item& item)
{
    item.m_shownImage = item.m_image;
    item.m_shownSelectedImage = item.m_selectedImage;
    UINT mask = 0;
    if (item.m_image == I_IMAGECALLBACK)
        mask |= TVIF_IMAGE;
    if (item.m_selectedImage == I_IMAGECALLBACK)
        mask |= TVIF_SELECTEDIMAGE;
    if (mask == 0)
        return;
    const HTREEITEM handle = item.m_handle;
    NMTVDISPINFO info{};
    FillItem(item, &info.item);
    info.item.mask = mask;
    Send(&info.hdr, TVN_GETDISPINFO);
    Item* alive = Find(handle);  // the handler may have deleted it
    if (alive == nullptr)
        return;
    if (mask & TVIF_IMAGE)
        alive->m_shownImage = info.item.iImage;
    if (mask & TVIF_SELECTEDIMAGE)
        alive->m_shownSelectedImage = info.item.iSelectedImage;
    // TVIF_DI_SETITEM in the answer makes it permanent, so later calls no longer ask. An image
    // that was not asked for has equal shown and stored values, so copying both does not change
    // it.
    if (info.item.mask & TVIF_DI_SETITEM) {
        alive->m_image = alive->m_shownImage;
        alive->m_selectedImage = alive->m_shownSelectedImage;
    }
}

// A fixed count is used directly. A callback count is asked for once, and not before the item is
// visible, so a large tree does not query items in collapsed branches.
void ClUiTreeItems::AskChildren(Item& item)
{
    if (item.m_cChildren != I_CHILDRENCALLBACK) {
        item.m_shownChildren = item.m_cChildren != 0;
        return;
    }
    if (item.m_childrenAsked || !IsVisible(item))
        return;
    // Set before sending, so a handler that leads back here for the same item does not raise the
    // question again.
    item.m_childrenAsked = true;
    const HTREEITEM handle = item.m_handle;
    NMTVDISPINFO info{};
    FillItem(item, &info.item);
    info.item.mask = TVIF_CHILDREN;
    Send(&info.hdr, TVN_GETDISPINFO);
    if (Item* alive = Find(handle)) {
        // The record goes out holding I_CHILDRENCALLBACK, which is not 0, so an item whose
        // question goes unanswered is shown as having children.
        alive->m_shownChildren = info.item.cChildren != 0;
        if (info.item.mask & TVIF_DI_SETITEM)
            alive->m_cChildren = info.item.cChildren != 0 ? 1 : 0;
    }
}

// Goes down through expanded items only. Null starts at the top level.
void ClUiTreeItems::AskVisibleChildren(HTREEITEM parent)
{
    // A copy, because a handler may insert or delete siblings and invalidate iterators into the
    // real list. Children deleted meanwhile fail the Find below and are skipped.
    const std::vector<HTREEITEM> children = Siblings(parent);
    for (HTREEITEM child : children) {
        if (Item* item = Find(child)) {
            AskChildren(*item);
            if (item->m_state & TVIS_EXPANDED)
                AskVisibleChildren(child);
        }
    }
}

HTREEITEM ClUiTreeItems::Insert(const TVINSERTSTRUCT& insert)
{
    const HTREEITEM parent = IsRoot(insert.hParent) ? nullptr : insert.hParent;
    if (parent != nullptr && Find(parent) == nullptr)
        return nullptr;
    auto item = std::make_unique<Item>();
    // Handles are counter values, not addresses. Deleting items does not turn the counter back, so
    // an old handle does not come to mean a newer item.
    item->m_handle = reinterpret_cast<HTREEITEM>(m_nextHandle++);
    item->m_parent = parent;
    const TVITEM& in = insert.item;
    if (in.mask & TVIF_TEXT) {
        item->m_textCallback = in.pszText == LPSTR_TEXTCALLBACK;
        if (!item->m_textCallback && in.pszText != nullptr)
            item->m_text = in.pszText;
    }
    if (in.mask & TVIF_IMAGE)
        item->m_image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE)
        item->m_selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_CHILDREN)
        item->m_cChildren = in.cChildren;
    // Selection and expansion are stripped because they need the caret, the vetoes and the child
    // questions that Select and Expand handle.
    if (in.mask & TVIF_STATE)
        item->m_state = in.state & in.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
    if (in.mask & TVIF_PARAM)
        item->m_data = in.lParam;
    if ((in.mask & TVIF_INTEGRAL) && in.iIntegral > 0)
        item->m_integral = in.iIntegral;

    std::vector<HTREEITEM>& siblings = Siblings(parent);
    // The default place is the end, which also serves TVI_LAST and a handle that is not among
    // these siblings. With siblings A, B, C and hInsertAfter A, the result is A, new, B, C.
    auto at = siblings.end();
    if (insert.hInsertAfter == TVI_FIRST)
        at = siblings.begin();
    else if (auto after = std::find(siblings.begin(), siblings.end(), insert.hInsertAfter); after != siblings.end())
        at = after + 1;
    const HTREEITEM handle = item->m_handle;
    siblings.insert(at, handle);
    // The reference stays valid after the move below, since the map takes over the pointer and the
    // item itself stays where it is.
    Item& added = *item;
    m_items.emplace(handle, std::move(item));
    if (m_firstVisible == nullptr && parent == nullptr)
        m_firstVisible = handle;
    AskImage(added);
    if (Item* alive = Find(handle))
        AskChildren(*alive);
    // A handler may have deleted the item while its image or children were being asked for, and
    // the caller then gets null.
    return IsAlive(handle) ? handle : nullptr;
}

// Removes an item and its descendants, and clears the caret, drop highlight, first visible and
// edited handles that named them. The item's entry in its parent's list is left alone: Delete
// takes that out first.
void ClUiTreeItems::Erase(HTREEITEM handle)
{
    Item* item = Find(handle);
    if (item == nullptr)
        return;
    const std::vector<HTREEITEM> children = item->m_children;
    for (HTREEITEM child : children)
        Erase(child);
    for (HTREEITEM* kept : {&m_caret, &m_dropHilite, &m_firstVisible, &m_edit}) {
        if (*kept == handle)
            *kept = nullptr;
    }
    m_items.erase(handle);
}

// Null or TVI_ROOT empties the whole tree, so a caller holding a possibly null handle must check
// it first. No notification is raised, not even when the caret's item goes and the caret becomes
// null.
BOOL ClUiTreeItems::Delete(HTREEITEM handle)
{
    if (IsRoot(handle)) {
        m_items.clear();
        m_roots.clear();
        m_caret = m_dropHilite = m_firstVisible = m_edit = nullptr;
        return TRUE;
    }
    Item* item = Find(handle);
    if (item == nullptr)
        return FALSE;
    std::vector<HTREEITEM>& siblings = Siblings(item->m_parent);
    // Copied now because Erase destroys the item, and the parent is still needed below.
    const HTREEITEM parent = item->m_parent;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    Erase(handle);
    if (m_firstVisible == nullptr && !m_roots.empty())
        m_firstVisible = m_roots.front();
    // A parent that loses its last child is no longer expanded, so a later Expand can act on it
    // again. TVIS_EXPANDEDONCE stays set.
    if (Item* up = Find(parent); up != nullptr && up->m_children.empty())
        up->m_state &= ~TVIS_EXPANDED;
    return TRUE;
}

BOOL ClUiTreeItems::GetItem(TVITEM* out)
{
    if (out == nullptr)
        return FALSE;
    Item* item = Find(out->hItem);
    if (item == nullptr)
        return FALSE;
    const UINT mask = out->mask;
    if (mask & TVIF_STATE)
        out->state = item->m_state & out->stateMask;
    if (mask & TVIF_PARAM)
        out->lParam = item->m_data;
    // Gives the stored value, which may be I_IMAGECALLBACK. The image the receiver answered with
    // comes from GetShownImages.
    if (mask & TVIF_IMAGE)
        out->iImage = item->m_image;
    if (mask & TVIF_SELECTEDIMAGE)
        out->iSelectedImage = item->m_selectedImage;
    if (mask & TVIF_CHILDREN)
        out->cChildren = item->m_cChildren;
    if (mask & TVIF_INTEGRAL)
        out->iIntegral = item->m_integral;
    if (mask & TVIF_TEXT) {
        if (!item->m_textCallback) {
            UiCopyText(out->pszText, out->cchTextMax, item->m_text.c_str());
        } else {
            // The callback writes into the caller's buffer: terminated at
            // its end whatever it wrote.
            const HTREEITEM handle = item->m_handle;
            NMTVDISPINFO info{};
            FillItem(*item, &info.item);
            info.item.mask = TVIF_TEXT;
            info.item.pszText = out->pszText;
            info.item.cchTextMax = out->cchTextMax;
            // Emptied before the question, so a handler that writes nothing does not leave the
            // caller's old buffer contents as the text.
            UiCopyText(out->pszText, out->cchTextMax, "");
            Send(&info.hdr, TVN_GETDISPINFO);
            // A handler may point pszText at its own string instead of filling the buffer, and
            // that string is then copied over.
            if (info.item.pszText != out->pszText)
                UiCopyText(out->pszText, out->cchTextMax, info.item.pszText);
            else if (out->pszText != nullptr && out->cchTextMax > 0)
                out->pszText[out->cchTextMax - 1] = 0;
            Item* alive = Find(handle);
            if (alive != nullptr && (info.item.mask & TVIF_DI_SETITEM) && out->pszText != nullptr) {
                alive->m_text = out->pszText;
                alive->m_textCallback = false;
            }
        }
    }
    return TRUE;
}

BOOL ClUiTreeItems::SetItem(const TVITEM& in)
{
    Item* item = Find(in.hItem);
    if (item == nullptr)
        return FALSE;
    if (in.mask & TVIF_TEXT) {
        item->m_textCallback = in.pszText == LPSTR_TEXTCALLBACK;
        // A null text clears the stored one, and so does switching to the callback.
        item->m_text = !item->m_textCallback && in.pszText != nullptr ? in.pszText : "";
    }
    if (in.mask & TVIF_IMAGE)
        item->m_image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE)
        item->m_selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_CHILDREN) {
        item->m_cChildren = in.cChildren;
        // A new child count reopens the question that AskChildren otherwise asks once.
        item->m_childrenAsked = false;
    }
    if (in.mask & TVIF_PARAM)
        item->m_data = in.lParam;
    if ((in.mask & TVIF_INTEGRAL) && in.iIntegral > 0)
        item->m_integral = in.iIntegral;
    if (in.mask & TVIF_STATE) {
        // Selection and expansion go through Select and Expand.
        const UINT mask = in.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
        // Bits outside the mask keep their value. With TVIS_BOLD stored, setting TVIS_CUT under
        // mask TVIS_CUT gives both bits, while mask TVIS_CUT | TVIS_BOLD leaves TVIS_CUT alone.
        item->m_state = (item->m_state & ~mask) | (in.state & mask);
    }
    const HTREEITEM handle = item->m_handle;
    if (in.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))
        AskImage(*item);
    if (Item* alive = Find(handle); alive != nullptr && (in.mask & TVIF_CHILDREN))
        AskChildren(*alive);
    return TRUE;
}

std::string ClUiTreeItems::GetText(HTREEITEM handle)
{
    char text[kTreeItemTextSize];
    TVITEM item{};
    item.mask = TVIF_TEXT;
    item.hItem = handle;
    item.pszText = text;
    item.cchTextMax = kTreeItemTextSize;
    return GetItem(&item) ? std::string(text) : std::string();
}

UINT ClUiTreeItems::GetState(HTREEITEM handle, UINT mask) const
{
    const Item* item = Find(handle);
    return item != nullptr ? item->m_state & mask : 0;
}

BOOL ClUiTreeItems::SetState(HTREEITEM handle, UINT state, UINT mask)
{
    TVITEM item{};
    item.mask = TVIF_STATE;
    item.hItem = handle;
    item.state = state;
    item.stateMask = mask;
    return SetItem(item);
}

// A dead handle gives 0, which looks the same as an item whose data is 0.
LPARAM ClUiTreeItems::GetData(HTREEITEM handle) const
{
    const Item* item = Find(handle);
    return item != nullptr ? item->m_data : 0;
}

// Reads the last answers without asking again, so it raises no notification. Both pointers must be
// valid.
BOOL ClUiTreeItems::GetShownImages(HTREEITEM handle, int* image, int* selectedImage) const
{
    const Item* item = Find(handle);
    if (item == nullptr)
        return FALSE;
    *image = item->m_shownImage;
    *selectedImage = item->m_shownSelectedImage;
    return TRUE;
}

// Real children win over the declared count, so an item inserted with cChildren 0 answers TRUE
// once it has a child. Without real children, a callback item uses the last answer kept by
// AskChildren.
BOOL ClUiTreeItems::HasChildren(HTREEITEM handle) const
{
    const Item* item = Find(handle);
    if (item == nullptr)
        return FALSE;
    if (!item->m_children.empty())
        return TRUE;
    return item->m_cChildren == I_CHILDRENCALLBACK ? item->m_shownChildren : item->m_cChildren != 0;
}

int ClUiTreeItems::GetIntegral(HTREEITEM handle) const
{
    const Item* item = Find(handle);
    return item != nullptr ? item->m_integral : -1;
}

// Follows last children down through expanded items to the lowest row of the branch. A collapsed
// or childless item is its own last row.
HTREEITEM ClUiTreeItems::LastVisible(HTREEITEM handle) const
{
    const Item* item = Find(handle);
    while (item != nullptr && (item->m_state & TVIS_EXPANDED) && !item->m_children.empty())
        item = Find(item->m_children.back());
    return item != nullptr ? item->m_handle : nullptr;
}

HTREEITEM ClUiTreeItems::GetNextItem(HTREEITEM handle, UINT code) const
{
    switch (code) {
    case TVGN_ROOT:
        return m_roots.empty() ? nullptr : m_roots.front();
    case TVGN_CARET:
        return m_caret;
    case TVGN_DROPHILITE:
        return m_dropHilite;
    case TVGN_FIRSTVISIBLE:
        return m_firstVisible;
    default:
        break;
    }
    if (IsRoot(handle) && code == TVGN_CHILD)
        return m_roots.empty() ? nullptr : m_roots.front();
    const Item* item = Find(handle);
    if (item == nullptr)
        return nullptr;
    const std::vector<HTREEITEM>& siblings = *SiblingsOf(*item);
    const auto at = std::find(siblings.begin(), siblings.end(), handle);
    switch (code) {
    case TVGN_NEXT:
        return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    case TVGN_PREVIOUS:
        return at != siblings.begin() ? *(at - 1) : nullptr;
    case TVGN_PARENT:
        return item->m_parent;
    case TVGN_CHILD:
        return item->m_children.empty() ? nullptr : item->m_children.front();
    case TVGN_NEXTVISIBLE: {
        // An item inside a collapsed branch has no visible neighbours. While the tree is not shown
        // IsVisible is false for all items, so the test is skipped and the walk goes by expansion
        // alone.
        if (!IsVisible(*item) && m_shown)
            return nullptr;
        if ((item->m_state & TVIS_EXPANDED) && !item->m_children.empty())
            return item->m_children.front();
        // With no open children, the next row is the next sibling of the nearest ancestor-or-self
        // that has one. With roots A and B, and A open over a1 and a2, the walk from a2 finds
        // nothing on its level, climbs to A and returns B.
        for (const Item* up = item; up != nullptr; up = Find(up->m_parent)) {
            const std::vector<HTREEITEM>& level = *SiblingsOf(*up);
            const auto here = std::find(level.begin(), level.end(), up->m_handle);
            if (here + 1 < level.end())
                return *(here + 1);
        }
        return nullptr;
    }
    case TVGN_PREVIOUSVISIBLE:
        if (!IsVisible(*item) && m_shown)
            return nullptr;
        // The row above is the bottom of the previous sibling's open branch. A first child has its
        // parent above it, and the first root has null.
        return at != siblings.begin() ? LastVisible(*(at - 1)) : item->m_parent;
    default:
        return nullptr;
    }
}

BOOL ClUiTreeItems::Expand(HTREEITEM handle, UINT code, bool byUser)
{
    Item* item = Find(handle);
    if (item == nullptr)
        return FALSE;
    const bool expanded = (item->m_state & TVIS_EXPANDED) != 0;
    // TVE_TOGGLE is the collapse and expand bits together, so this mask drops other flags. A
    // toggle on an expanded item becomes TVE_COLLAPSE.
    UINT action = code & TVE_TOGGLE;
    if (action == TVE_TOGGLE)
        action = expanded ? TVE_COLLAPSE : TVE_EXPAND;
    // Nothing to do when the item is already in the wanted state: the caller gets FALSE and no
    // notification is raised.
    if (action == 0 || (action == TVE_EXPAND) == expanded)
        return FALSE;
    // A change made by the program is announced only while the item has not yet been expanded
    // once; the user's changes are always announced. It is decided here, before TVIS_EXPANDEDONCE
    // is set below, so that both notifications follow the same choice.
    const bool notify = byUser || (item->m_state & TVIS_EXPANDEDONCE) == 0;
    NMTREEVIEW record{};
    record.action = action;
    FillItem(*item, &record.itemNew);
    record.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    if (notify && Send(&record.hdr, TVN_ITEMEXPANDING) != 0)
        return FALSE;
    item = Find(handle);
    if (item == nullptr)
        return FALSE;
    if (action == TVE_EXPAND)
        item->m_state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
        item->m_state &= ~TVIS_EXPANDED;
    // Asked after the state has changed, so that an image callback sees the new state and can
    // answer with, say, an open folder. The children come after it because they count as visible
    // only once the item is expanded.
    AskImage(*item);
    if (action == TVE_EXPAND)
        AskVisibleChildren(handle);
    if (action == TVE_COLLAPSE && m_caret != nullptr) {
        // A caret inside the collapsed branch moves up to the item.
        for (const Item* up = Find(m_caret); up != nullptr; up = Find(up->m_parent)) {
            // With A over B over C, the caret on C and A collapsing, the walk goes from C to B,
            // whose parent is A, and selects A. A caret on A itself is not moved. The result is
            // ignored, so a TVN_SELCHANGING veto leaves the caret inside the closed branch.
            if (up->m_parent == handle) {
                Select(handle, TVGN_CARET, TVC_UNKNOWN);
                break;
            }
        }
    }
    if (Item* alive = Find(handle); alive != nullptr && notify) {
        FillItem(*alive, &record.itemNew);
        record.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        Send(&record.hdr, TVN_ITEMEXPANDED);
    }
    return TRUE;
}

// Null clears the caret or the drop highlight, but is refused for the first visible item. Only a
// caret change raises notifications; choosing the current caret again returns TRUE without any.
BOOL ClUiTreeItems::Select(HTREEITEM handle, UINT code, UINT action)
{
    if (handle != nullptr && Find(handle) == nullptr)
        return FALSE;
    if (code == TVGN_DROPHILITE) {
        if (Item* old = Find(m_dropHilite))
            old->m_state &= ~TVIS_DROPHILITED;
        m_dropHilite = handle;
        if (Item* now = Find(handle))
            now->m_state |= TVIS_DROPHILITED;
        return TRUE;
    }
    if (code == TVGN_FIRSTVISIBLE) {
        if (handle == nullptr)
            return FALSE;
        m_firstVisible = handle;
        return TRUE;
    }
    if (code != TVGN_CARET)
        return FALSE;
    if (handle == m_caret)
        return TRUE;
    NMTREEVIEW record{};
    record.action = action;
    if (const Item* old = Find(m_caret)) {
        FillItem(*old, &record.itemOld);
        record.itemOld.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    }
    if (const Item* now = Find(handle)) {
        FillItem(*now, &record.itemNew);
        record.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    }
    if (Send(&record.hdr, TVN_SELCHANGING) != 0)
        return FALSE;
    if (handle != nullptr && Find(handle) == nullptr)
        return FALSE;  // deleted by the handler
    // Read after TVN_SELCHANGING, since its handler may have deleted the old item or moved the
    // caret itself.
    const HTREEITEM old = m_caret;
    if (Item* item = Find(old))
        item->m_state &= ~TVIS_SELECTED;
    m_caret = handle;
    if (Item* item = Find(handle))
        item->m_state |= TVIS_SELECTED;
    // Both items changed their selected state, so callback images may now differ. A null or
    // deleted handle is skipped.
    for (HTREEITEM changed : {old, handle}) {
        if (Item* item = Find(changed))
            AskImage(*item);
    }
    // The record was filled before the selection moved, so its state is brought up to date for
    // TVN_SELCHANGED.
    record.itemNew.state = GetState(handle, 0xFFFF);
    Send(&record.hdr, TVN_SELCHANGED);
    return TRUE;
}

BOOL ClUiTreeItems::BeginLabelEdit(HTREEITEM handle)
{
    Item* item = Find(handle);
    if (item == nullptr)
        return FALSE;
    NMTVDISPINFO info{};
    FillItem(*item, &info.item);
    info.item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_TEXT;
    std::string text = GetText(handle);
    info.item.pszText = text.data();
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    // A non-zero answer refuses the edit. m_edit is set only past this point, so a refused edit
    // leaves nothing for EndLabelEdit to finish.
    if (Send(&info.hdr, TVN_BEGINLABELEDIT) != 0 || !IsAlive(handle))
        return FALSE;
    m_edit = handle;
    return TRUE;
}

// Null text means the edit was cancelled: the receiver is still told, with a null pszText, but its
// answer cannot change the item. Returns TRUE only when the new text was stored.
BOOL ClUiTreeItems::EndLabelEdit(const char* text)
{
    Item* item = Find(m_edit);
    // Cleared before the notification, so the edit is over whatever the receiver answers. If the
    // edited item was deleted, m_edit is already null and no notification is sent.
    m_edit = nullptr;
    if (item == nullptr)
        return FALSE;
    const HTREEITEM handle = item->m_handle;
    NMTVDISPINFO info{};
    FillItem(*item, &info.item);
    info.item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_TEXT;
    std::string edited = text != nullptr ? text : "";
    info.item.pszText = text != nullptr ? edited.data() : nullptr;
    info.item.cchTextMax = static_cast<int>(edited.size()) + 1;
    if (Send(&info.hdr, TVN_ENDLABELEDIT) == 0 || text == nullptr)
        return FALSE;
    Item* alive = Find(handle);
    if (alive == nullptr)
        return FALSE;
    alive->m_text = edited;
    // An accepted label replaces a callback text for good, or the next read would ask the receiver
    // and lose what was typed.
    alive->m_textCallback = false;
    return TRUE;
}

// Becoming shown asks the child questions that were held back while no item counted as visible.
void ClUiTreeItems::SetShown(bool shown)
{
    m_shown = shown;
    if (shown)
        AskVisibleChildren(nullptr);
}

// Asks again for callback images only; texts and child marks are left alone. The handles are
// collected first because a handler may insert or delete items, which must not happen to the map
// during a walk over it.
void ClUiTreeItems::Refresh()
{
    std::vector<HTREEITEM> handles;
    handles.reserve(m_items.size());
    for (const auto& entry : m_items)
        handles.push_back(entry.first);
    for (HTREEITEM handle : handles) {
        if (Item* item = Find(handle))
            AskImage(*item);
    }
}

// The id is the view's own mark for the item. It is just stored and handed back here, and setting
// it on a dead handle does nothing.
void ClUiTreeItems::SetViewId(HTREEITEM handle, void* id)
{
    if (Item* item = Find(handle))
        item->m_viewId = id;
}

void* ClUiTreeItems::GetViewId(HTREEITEM handle) const
{
    const Item* item = Find(handle);
    return item != nullptr ? item->m_viewId : nullptr;
}
