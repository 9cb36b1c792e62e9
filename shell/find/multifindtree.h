// ClOrvMultiFindTree: the tree of groups and bases that the multi-base
// search offers, with a tick state on every item, without a window.
//
// Fill: the root "Все БД"; the master's groups under it (bold, sub-groups
// first, then the bases of every storage whose group id equals the group's,
// compared without case); then the bases of the storages no group took,
// directly under the root. A base is listed when it is not hidden and one
// of its search attributes has "TypeId" 5000 (the full-text attribute, read
// in integer notation); its item carries that attribute. A group with
// nothing below it is left out. Every item starts unticked.
//
// Toggle: unticked becomes ticked, ticked or partly ticked becomes
// unticked; the descendants take the new state; only the direct parent is
// computed again from its children (all ticked: ticked; some ticked:
// partly; else unticked; a partly ticked child does not count).
//
// The master is borrowed and must outlive the tree (the items point at its
// bases' attributes). GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/framework/cstring.h"

class ClNfAttrib;
class ClNfDataBase;
class ClNfDbGroup;
class ClNfStorageMaster;

enum EOrvTick { kOrvUnticked = 0, kOrvTicked = 1, kOrvPartlyTicked = 2 };

struct SMultiFindItem {
    CString m_strText;
    bool m_bBold = false;
    int m_nState = kOrvUnticked;
    ClNfAttrib* m_pAttrib = nullptr;  // a base's item: its full-text attribute
    SMultiFindItem* m_pParent = nullptr;
    std::vector<std::unique_ptr<SMultiFindItem>> m_children;
};

class ClOrvMultiFindTree {
public:
    static constexpr char kRootText[] = "Все БД";
    static constexpr long kTextTypeId = 5000;

    void Fill(ClNfStorageMaster* master);
    SMultiFindItem* Root() const { return m_pRoot.get(); }

    static void Toggle(SMultiFindItem* item);
    // The ticked leaves with an attribute, depth first.
    std::vector<SMultiFindItem*> TickedLeaves() const;
    // The base's search attribute of type 5000 (its search attributes made
    // first), or null; null for a hidden base.
    static ClNfAttrib* TextAttrib(ClNfDataBase* base);

private:
    void AddGroup(SMultiFindItem* parent, ClNfDbGroup* group);
    void AddBases(SMultiFindItem* parent, int storage);

    ClNfStorageMaster* m_pMaster = nullptr;
    std::unique_ptr<SMultiFindItem> m_pRoot;
    std::vector<bool> m_taken;  // by storage position
};
