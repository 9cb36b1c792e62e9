/*
 * Turns a storage master's groups, storages and bases into a tree of items and lets neighbouring
 * groups or bases change places in it. Fill has to run first: it keeps the master pointer and
 * builds the items that the other calls take. Move changes the item order and the master together
 * and raises m_bChanged, which Title shows, AskToSave tests and a successful Save clears. Callers
 * hold plain pointers to items; these survive a Move but not another Fill, which frees the whole
 * tree.
 */
#include "shell/app/selectdbmodel.h"

#include <algorithm>

#include "classlib/services/msgboxhook.h"
#include "common/model/nfdatabase.h"
#include "platform/com/guid.h"

namespace {

constexpr UINT kQuestionFlags = MB_YESNO | MB_ICONQUESTION;  // 36

// False whenever either item is null or has no record, so the root, storage items and a missing
// neighbour can never take part in a move.
bool SameKind(const SSelectDbItem* a, const SSelectDbItem* b)
{
    return a && b && a->m_pRecord && b->m_pRecord && a->m_pRecord->m_nKind == b->m_pRecord->m_nKind;
}

// Null for the root and past either end of the list, which lets callers pass the result to
// SameKind without a range check.
SSelectDbItem* Sibling(const SSelectDbItem* item, int step)
{
    if (!item || !item->m_pParent)
        return nullptr;
    const auto& siblings = item->m_pParent->m_children;
    const int at = item->IndexInParent() + step;
    return at >= 0 && at < static_cast<int>(siblings.size()) ? siblings[static_cast<size_t>(at)].get() : nullptr;
}

// The siblings [begin, end) that show bases of item's storage around item.
// Bases of one storage stay together: the master orders storages, not the
// bases of different storages among each other.
void RunOf(const SSelectDbItem* item, int* begin, int* end)
{
    const auto& siblings = item->m_pParent->m_children;
    // A base matches itself, so the forward scan below starts on it and leaves end at least one
    // past it. With siblings A1 A2 B1 B2 of storages A and B, the run of B1 starts at 2, stops
    // growing down at A2 and ends as [2, 4).
    const auto same = [item](const std::unique_ptr<SSelectDbItem>& other) {
        return SameKind(item, other.get()) && item->m_pRecord->m_nKind == SSelectDbRecord::kBase &&
               other->m_pStorage == item->m_pStorage;
    };
    *begin = *end = item->IndexInParent();
    if (item->m_pRecord->m_nKind != SSelectDbRecord::kBase) {
        ++*end;
        return;
    }
    while (*begin > 0 && same(siblings[static_cast<size_t>(*begin - 1)]))
        --*begin;
    while (*end < static_cast<int>(siblings.size()) && same(siblings[static_cast<size_t>(*end)]))
        ++*end;
}

}  // namespace

ClNfDataBase* SSelectDbItem::Base() const
{
    return m_pRecord && m_pRecord->m_nKind == SSelectDbRecord::kBase ? static_cast<ClNfDataBase*>(m_pRecord->m_pEntry)
                                                                      : nullptr;
}

ClNfDbGroup* SSelectDbItem::Group() const
{
    return m_pRecord && m_pRecord->m_nKind == SSelectDbRecord::kGroup ? static_cast<ClNfDbGroup*>(m_pRecord->m_pEntry)
                                                                       : nullptr;
}

int SSelectDbItem::IndexInParent() const
{
    if (!m_pParent)
        return -1;
    const auto& siblings = m_pParent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    }
    return -1;
}

