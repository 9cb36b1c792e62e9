// The values of one attribute as the attribute value list edits them.
//
// ClOrvAttribListDataItem is one value: its text, an id (two values are
// the same value when their ids are equal), the state of its check box and
// whether the user edited its text. ClArrPtrAttribListDataItems owns its
// items: it adds duplicates of what it is given and deletes what it holds.
// A slot may be null only between emptying places and Defrag.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

class ClOrvAttribListDataItem {
public:
    ClOrvAttribListDataItem() = default;
    ClOrvAttribListDataItem(const ClOrvAttribListDataItem& other);
    ClOrvAttribListDataItem& operator=(const ClOrvAttribListDataItem& other);
    virtual ~ClOrvAttribListDataItem() = default;

    // A non-empty text is valid. An empty one is refused, and with report
    // non-zero the user is told so (no owner).
    virtual BOOL IsValid(int report);
    // Removes leading and trailing white space from the text.
    virtual void Normalization();
    // False for null, else the ids are equal.
    virtual BOOL IsEqual(const ClOrvAttribListDataItem* other);
    virtual BOOL IsCanDelete();
    virtual ClOrvAttribListDataItem& Copy(ClOrvAttribListDataItem& other);
    // A new item with the same four fields (the caller owns it).
    virtual ClOrvAttribListDataItem* Duplicate();

    CString m_strText;
    DWORD m_dwId = 0;
    DWORD m_dwChecked = 0;
    DWORD m_dwChanged = 0;
};

class ClArrPtrAttribListDataItems {
public:
    // growBy: the growth step; 0 grows by an eighth of the count (4..1024).
    explicit ClArrPtrAttribListDataItems(int growBy = 0) : m_nGrowBy(growBy) {}
    ClArrPtrAttribListDataItems(const ClArrPtrAttribListDataItems&) = delete;
    ClArrPtrAttribListDataItems& operator=(const ClArrPtrAttribListDataItems&) = delete;
    ~ClArrPtrAttribListDataItems() { DeleteAll(); }

    // The index of an equal item when one is held (nothing added), else
    // the index of an appended duplicate; -1 for null or a failed copy.
    int AddItem(ClOrvAttribListDataItem* item);
    // The first equal item's index; -1 for none or null.
    int FindItem(const ClOrvAttribListDataItem* item) const;
    // Deletes an existing item that may be deleted and closes the gap;
    // its index, or -1.
    int DeleteItem(int index);
    int DeleteItem(const ClOrvAttribListDataItem* item);
    // Copies item into the element at index; -1 for null, an empty element
    // or an index outside the array.
    int SetItem(ClOrvAttribListDataItem* item, int index);
    // Copies newItem into the element equal to oldItem.
    int SetItem(const ClOrvAttribListDataItem* oldItem, ClOrvAttribListDataItem* newItem);
    // Replaces the contents with duplicates of other's items (equal ids
    // once).
    void Copy(const ClArrPtrAttribListDataItems& other);
    // Removes null places, keeping the order of the rest.
    void Defrag();
    void DeleteAll();

    int GetSize() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    ClOrvAttribListDataItem* GetAt(int index) const;
    // Deletes the item at index and leaves its place null (for deleting
    // several while positions stay put; Defrag compacts afterwards).
    void EmptyAt(int index);

    // The capacity after growing a full array of count items by one.
    static int GrownCapacity(int count, int capacity, int growBy);

private:
    ClOrvAttribListDataItem** m_ppData = nullptr;
    int m_nCount = 0;
    int m_nCapacity = 0;
    int m_nGrowBy = 0;
};
