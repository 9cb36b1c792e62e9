// ClOrvSelectDbModel: what the select-base dialog shows and does, without a
// window. The tree holds the storage master's groups (bold, sub-groups
// first), the bases of the storages each group names, then the storages no
// group took: a storage of several bases as an item of its own, a single
// base directly under the root. Group and base items carry a record
// {kind, order, entry}; the root and storage items carry none.
//
// Moves change the master in memory at once (MoveGroupAfter, MoveDbAfter);
// only Save writes the base-list files. The dialog keeps its tree control in
// step with this tree. The master is borrowed and must outlive the model.
#pragma once

#include <memory>
#include <vector>

#include "common/model/storagemaster.h"

// The record of a group or base item.
struct SSelectDbRecord {
    enum { kBase = 0, kGroup = 1 };
    int m_nKind;
    int m_nOrder;      // sort key among siblings
    void* m_pEntry;    // ClNfDbGroup* or ClNfDataBase*
};

struct SSelectDbItem {
    CString m_strText;
    bool m_bBold = false;
    std::unique_ptr<SSelectDbRecord> m_pRecord;  // null: root or storage item
    ClNfStorageInfo* m_pStorage = nullptr;       // base and storage items: the storage shown
    SSelectDbItem* m_pParent = nullptr;
    std::vector<std::unique_ptr<SSelectDbItem>> m_children;

    ClNfDataBase* Base() const;
    ClNfDbGroup* Group() const;
    int IndexInParent() const;
};

class ClOrvSelectDbModel {
public:
    static constexpr char kTitle[] = "Выберите базу данных";
    static constexpr char kRootText[] = "Базы данных";
    static constexpr char kSaveQuestion[] = "Сохранить измененный порядок баз ?";
    static constexpr char kDirtyMark[] = " *";

    // Builds the tree of master; wanted (null or all zero: none) names the
    // base to preselect.
    void Fill(ClNfStorageMaster* master, const GUID* wanted);

    SSelectDbItem& Root() { return *m_pRoot; }
    // The item to select first: the wanted base's, else the root.
    SSelectDbItem* Preselected() const { return m_pPreselected; }
    int BaseCount() const { return m_nBases; }
    // The one base listed, or null when there are none or several.
    ClNfDataBase* OnlyBase() const { return m_nBases == 1 ? m_pOnlyBase : nullptr; }

    // The button states for a selected item (null: nothing selected).
    static bool CanMoveUp(const SSelectDbItem* item);
    static bool CanMoveDown(const SSelectDbItem* item);
    static bool CanChoose(const SSelectDbItem* item);

    // Moves item past its previous (up) or next sibling; false when the rule
    // forbids it and nothing changed. The master follows at once.
    bool Move(SSelectDbItem* item, bool down);
    bool IsChanged() const { return m_bChanged; }
    // The dialog's title: " *" while there are unsaved moves.
    CString Title() const;
    // Writes the base-list files when there are unsaved moves; 1 on success
    // or when there was nothing to write.
    int Save();
    // Closing: with unsaved moves asks whether to save them (Yes saves).
    // The moves stay in the master's memory either way.
    void AskToSave(HWND owner);

private:
    void AddGroup(SSelectDbItem* parent, ClNfDbGroup* group, int index);
    SSelectDbItem* AddBase(SSelectDbItem* parent, ClNfStorageInfo* storage, int position, int order);
    void MoveMaster(SSelectDbItem* first, SSelectDbItem* later);

    ClNfStorageMaster* m_pMaster = nullptr;
    std::unique_ptr<SSelectDbItem> m_pRoot;
    std::vector<bool> m_taken;  // by storage position
    GUID m_guidWanted{};
    bool m_bWanted = false;
    SSelectDbItem* m_pPreselected = nullptr;
    ClNfDataBase* m_pOnlyBase = nullptr;
    int m_nBases = 0;
    bool m_bChanged = false;
};