void ClOrvSelectDbModel::Fill(ClNfStorageMaster* master, const GUID* wanted)
{
    m_pMaster = master;
    m_pRoot = std::make_unique<SSelectDbItem>();
    m_pRoot->m_strText = kRootText;
    m_pPreselected = nullptr;
    m_pOnlyBase = nullptr;
    m_nBases = 0;
    m_bChanged = false;
    m_bWanted = wanted && !IsEqualGUID(*wanted, GUID{});
    m_guidWanted = m_bWanted ? *wanted : GUID{};
    if (!master)
        return;
    const int storages = master->GetStorageNum();
    // Sized before the groups are added, because AddGroup marks the storages it lists here by
    // their position.
    m_taken.assign(static_cast<size_t>(storages), false);

    TFArray<ClNfDbGroup>& groups = master->m_rootGroup.m_arrSubGroups;
    for (int i = 0; i < groups.GetCount(); ++i)
        AddGroup(m_pRoot.get(), groups.GetAt(i), i);

    for (int s = 0; s < storages; ++s) {
        ClNfStorageInfo* storage = master->m_arrStorages.GetAt(s);
        if (m_taken[static_cast<size_t>(s)] || !storage)
            continue;
        // Root groups take their positions 0 to count - 1 as order, so adding the count sorts the
        // storages after them: with 2 groups, storage 0 gets 2 and storage 1 gets 3. All bases of
        // the storage share this value.
        const int order = s + groups.GetCount();
        int shown = 0;
        for (int b = 0; b < storage->m_arrDataBases.GetCount(); ++b) {
            const ClNfDataBase* base = storage->m_arrDataBases.GetAt(b);
            shown += base && base->m_dwIsSystem == 0;
        }
        SSelectDbItem* parent = m_pRoot.get();
        if (shown > 1) {
            auto item = std::make_unique<SSelectDbItem>();
            item->m_strText = storage->GetName();
            item->m_pStorage = storage;
            item->m_pParent = m_pRoot.get();
            parent = item.get();
            m_pRoot->m_children.push_back(std::move(item));
        }
        for (int b = 0; b < storage->m_arrDataBases.GetCount(); ++b)
            AddBase(parent, storage, b, order);
    }
    if (!m_pPreselected)
        m_pPreselected = m_pRoot.get();
}

void ClOrvSelectDbModel::AddGroup(SSelectDbItem* parent, ClNfDbGroup* group, int index)
{
    if (!group)
        return;
    auto owned = std::make_unique<SSelectDbItem>();
    SSelectDbItem* item = owned.get();
    item->m_strText = group->m_strName;
    item->m_bBold = true;
    item->m_pRecord.reset(new SSelectDbRecord{SSelectDbRecord::kGroup, index, group});
    item->m_pParent = parent;
    parent->m_children.push_back(std::move(owned));

    const int subGroups = group->m_arrSubGroups.GetCount();
    for (int i = 0; i < subGroups; ++i)
        AddGroup(item, group->m_arrSubGroups.GetAt(i), i);
    for (int s = 0; s < m_pMaster->GetStorageNum(); ++s) {
        ClNfStorageInfo* storage = m_pMaster->m_arrStorages.GetAt(s);
        if (!storage || storage->m_strGroup.CompareNoCase(group->m_strGroup) != 0)
            continue;
        m_taken[static_cast<size_t>(s)] = true;
        // Sub-groups hold the orders 0 to subGroups - 1, so bases follow them. The sum is not
        // unique: with 2 sub-groups, base 1 of storage 0 and base 0 of storage 1 both get 3.
        for (int b = 0; b < storage->m_arrDataBases.GetCount(); ++b)
            AddBase(item, storage, b, b + subGroups + s);
    }
    // A group with nothing to show is taken out again. It is still the parent's last child,
    // because the recursion only added below item; item is dangling afterwards, so this must stay
    // the last step.
    if (item->m_children.empty())
        parent->m_children.pop_back();
}

// Adds the base at position of storage unless it is hidden. order is the
// storage's part of the order value; in a group the base's position is
// part of it too.
SSelectDbItem* ClOrvSelectDbModel::AddBase(SSelectDbItem* parent, ClNfStorageInfo* storage, int position, int order)
{
    ClNfDataBase* base = storage->m_arrDataBases.GetAt(position);
    if (!base || base->m_dwIsSystem != 0)
        return nullptr;
    auto item = std::make_unique<SSelectDbItem>();
    item->m_strText = base->GetName();
    item->m_pRecord.reset(new SSelectDbRecord{SSelectDbRecord::kBase, order, base});
    item->m_pStorage = storage;
    item->m_pParent = parent;
    ++m_nBases;
    // Holds the last base added, which is the only one just when m_nBases is 1; OnlyBase tests
    // that.
    m_pOnlyBase = base;
    // If several listed bases carry the wanted id, the last one added wins.
    if (m_bWanted && IsEqualGUID(base->m_guidDb, m_guidWanted))
        m_pPreselected = item.get();
    parent->m_children.push_back(std::move(item));
    return parent->m_children.back().get();
}

