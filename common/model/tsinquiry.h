// TSInquiry: the conditions of one search over one storage, one item per
// visible search attribute of the storage's bases, saved as folders of the
// storage's saved-search tree with the documents found, and restored from
// such folders or from an outside XML query.
//
// Root dump ownership: while it builds a whole-inquiry dump the root dump
// borrows the filled items' dump masters (and never deletes them); while it
// restores one it owns the sub-nodes it reads. Before it changes mode it
// drops what it holds, deleting only what it owns.
//
// The outside XML query is outside input: its loader (the XML helpers)
// refuses network access, DTDs and entities, and the nesting of "ITEM"
// elements is capped at kMaxItemDepth (a deeper condition is refused). A
// "DICT" or "TEXT" element that cannot be turned into a condition is left
// out and the others are applied.
//
// Fields after Q4BaseObj, in order (other deliverables read them): the
// find object, the saved-search view and the name attribute hold one
// reference each.
#pragma once

#include "common/model/inquirydump.h"
#include "common/model/q4baseobj.h"
#include "common/model/tfarray.h"
#include "common/model/tsinquiryitem.h"

// The name of an inquiry that was given none.
inline constexpr char kInquiryDefaultName[] = "Запрос";

class ClDocIdArr;
class ClNfAttrib;
class ClNfDataBase;
class ClNfStorageInfo;
struct IXMLDOMNode;
struct TavAttr;
struct TavFind;
struct TavFolderView;
struct TavSchSource;
struct TavStorage;

class TSInquiry : public Q4BaseObj {
public:
    static constexpr int kMaxItemDepth = 32;

    // name: the inquiry's name; null gives "Запрос".
    explicit TSInquiry(ClNfStorageInfo* storage, LPCSTR name = nullptr);
    ~TSInquiry() override;

    // Deletes the items and makes one per visible search attribute of each
    // base of storage, in order.
    void Init(ClNfStorageInfo* storage);
    // Flags 0, items deleted; the storage entry and the three interfaces
    // forgotten without being released.
    void Clr();
    // Releases the find object, the saved-search view and the name
    // attribute, then Clr.
    void Reset();
    void ClrItems();
    // Some item is filled and is not a filter.
    bool IsFilled();
    // Binds the find object, the saved-search view and the name attribute
    // from the "FindAttributes" section of the storage's first base, then
    // the name attribute to the view's current object. 1, or 0 when
    // something is missing.
    int InitIFind();

    // The whole inquiry's dump (the bytes stay the root dump's). 1.
    int GetDump(BYTE** bytes, int* length);
    // Reads bytes (a full dump) into the root dump and applies it. 0 for null.
    int InitByDump(const BYTE* bytes, int length);
    // Applies the root dump's sub-nodes to the items (see the source). 1.
    int InitByDump();
    // By exact name when one is given, else by "IdAttrib" above 0, else by
    // "Type" above 0; null when none matches.
    TInquiryItem* GetAttrInquiryItem(LPCSTR name, LONG id, LONG type) const;

    // The saved search of a folder; folder 0 resets every item to its
    // default and answers E_FAIL. S_OK or E_FAIL.
    HRESULT RestoreQueryFromFolder(ULONG folder);
    // Saves the inquiry with the documents as a new saved-search folder:
    // its id, 0 on failure (folders made so far stay).
    ULONG AddNewInq(ClDocIdArr* documents);
    // The inquiry of an outside XML query element. S_OK or E_FAIL.
    HRESULT RestoreQueryFromXml(IXMLDOMNode* node);

    int IsModified() const { return m_bModified; }
    // Returns the old flag.
    int SetModified(int modified);
    // An item changed; nothing to do here. 1.
    int OnChanged() { return 1; }

    int GetItemCount() const { return m_items.GetCount(); }
    TInquiryItem* GetItem(int index) const { return m_items.GetAt(index); }
    ClInqDump* GetRootDump() const { return m_pRootDump; }

    int m_bFilled = 0;
    int m_bModified = 0;
    ClInqDump* m_pRootDump;
    TFArray<TInquiryItem> m_items{true};
    ClNfStorageInfo* m_pStorage = nullptr;
    TavFind* m_pFind = nullptr;
    TavFolderView* m_pView = nullptr;
    TavAttr* m_pNameAttr = nullptr;

protected:
    // The seams to the storage objects, replaced by tests: the search
    // source of an attribute (through its configuration) and the storage
    // interface of the storage entry; both with a reference.
    virtual HRESULT GetAttrSchSource(ClNfAttrib* attribute, TavSchSource** out);
    virtual HRESULT GetStorageInterface(TavStorage** out);

private:
    // The root dump drops its sub-nodes (deleting them when it owns them)
    // and then owns (or borrows) what it is given next.
    void DropRootSubs(bool ownNext);
    // The XML conditions (tsinquiryxml.cc): a new dump node, or null.
    ClInqDump* FolderCondition(IXMLDOMNode* element);
    ClInqDump* TextCondition(IXMLDOMNode* element);
    // The saved-search folders (tsinquiryfolder.cc).
    bool ReadFolderNode(ULONG folder, ClInqDump* node);
    bool WriteFolderNode(ULONG parent, ClInqDump* node, ULONG* made);
};

// A list of objects deleted through their virtual destructor, with a base.
class TSInqBaseList : public TFArray<Q4BaseObj> {
public:
    TSInqBaseList() : TFArray<Q4BaseObj>(true) {}
    void SetDataBase(ClNfDataBase* base) { m_pDataBase = base; }
    ClNfDataBase* GetDataBase() const { return m_pDataBase; }

private:
    ClNfDataBase* m_pDataBase = nullptr;
};
