/*
 * Fills and updates a three-level tree from an inquiry and turns selection and Delete into calls
 * on the search document. The depth of a tree item decides how its data is read, so handlers ask
 * Level first and then fetch the inquiry item through ItemOf, from the parent when a sub-condition
 * is selected. Fill builds the tree once; UpdateItem later finds an item by its data pointer and
 * changes only the children that differ. InsertCondition serves both, so bold and expansion are
 * set in the same way.
 */
#include "shell/find/inqtreerules.h"

#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/tsinquiry.h"
#include "shell/find/findpanedoc.h"

namespace {

constexpr int kImageBase = 0;
constexpr int kImageBaseSelected = 1;
constexpr int kImageCondition = 2;
constexpr UINT kInsertMask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;

LPCSTR TextOr(LPCSTR text)
{
    return text != nullptr ? text : "";
}

// Valid for level 2 only: the root's data is a base pointer and a sub-condition's is 0, so the
// cast would give a wrong or null item there.
TInquiryItem* ItemOf(const LBNextTreeCtrl& tree, HTREEITEM handle)
{
    return reinterpret_cast<TInquiryItem*>(tree.GetItemData(handle));
}

}  // namespace

HTREEITEM ClInqTreeRules::Fill(TSInquiry* inquiry, ClFindPaneDoc* doc)
{
    if (inquiry == nullptr || inquiry->m_pStorage == nullptr || inquiry->m_pStorage->m_arrDataBases.GetCount() == 0)
        return nullptr;
    ClNfDataBase* base = inquiry->m_pStorage->m_arrDataBases.GetAt(0);
    if (base == nullptr)
        return nullptr;
    const HTREEITEM root = m_tree.InsertItem(kInsertMask, TextOr(base->GetName()), kImageBase, kImageBaseSelected, 0,
                                             0, reinterpret_cast<LPARAM>(base), TVI_ROOT, TVI_LAST);
    HTREEITEM first = nullptr;
    HTREEITEM chosen = nullptr;
    int counter = 0;
    for (int i = 0; i < inquiry->GetItemCount(); ++i) {
        TInquiryItem* item = inquiry->GetItem(i);
        if (item == nullptr)
            continue;
        const HTREEITEM handle = m_tree.InsertItem(kInsertMask, TextOr(item->GetName()), kImageBase,
                                                   kImageBaseSelected, 0, 0, reinterpret_cast<LPARAM>(item), root,
                                                   TVI_LAST);
        if (first == nullptr)
            first = handle;
        const ClInqDump* dump = item->GetDumMaster();
        // Example: item 1 has no sub-conditions, item 2 has one and item 3 two, with all default
        // flags clear. The counter is 1 at item 2, which becomes the choice, then 2 and 3 at item
        // 3, which leaves the choice alone.
        for (int s = 0; s < dump->GetSubCount(); ++s) {
            InsertCondition(handle, dump->GetSubItemName(s));
            if (!item->m_bDefault)
                ++counter;
            if (counter == 1)
                chosen = handle;
        }
        if (doc != nullptr)
            doc->EnsureItemForm(item);
    }
    m_tree.Expand(root, TVE_EXPAND);
    const HTREEITEM selected = chosen != nullptr ? chosen : first;
    // Nothing is selected when the inquiry has no items, although the root was inserted; the
    // result is null then too.
    if (selected != nullptr)
        m_tree.SelectItem(selected);
    return selected;
}

void ClInqTreeRules::OnSelChanged(HTREEITEM item, ClFindPaneDoc* doc)
{
    if (doc == nullptr)
        return;
    switch (Level(item)) {
    case 2:
        doc->ShowItemForm(ItemOf(m_tree, item));
        break;
    case 3:
        // SelectCondition gets a position but no item, so the form of the owning item is shown
        // first.
        doc->ShowItemForm(ItemOf(m_tree, m_tree.GetParentItem(item)));
        doc->SelectCondition(SiblingIndex(item));
        break;
    default:
        break;
    }
}

BOOL ClInqTreeRules::OnDeleteKey(ClFindPaneDoc* doc)
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (doc == nullptr || selected == nullptr)
        return FALSE;
    switch (Level(selected)) {
    case 1:
        // The tree's own handling of the key goes on.
        doc->ClearAll();
        return FALSE;
    case 2:
        doc->DeleteCondition(ItemOf(m_tree, selected), 0);
        break;
    default: {
        const int index = SiblingIndex(selected);
        if (index < 0)
            return TRUE;
        // Shifted by one because 0 means the whole condition: the second child has index 1 and is
        // passed as 2.
        doc->DeleteCondition(ItemOf(m_tree, m_tree.GetParentItem(selected)), index + 1);
        break;
    }
    }
    // The deletion may have changed the tree under the selection.
    OnSelChanged(m_tree.GetSelectedItem(), doc);
    return TRUE;
}

