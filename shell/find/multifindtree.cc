/*
 * Builds the tree of groups and bases and keeps its tick states. Fill walks the master's groups
 * first, each marking in m_taken the storages it lists, and then hangs the unmarked storages under
 * the root. TextAttrib decides whether a base gets an item, and the attribute it finds is what
 * later makes the item count in TickedLeaves.
 */
#include "shell/find/multifindtree.h"

#include "classlib/services/strlists.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstoragegroup.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/storagemaster.h"

namespace {

SMultiFindItem* AddItem(SMultiFindItem* parent, const CString& text)
{
    auto item = std::make_unique<SMultiFindItem>();
    item->m_strText = text;
    item->m_pParent = parent;
    parent->m_children.push_back(std::move(item));
    // The pointer stays valid when the parent's list grows, because the list holds owning pointers
    // and the item itself does not move.
    return parent->m_children.back().get();
}

void SetAll(SMultiFindItem* item, int state)
{
    item->m_nState = state;
    for (auto& child : item->m_children)
        SetAll(child.get(), state);
}

void CollectTicked(SMultiFindItem* item, std::vector<SMultiFindItem*>* out)
{
    if (item->m_children.empty()) {
        // The attribute test keeps out a root with nothing below it, which has no children either
        // but can be ticked.
        if (item->m_nState == kOrvTicked && item->m_pAttrib != nullptr)
            out->push_back(item);
        return;
    }
    for (auto& child : item->m_children)
        CollectTicked(child.get(), out);
}

}  // namespace

void ClOrvMultiFindTree::Fill(ClNfStorageMaster* master)
{
    m_pMaster = master;
    m_pRoot = std::make_unique<SMultiFindItem>();
    m_pRoot->m_strText = kRootText;
    if (master == nullptr)
        return;
    // Sized before the groups are walked, since AddGroup marks storages by their position; every
    // Fill starts again with none taken.
    m_taken.assign(static_cast<size_t>(master->GetStorageNum()), false);
    TFArray<ClNfDbGroup>& groups = master->m_rootGroup.m_arrSubGroups;
    for (int i = 0; i < groups.GetCount(); ++i)
        AddGroup(m_pRoot.get(), groups.GetAt(i));
    for (int s = 0; s < master->GetStorageNum(); ++s) {
        if (!m_taken[static_cast<size_t>(s)])
            AddBases(m_pRoot.get(), s);
    }
}

void ClOrvMultiFindTree::AddGroup(SMultiFindItem* parent, ClNfDbGroup* group)
{
    if (group == nullptr)
        return;
    SMultiFindItem* item = AddItem(parent, group->m_strName);
    item->m_bBold = true;
    for (int i = 0; i < group->m_arrSubGroups.GetCount(); ++i)
        AddGroup(item, group->m_arrSubGroups.GetAt(i));
    for (int s = 0; s < m_pMaster->GetStorageNum(); ++s) {
        ClNfStorageInfo* storage = m_pMaster->m_arrStorages.GetAt(s);
        if (storage == nullptr || storage->m_strGroup.CompareNoCase(group->m_strGroup) != 0)
            continue;
        m_taken[static_cast<size_t>(s)] = true;
        AddBases(item, s);
    }
    // The new item is still the parent's last child, as the recursion adds below the item and not
    // beside it, so pop_back removes exactly this group. The item pointer is dead afterwards.
    if (item->m_children.empty())
        parent->m_children.pop_back();
}

void ClOrvMultiFindTree::AddBases(SMultiFindItem* parent, int storage)
{
    ClNfStorageInfo* info = m_pMaster->m_arrStorages.GetAt(storage);
    if (info == nullptr)
        return;
    for (int b = 0; b < info->m_arrDataBases.GetCount(); ++b) {
        ClNfDataBase* base = info->m_arrDataBases.GetAt(b);
        if (ClNfAttrib* attrib = TextAttrib(base))
            AddItem(parent, base->GetName())->m_pAttrib = attrib;
    }
}

ClNfAttrib* ClOrvMultiFindTree::TextAttrib(ClNfDataBase* base)
{
    // CreateSearchAttribs has to succeed before the attribute list is read below.
    if (base == nullptr || base->m_dwIsSystem != 0 || !base->CreateSearchAttribs())
        return nullptr;
    for (int i = 0; i < base->m_arrAttribs.GetCount(); ++i) {
        ClNfAttrib* attrib = base->m_arrAttribs.GetAt(i);
        LPCSTR value = nullptr;
        if (attrib != nullptr && SUCCEEDED(attrib->GetKeyValue("TypeId", &value, "")) && value != nullptr &&
            SfcReadNumber(value) == static_cast<DWORD>(kTextTypeId))
            return attrib;
    }
    return nullptr;
}

void ClOrvMultiFindTree::Toggle(SMultiFindItem* item)
{
    if (item == nullptr)
        return;
    // A partly ticked item goes to unticked, so ticking everything below it takes a second toggle.
    SetAll(item, item->m_nState == kOrvUnticked ? kOrvTicked : kOrvUnticked);
    SMultiFindItem* parent = item->m_pParent;
    if (parent == nullptr)
        return;
    size_t ticked = 0;
    for (auto& child : parent->m_children)
        ticked += child->m_nState == kOrvTicked;
    // Of three children, three ticked give ticked, one or two give partly ticked, and none gives
    // unticked. Items above the parent keep their state.
    parent->m_nState = ticked == parent->m_children.size() ? kOrvTicked : ticked > 0 ? kOrvPartlyTicked : kOrvUnticked;
}

std::vector<SMultiFindItem*> ClOrvMultiFindTree::TickedLeaves() const
{
    std::vector<SMultiFindItem*> leaves;
    if (m_pRoot)
        CollectTicked(m_pRoot.get(), &leaves);
    // Empty before the first Fill, when there is no root yet.
    return leaves;
}