bool ClOrvSelectDbModel::CanMoveUp(const SSelectDbItem* item)
{
    return SameKind(item, Sibling(item, -1));
}

bool ClOrvSelectDbModel::CanMoveDown(const SSelectDbItem* item)
{
    return SameKind(item, Sibling(item, +1));
}

bool ClOrvSelectDbModel::CanChoose(const SSelectDbItem* item)
{
    return item && item->Base() != nullptr;
}

bool ClOrvSelectDbModel::Move(SSelectDbItem* item, bool down)
{
    SSelectDbItem* neighbour = Sibling(item, down ? +1 : -1);
    if (!SameKind(item, neighbour))
        return false;
    // first and later as they stand before the move.
    SSelectDbItem* first = down ? item : neighbour;
    SSelectDbItem* later = down ? neighbour : item;
    int firstBegin = 0;
    int firstEnd = 0;
    int laterBegin = 0;
    int laterEnd = 0;
    // Two bases of one storage swap alone. Otherwise whole runs change places: moving B1 up in A1
    // A2 B1 B2 gives the runs [0, 2) and [2, 4) and the result B1 B2 A1 A2. The runs touch, since
    // first and later are neighbours, so firstEnd equals laterBegin.
    if (first->m_pStorage != later->m_pStorage || first->Group()) {
        RunOf(first, &firstBegin, &firstEnd);
        RunOf(later, &laterBegin, &laterEnd);
    } else {
        firstBegin = first->IndexInParent();
        firstEnd = laterBegin = firstBegin + 1;
        laterEnd = laterBegin + 1;
    }

    // The order values stay with the positions while the two runs change
    // places, which is the swap of the two values: the children stay sorted
    // by order, so sorting them again moves nothing else, even where order
    // values are equal.
    auto& siblings = first->m_pParent->m_children;
    std::vector<int> orders;
    for (int i = firstBegin; i < laterEnd; ++i)
        orders.push_back(siblings[static_cast<size_t>(i)]->m_pRecord->m_nOrder);
    // Only the owning pointers move, so item addresses and parent links stay valid. With orders 0
    // 1 1 2 before, B1 B2 A1 A2 carry 0 1 1 2 after the loop below.
    std::rotate(siblings.begin() + firstBegin, siblings.begin() + laterBegin, siblings.begin() + laterEnd);
    for (int i = firstBegin; i < laterEnd; ++i)
        siblings[static_cast<size_t>(i)]->m_pRecord->m_nOrder = orders[static_cast<size_t>(i - firstBegin)];

    // The master takes the same step: the one now later goes to the place of
    // the one now first.
    if (first->Group())
        m_pMaster->MoveGroupAfter(first->Group(), later->Group());
    else
        m_pMaster->MoveDbAfter(first->Base(), later->Base());
    m_bChanged = true;
    return true;
}

CString ClOrvSelectDbModel::Title() const
{
    CString title = kTitle;
    if (m_bChanged)
        title += kDirtyMark;
    return title;
}

int ClOrvSelectDbModel::Save()
{
    if (!m_bChanged)
        return 1;
    // A failed write keeps the moves marked unsaved, so that the user is
    // still asked and can try again.
    if (!m_pMaster->SaveDbList())
        return 0;
    m_bChanged = false;
    return 1;
}

void ClOrvSelectDbModel::AskToSave(HWND owner)
{
    // Answering No keeps m_bChanged set, so a later call asks again.
    if (m_bChanged && SfcMessageBox(owner, kSaveQuestion, nullptr, kQuestionFlags) == IDYES)
        Save();
}
