// The collections of a folder list's configured objects: attributes, sorts
// and columns, each an owning array of object pointers.
//
// Sorts and columns name their attribute by reference; the attributes
// collection shares one object among references to sections with equal
// "TypeId" texts, and the sorts collection one sort among references to
// sections with equal "_Attrib" texts. The sorts collection refers to an
// attributes collection, the columns collection to both; neither owns them.
//
// Creation from key lists is all-or-nothing: when one object of the list
// cannot be made, the collection is emptied and E_FAIL returned. The key
// names are copied first, because the configuration hands them out in a
// buffer that every later call may reuse.
//
// Indexes outside 0..count-1 answer "***" for texts, -1 for handles, 0.0
// for widths and null for GetSortIndex.
#pragma once

#include <vector>

#include "common/gui/folderlistobj.h"
#include "platform/framework/collections.h"

struct TavCurObj;

// What the collections answer for a text they cannot give.
extern const char kOrvBadText[];

class ClOrvFolderListObjects : public CPtrArray {
public:
    ClOrvFolderListObjects() = default;
    ~ClOrvFolderListObjects() override;

    // The first object for which IsAppropriate(ini, key) holds; 0 when none.
    virtual LONG_PTR GetObjectA(ISrvIniData* ini, LPCSTR key);
    // The object of handle, or null when it is not in the collection.
    ClOrvFolderListObject* GetObjectA(LONG_PTR handle) const;
    // Deletes every object and empties the array.
    void Reset();

    int GetCount() const { return static_cast<int>(GetSize()); }
    ClOrvFolderListObject* At(int index) const;

protected:
    // Takes object over; its handle.
    LONG_PTR Append(ClOrvFolderListObject* object);
    // One new T per key, made by create(object, key), appended in order;
    // when one fails the collection is emptied and E_FAIL returned.
    template <class T, class Create>
    HRESULT CreateAll(const std::vector<CString>& keys, Create create)
    {
        for (const CString& key : keys) {
            auto* object = new T;
            if (FAILED(create(object, key.GetString()))) {
                delete object;
                Reset();
                return E_FAIL;
            }
            Append(object);
        }
        return S_OK;
    }
    // Copies of the names of ini's current-section keys that begin with
    // prefix (case-insensitive), in section order.
    static std::vector<CString> CopyKeyNames(ISrvIniData* ini, LPCSTR prefix);
};

class ClOrvFolderListObjAttributes : public ClOrvFolderListObjects {
public:
    // One attribute per key beginning with prefix.
    HRESULT Create(ISrvIniData* ini, LPCSTR prefix);
    // Shares an attribute with the same "TypeId", else makes and appends
    // one; 0 when it cannot be made.
    LONG_PTR GetObjectA(ISrvIniData* ini, LPCSTR key) override;
    ClOrvFolderListObjAttribute* GetObjectA(LONG_PTR handle) const;

    // The attribute interface with a new reference; E_FAIL for a handle
    // not in the collection.
    HRESULT GetInterface(LONG_PTR handle, IUnknown** out) const;
    HRESULT SetCurrentObject(LONG_PTR handle, TavCurObj* object);
    // The attribute's text for its current object; "***" for a handle not
    // in the collection (the text may be null when the attribute has none).
    LPCSTR GetText(LONG_PTR handle, char separator) const;
    LPCSTR GetFullText(LONG_PTR handle, char separator) const;
    // Sets and flushes the text; on failure the change is undone and the
    // error returned.
    HRESULT SetText(LONG_PTR handle, LPCSTR text);
};

class ClOrvFolderListObjSorts : public ClOrvFolderListObjects {
public:
    explicit ClOrvFolderListObjSorts(ClOrvFolderListObjAttributes* attributes) : m_pAttributes(attributes) {}

    // One sort per "_Sort" key; no key is not an error.
    HRESULT Create(ISrvIniData* ini);
    // Shares a sort with the same "_Attrib" text, else makes and appends
    // one; -1 when it cannot be made.
    LONG_PTR GetObjectA(ISrvIniData* ini, LPCSTR key) override;
    ClOrvFolderListObjSort* GetObjectA(LONG_PTR handle) const;

    LPCSTR GetName(int index) const;
    LONG_PTR GetHandle(int index) const;
    // The first sort on that attribute, -1 when none.
    LONG_PTR GetHandle(LONG_PTR attribute) const;
    // The sort's attribute interface with a new reference; E_FAIL for a
    // handle not in the collection.
    HRESULT GetInterface(LONG_PTR handle, IUnknown** out) const;

private:
    ClOrvFolderListObjAttributes* m_pAttributes;
};

class ClOrvFolderListObjColumns : public ClOrvFolderListObjects {
public:
    ClOrvFolderListObjColumns(ClOrvFolderListObjAttributes* attributes, ClOrvFolderListObjSorts* sorts)
        : m_pAttributes(attributes), m_pSorts(sorts)
    {
    }

    // One column per "_Column" key, at least one; with object, every
    // column's attribute is bound to it.
    HRESULT Create(ISrvIniData* ini, TavCurObj* object);
    ClOrvFolderListObjColumn* GetObjectA(LONG_PTR handle) const;
    using ClOrvFolderListObjects::GetObjectA;

    // Binds every column's attribute to object; E_FAIL for null. Every
    // column is tried; the first failure is returned.
    HRESULT SetCurrentObject(TavCurObj* object);
    LPCSTR GetName(int index) const;
    double GetRSize(int index) const;
    // The column's sort handle (-1: none); null out of range.
    LONG_PTR GetSortIndex(int index) const;
    // The first column whose sort handle is handle, -1 when none.
    int FindBySortIndex(LONG_PTR handle) const;
    LPCSTR GetText(int index, char separator) const;
    LPCSTR GetFullText(int index, char separator) const;
    // E_FAIL out of range.
    HRESULT SetText(int index, LPCSTR text);
    // The column's attribute handle; 0 out of range.
    LONG_PTR GetAttribute(int index) const;

private:
    ClOrvFolderListObjColumn* Column(int index) const;

    ClOrvFolderListObjAttributes* m_pAttributes;
    ClOrvFolderListObjSorts* m_pSorts;
};
