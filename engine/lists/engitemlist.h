// ClEngItemList: the list behind a folder-contents view: the sub-folders
// of a folder, then its documents (or any given documents), each item
// with the record handles it came from and a selection mark, in an order
// the view can change: by folder name, date or order, by an attribute's
// sort file, by the order attribute with folders and documents mixed, by
// bookmark names, by attribute values or by values a caller supplies.
//
// Items keep their creation position (item number); the order array maps
// display positions to items. Each index record carries the keys of the
// last sort: an order key, a group key, a position key (the display
// position after the previous sort, the tie-breaker of every order) and,
// during a sort, a number or a text. Keys compare as signed 32-bit values,
// so an absent document's rank (all ones) sorts first; texts compare with
// Windows-1251 letters folded, no text before any text.
//
// A list is filled once by Create and reordered any number of times. It
// holds no references on the stores, which must outlive it. GUI thread
// only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/model/coord.h"
#include "common/model/docid.h"
#include "platform/win/hresult.h"

class ACCESS_DOC_ATTRIBUTES;
class ACCESS_FOLDER;
class ClAttribBase;
class DB_DOC_MARK;

enum EngItemValueType : int32_t { ENG_VALUE_NONE = 0, ENG_VALUE_NUMBER = 1, ENG_VALUE_TEXT = 2 };

// Flags of an item.
enum : uint32_t { ENG_ITEM_FOLDER = 1, ENG_ITEM_SELECTED = 2 };

struct SEngItem {
    uint32_t m_flags;
    ClDocId m_id;          // (0, 0) for a folder
    int32_t m_firstHandle; // into the handle array
    int32_t m_handles;     // 1 for a folder, 0 or more for a document
};

// A document's sort value from its display position and the caller's value.
using ENG_ITEM_TEXT_CALLBACK = const char* (*)(int position, long user);
using ENG_ITEM_NUMBER_CALLBACK = uint32_t (*)(int position, long user);

class ClEngItemList {
public:
    ClEngItemList() = default;
    ClEngItemList(const ClEngItemList&) = delete;
    ClEngItemList& operator=(const ClEngItemList&) = delete;

    // Folders (handles) first, then the documents of ids; with handles
    // (parallel to ids) only documents the attributes store knows are
    // kept. fold makes one item of every run of ids of one document.
    // E_FAIL when the list is filled already or the counts differ.
    HRESULT Create(ACCESS_DOC_ATTRIBUTES* attrib, const ClDocIdArr* ids, const DBA_ARRAY* handles,
                   ACCESS_FOLDER* folders, const DBA_ARRAY* subFolders, int fold);
    // The sub-folders and documents of folder; E_FAIL after 4400 when they
    // cannot be listed.
    HRESULT Create(ACCESS_DOC_ATTRIBUTES* attrib, ACCESS_FOLDER* folders, uint32_t folder, int fold);

    int GetSize() const { return static_cast<int>(m_order.size()); }
    int GetFoldersNum() const { return m_folders; }
    int GetDocsNum() const { return m_documents; }
    int GetSelectedFoldersNum() const { return m_selectedFolders; }
    int GetSelectedDocsNum() const { return m_selectedDocuments; }
    int IsFolder(int position) const { return (Item(position).m_flags & ENG_ITEM_FOLDER) != 0; }
    int IsSelected(int position) const { return (Item(position).m_flags & ENG_ITEM_SELECTED) != 0; }
    // A negative position selects or deselects every item.
    void Select(int position, int on);
    // 1-based position of the first selected item; 0 when none is.
    int GetFirstSelectedItemPosition() const;
    // The 0-based position *position (1-based) stands for; *position moves
    // to the next selected item's 1-based position, or 0.
    int GetNextSelectedItem(int* position) const;
    const ClDocId* GetDocId(int position) const { return &Item(position).m_id; }
    // The first handle; 0 when the item has none.
    uint32_t GetHandle(int position) const;
    // The item's handles (none when it has none) and their count.
    int GetHandles(int position, const uint32_t** handles) const;
    // The item number at a display position, and back (-1: absent).
    int GetItemPos(int position) const { return m_order[static_cast<size_t>(position)].m_item; }
    int FindItem(int item) const;

    // Orders by the attribute typeId (or, mixed, folders and documents by
    // their order together): S_OK, S_FALSE when the folders fell back to
    // another order, E_FAIL.
    HRESULT SetIndex(int typeId, int mixed);
    // Orders the documents by the callback's values; the folders by their
    // order or name.
    HRESULT SetIndex(ENG_ITEM_TEXT_CALLBACK callback, long user);
    HRESULT SetIndex(ENG_ITEM_NUMBER_CALLBACK callback, long user);

private:
    struct IndexRecord {
        int32_t m_item;
        int32_t m_order;
        int32_t m_position;
        int32_t m_group;
        uint32_t m_number;
        bool m_hasText;
        std::string m_text;
    };
    enum class Compare { kOrder, kDatabase, kNumber, kText };

    const SEngItem& Item(int position) const { return m_items[static_cast<size_t>(GetItemPos(position))]; }
    SEngItem& Item(int position) { return m_items[static_cast<size_t>(GetItemPos(position))]; }
    // Sorts display positions [first, last) by one comparison.
    void Sort(int first, int last, Compare compare);
    // The folders back in front of the documents.
    void FoldersFirst();
    // Sorts the folders by type; false when they fell back to another order.
    bool SortFolders(int type);
    void SortFoldersByOrderOrName();
    // Sorts the documents; a bookmark-name order makes *result S_OK.
    HRESULT SortDocuments(int typeId, HRESULT* result);
    HRESULT SortMixed(int typeId);
    // The first value of the order attribute; 0x0FFFFFFF for none.
    int32_t OrderValue(ClDocId id, ClAttribBase* order);
    HRESULT SortByValues(ClAttribBase* attrib);
    // Bookmark names, or the document's title where a bookmark has none.
    void SortByBookmarkNames(DB_DOC_MARK* marks);
    template <typename Callback, typename Store>
    HRESULT SortByCallback(Callback callback, long user, Store store, bool text);
    void SetTextValue(IndexRecord& record, const char* text);
    // Drops the values and makes every position key its display position.
    void Renumber();

    int m_folders = 0;
    int m_documents = 0;
    int m_selectedFolders = 0;
    int m_selectedDocuments = 0;
    std::vector<IndexRecord> m_order;
    std::vector<SEngItem> m_items;
    std::vector<uint32_t> m_handles;
    ACCESS_FOLDER* m_folderStore = nullptr;
    ACCESS_DOC_ATTRIBUTES* m_attrib = nullptr;
    EngItemValueType m_valueType = ENG_VALUE_NONE;
};