int ClInqTreeRules::UpdateItem(TInquiryItem* item)
{
    if (item == nullptr || item->GetType() != Q4_TYPE_INQUIRY_ITEM)
        return 0;
    const HTREEITEM parent = FindItem(item);
    if (parent == nullptr)
        return 0;
    BYTE* bytes = nullptr;
    int length = 0;
    item->GetDump(&bytes, &length);
    const ClInqDump* dump = item->GetDumMaster();
    bool redrawOff = false;
    // Turns drawing off at the first real change only, so an update that finds equal texts causes
    // no redraw. Each change below has to call it first; redrawOff then tells the end to turn
    // drawing on again.
    const auto changing = [&] {
        if (!redrawOff)
            m_tree.SetTreeRedraw(FALSE);
        redrawOff = true;
    };
    HTREEITEM child = m_tree.GetChildItem(parent);
    // Names and children are walked in parallel by position. With children A, B, C and names A, X,
    // the first stays, B is renamed to X, and C is left over for the deletion loop.
    for (int i = 0; i < dump->GetSubCount(); ++i) {
        const LPCSTR name = TextOr(dump->GetSubItemName(i));
        // Once the children run out, child stays null, so the remaining names are appended in dump
        // order.
        if (child == nullptr) {
            changing();
            InsertCondition(parent, name);
            continue;
        }
        if (m_tree.GetItemText(child) != name) {
            changing();
            m_tree.SetItemText(child, name);
        }
        child = m_tree.GetNextSiblingItem(child);
    }
    while (child != nullptr) {
        changing();
        // Fetched before the deletion, since the handle cannot be asked for its sibling
        // afterwards.
        const HTREEITEM next = m_tree.GetNextSiblingItem(child);
        m_tree.DeleteItem(child);
        child = next;
    }
    // InsertCondition makes the item bold; this takes it back when the last sub-condition is gone.
    if (m_tree.GetChildItem(parent) == nullptr && m_tree.GetItemBold(parent)) {
        changing();
        m_tree.SetItemBold(parent, FALSE);
    }
    if (redrawOff)
        m_tree.SetTreeRedraw(TRUE);
    return 0;
}

int ClInqTreeRules::Level(HTREEITEM item) const
{
    int level = 0;
    // Counts the item and its ancestors, so the climb ends after four steps at most, however deep
    // the item lies.
    for (HTREEITEM at = item; at != nullptr; at = m_tree.GetParentItem(at)) {
        if (++level > 3)
            return 3;
    }
    return level;
}

HTREEITEM ClInqTreeRules::FindItem(const TInquiryItem* item) const
{
    for (HTREEITEM root = m_tree.GetRootItem(); root != nullptr; root = m_tree.GetNextSiblingItem(root)) {
        // Looks at level 2 only, so the base pointer of a root and the 0 of a sub-condition are
        // never compared with item.
        for (HTREEITEM at = m_tree.GetChildItem(root); at != nullptr; at = m_tree.GetNextSiblingItem(at)) {
            if (ItemOf(m_tree, at) == item)
                return at;
        }
    }
    return nullptr;
}

// Appends last, which keeps sibling positions equal to dump positions; OnSelChanged and
// OnDeleteKey pass those positions on.
HTREEITEM ClInqTreeRules::InsertCondition(HTREEITEM parent, LPCSTR name)
{
    const HTREEITEM condition = m_tree.InsertItem(kInsertMask, TextOr(name), kImageCondition, kImageCondition, 0, 0,
                                                  0, parent, TVI_LAST);
    m_tree.SetItemColor(condition, kInqConditionColour);
    m_tree.SetItemBold(parent, TRUE);
    m_tree.Expand(parent, TVE_EXPAND);
    return condition;
}

int ClInqTreeRules::SiblingIndex(HTREEITEM item) const
{
    const HTREEITEM parent = m_tree.GetParentItem(item);
    int index = 0;
    for (HTREEITEM at = m_tree.GetChildItem(parent); at != nullptr; at = m_tree.GetNextSiblingItem(at), ++index) {
        if (at == item)
            return index;
    }
    return -1;
}
