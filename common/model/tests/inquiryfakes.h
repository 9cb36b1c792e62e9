// Fakes of the storage objects for the inquiry tests: a folder tree view
// kept in memory (names, data bytes, documents, the current folder, a
// commit count) with its current-object interface, a name attribute that
// reads and writes the current folder's name of the view it is bound to,
// a search source that reports a type id and lends a folder tree, a
// storage that hands out current objects of document ids, and an attribute
// form with a fixed current condition.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/model/coord.h"
#include "common/model/docid.h"
#include "contracts/tavinterfaces.h"

// Reference counts are kept but the fakes live on the test's stack.
#define ORV_FAKE_UNKNOWN()                                      \
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }                        \
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }                       \
    ULONG m_refs = 1;

// Declared ahead because the two classes refer to each other: the current object points to its
// view, and the view holds a current object as a member.
class ClFakeFolderView;

// Stands for whatever folder is current in its view. It carries no folder id itself; the name
// attribute goes through m_pView to the view's current folder each time it reads or writes.
class ClFakeFolderCurObj : public TavCurObj {
public:
    explicit ClFakeFolderCurObj(ClFakeFolderView* view) : m_pView(view) {}
    // Success adds a reference that the caller must release; an unknown interface sets the result
    // to null.
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        *out = IsEqualGUID(iid, IID_TavCurObj) || IsEqualGUID(iid, IID_IUnknown) ? this : nullptr;
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ORV_FAKE_UNKNOWN()
    STDMETHOD_(BOOL, IsFolder)() override { return TRUE; }
    STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override { return nullptr; }
    // Null marks an object that is not a document, and ClFakeFolderView::AddObject refuses such an
    // object for that reason.
    STDMETHOD_(const ClDocId*, GetDocId)() override { return nullptr; }
    STDMETHOD(Clone)(void**) override { return E_NOTIMPL; }
    STDMETHOD(CopyDocId)(ClDocId*) override { return E_NOTIMPL; }
    STDMETHOD_(const CString*, GetFileName)() override { return nullptr; }
    STDMETHOD_(BOOL, IsBaseDocument)() override { return FALSE; }
    STDMETHOD(AddToBase)(IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD(DeleteFromBase)(IUnknown*) override { return E_NOTIMPL; }

    // A plain back pointer without a reference, so the view must outlive its use. It is null for
    // document objects, which belong to no view.
    ClFakeFolderView* m_pView;
};

// A document's current object as the fake storage hands it out.
class ClFakeDocObj : public ClFakeFolderCurObj {
public:
    ClFakeDocObj() : ClFakeFolderCurObj(nullptr) {}
    STDMETHOD_(BOOL, IsFolder)() override { return FALSE; }
    // Points into this object, so the id seen through it changes when m_id is set again.
    STDMETHOD_(const ClDocId*, GetDocId)() override { return &m_id; }
    ClDocId m_id;
};

// Keeps the whole tree in one map from folder id to folder. Ids double as folder handles, and 0
// means no folder. Changes take effect in the map at once; Flush just counts.
class ClFakeFolderView : public TavFolderView {
public:
    struct Folder {
        // Stays 0 for the root, which has no parent.
        ULONG parent = 0;
        std::vector<ULONG> children;
        std::string name;
        std::vector<BYTE> data;
        // The GetArtId values of the documents added, in order of adding; a document added twice
        // appears twice.
        std::vector<DWORD> documents;
    };

    // Indexing the map creates the root entry, with no name and no children.
    ClFakeFolderView() { m_folders[kRoot]; }
    static constexpr ULONG kRoot = 1;

    // Test helper that also serves NewFolder. Ids run upward from 100, so the first two folders
    // get 100 and 101. The parent must already exist, because indexing the map would otherwise
    // create it; NewFolder checks this first.
    ULONG Add(ULONG parent, const std::string& name)
    {
        const ULONG id = m_nextId++;
        m_folders[id].parent = parent;
        m_folders[id].name = name;
        m_folders[parent].children.push_back(id);
        return id;
    }
    // Throws for an unknown id, so the interface methods below ask Has before they call it.
    Folder& At(ULONG id) { return m_folders.at(id); }
    bool Has(ULONG id) const { return m_folders.count(id) != 0; }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        // The current object is a part of the view with an identity of its own, and the reference
        // is counted on that part rather than on the view.
        if (IsEqualGUID(iid, IID_TavCurObj)) {
            *out = &m_current;
            m_current.AddRef();
            return S_OK;
        }
        *out = IsEqualGUID(iid, IID_TavFolderView) || IsEqualGUID(iid, IID_IUnknown) ? this : nullptr;
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ORV_FAKE_UNKNOWN()
    STDMETHOD_(int, GetAccess)() override { return 3; }
    // Nothing is written; the count lets a test see how often its code committed.
    STDMETHOD(Flush)() override
    {
        ++m_commits;
        return S_OK;
    }
    STDMETHOD(Undo)() override { return E_NOTIMPL; }
    STDMETHOD_(ULONG, GetRootFolder)() override { return kRoot; }
    // Returns the id itself as the handle, or 0 when there is no such folder.
    STDMETHOD_(ULONG, FindFolderById)(ULONG id) override { return Has(id) ? id : 0; }
    STDMETHOD_(ULONG, GetFolderId)(ULONG folder) override { return folder; }
    // Appends the direct children to the array in the order they were added, without clearing it
    // first; the last argument is ignored. An unknown folder fails, and so does any folder while
    // m_failListing is set.
    STDMETHOD(GetSubFolders)(ULONG folder, DBA_ARRAY* out, int) override
    {
        if (!Has(folder) || m_failListing)
            return E_FAIL;
        for (ULONG child : At(folder).children)
            out->Add(child);
        return S_OK;
    }
    STDMETHOD(GetSubDocIds)(ULONG, ClDocIdArr*) override { return E_NOTIMPL; }
    STDMETHOD(Reserved11)(void*, void*) override { return E_NOTIMPL; }
    // The new folder gets a fixed name, so a caller that wants another must set it, for example by
    // making the folder current and writing through the name attribute. On failure the output is
    // left alone.
    STDMETHOD(NewFolder)(ULONG parent, ULONG* out) override
    {
        if (!Has(parent))
            return E_FAIL;
        *out = Add(parent, "Новая папка");
        return S_OK;
    }
    STDMETHOD(DeleteFolder)(ULONG, ULONG) override { return E_NOTIMPL; }
    STDMETHOD(AddObject)(ULONG folder, TavCurObj* object) override
    {
        // The id is tested before it is used, since a folder's current object returns null here.
        if (!Has(folder) || !object || !object->GetDocId())
            return E_FAIL;
        At(folder).documents.push_back(object->GetDocId()->GetArtId());
        return S_OK;
    }
    STDMETHOD(Reserved15)(void*, void*) override { return E_NOTIMPL; }
    STDMETHOD(Reserved16)(void*, void*) override { return E_NOTIMPL; }
    STDMETHOD(Reserved17)(void*, void*) override { return E_NOTIMPL; }
    STDMETHOD(GetDocList)(ULONG, TavDList**) override { return E_NOTIMPL; }
    // Replaces the folder's data with a copy, so the caller's buffer may go afterwards. A size of
    // 0 leaves the folder without data.
    STDMETHOD(SetUserData)(ULONG folder, void* data, unsigned size) override
    {
        if (!Has(folder))
            return E_FAIL;
        const BYTE* bytes = static_cast<const BYTE*>(data);
        At(folder).data.assign(bytes, bytes + size);
        return S_OK;
    }
    // Lends the folder's own bytes: the caller must not free them, and they hold until the data of
    // that folder is next set. A folder without data gives null and 0 but still succeeds.
    STDMETHOD(GetUserData)(ULONG folder, void** data, unsigned* size) override
    {
        if (!Has(folder))
            return E_FAIL;
        *data = At(folder).data.empty() ? nullptr : At(folder).data.data();
        *size = static_cast<unsigned>(At(folder).data.size());
        return S_OK;
    }
    STDMETHOD_(int, IsSubFolder)(ULONG, ULONG, int) override { return 0; }
    STDMETHOD_(int, HasSubFolders)(ULONG folder) override { return Has(folder) && !At(folder).children.empty(); }
    STDMETHOD_(int, IsFolderEmpty)(ULONG) override { return 1; }
    STDMETHOD(GetImageList)(_IMAGELIST**) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetFolderImageIndex)(ULONG, int, int) override { return 0; }
    // An unknown id is refused and the old current folder stays. The choice made here also decides
    // which folder the name attribute works on.
    STDMETHOD(SetCurrentFolder)(ULONG folder) override
    {
        if (!Has(folder))
            return E_FAIL;
        m_currentFolder = folder;
        return S_OK;
    }
    STDMETHOD_(ULONG, GetCurrentFolder)() override { return m_currentFolder; }
    STDMETHOD_(int, GetOverlayIndex)(ULONG) override { return 0; }
    STDMETHOD(FindFoldersBySubstr)(const char*, ULONG, DBA_ARRAY*) override { return E_NOTIMPL; }

    // A std::map does not move its entries when others are added, so data lent by GetUserData
    // survives the creation of further folders.
    std::map<ULONG, Folder> m_folders;
    ULONG m_nextId = 100;
    ULONG m_currentFolder = kRoot;
    int m_commits = 0;
    // Set by a test to make GetSubFolders fail for a folder that does exist.
    bool m_failListing = false;
    // Bound to this very view by address, so a view must not be copied: the copy's current object
    // would still point to the first one.
    ClFakeFolderCurObj m_current{this};
};

// Holds no name of its own. Both directions go through the bound current object to the view's
// current folder, so SetCurObj and SetCurrentFolder must come before a read or write that is meant
// for a certain folder.
class ClFakeNameAttr : public TavAttr {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ORV_FAKE_UNKNOWN()
    STDMETHOD_(int, GetAccess)() override { return 3; }
    STDMETHOD(Flush)() override { return S_OK; }
    STDMETHOD(Undo)() override { return S_OK; }
    STDMETHOD_(LONG, GetTypeId)() override { return 0; }
    // The cast is unchecked, so the object must be a fake current object, and one with a view. No
    // reference is taken. Null removes the binding and is reported as E_INVALIDARG.
    STDMETHOD(SetCurObj)(TavCurObj* object) override
    {
        m_pBound = static_cast<ClFakeFolderCurObj*>(object);
        return object ? S_OK : E_INVALIDARG;
    }
    // Looks the name up anew on each call and keeps it in m_text, so the returned pointer holds
    // until the next call. Without a binding the text is empty.
    STDMETHOD_(const char*, GetValueText)(char) override
    {
        m_text = m_pBound ? m_pBound->m_pView->At(m_pBound->m_pView->m_currentFolder).name : "";
        return m_text.c_str();
    }
    STDMETHOD_(const char*, GetDisplayText)(char separator) override { return GetValueText(separator); }
    STDMETHOD(GetValue)(const void**) override { return E_NOTIMPL; }
    STDMETHOD(GetValueObject)(IUnknown**) override { return E_NOTIMPL; }
    STDMETHOD(GetValueFolders)(DBA_ARRAY*, int) override { return E_NOTIMPL; }
    STDMETHOD(SetValueFolders)(DBA_ARRAY*) override { return E_NOTIMPL; }
    // S_FALSE is a success code: a caller has to compare with S_OK, as SUCCEEDED would take this
    // for a yes.
    STDMETHOD(HasValueObject)() override { return S_FALSE; }
    // Renames the folder at once, without waiting for Flush.
    STDMETHOD(SetValueText)(const char* text) override
    {
        if (!m_pBound)
            return E_FAIL;
        m_pBound->m_pView->At(m_pBound->m_pView->m_currentFolder).name = text;
        return S_OK;
    }
    STDMETHOD(SetValue)(const void*) override { return E_NOTIMPL; }
    STDMETHOD(GetImageList)(_IMAGELIST**) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetImageIndex)() override { return 0; }
    STDMETHOD(GetDecoration)(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(IsComputed)() override { return S_FALSE; }

    ClFakeFolderCurObj* m_pBound = nullptr;
    std::string m_text;
};

class ClFakeSchSource : public TavSchSource {
public:
    ClFakeSchSource(LONG typeId, TavFolderView* tree) : m_typeId(typeId), m_pTree(tree) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        // The tree answers for itself, so the reference is counted on the tree and must be
        // released there. Without a tree the request ends in E_NOINTERFACE below.
        if (IsEqualGUID(iid, IID_TavFolderView) && m_pTree)
            return m_pTree->QueryInterface(iid, out);
        *out = IsEqualGUID(iid, IID_TavSchSource) || IsEqualGUID(iid, IID_IUnknown) ? this : nullptr;
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ORV_FAKE_UNKNOWN()
    STDMETHOD_(LONG, GetTypeId)() override { return m_typeId; }
    STDMETHOD(CreateSearchObject)(const void*, int, IUnknown**) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetPriority)() override { return 0; }

    LONG m_typeId;
    // Borrowed without a reference and possibly null; a tree that is given must outlive the
    // source.
    TavFolderView* m_pTree;
};

class ClFakeStorage : public TavStorage {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ORV_FAKE_UNKNOWN()
    STDMETHOD(EnumGuiObjects)(const char*, ClOrvParam*, ISrvEnum**) override { return E_NOTIMPL; }
    STDMETHOD(SetIoErrorCallback)(TAV_IOERROR_CALLBACK) override { return E_NOTIMPL; }
    STDMETHOD(GetAccMultyDB)(CAccMultyDB**) override { return E_NOTIMPL; }
    STDMETHOD(Open)(ISrvIniData*, unsigned long) override { return E_NOTIMPL; }
    STDMETHOD(Close)(ISrvIniData*) override { return E_NOTIMPL; }
    STDMETHOD(GetFileStorage)(unsigned short, TavFileStorage**) override { return E_NOTIMPL; }
    STDMETHOD(GetObjectByFileName)(const char*, const IID*, IUnknown**) override { return E_NOTIMPL; }
    // Copies the id into the one object this storage has and returns it without adding a
    // reference. A second call changes the object handed out by the first, so it has to be used
    // before the next id is asked for.
    STDMETHOD_(TavCurObj*, GetCurObj)(const ClDocId* id) override
    {
        m_object.m_id = *id;
        return &m_object;
    }
    STDMETHOD(Reserved11)(void**) override { return E_NOTIMPL; }
    STDMETHOD(GetDocObject)(const ClDocId*, unsigned, const IID*, IUnknown**) override { return E_NOTIMPL; }
    STDMETHOD_(LONG, OnIdle)(LONG) override { return 0; }
    STDMETHOD(GetMarks)(TavMarks**) override { return E_NOTIMPL; }
    STDMETHOD(CreateDocument)(const char*, int, const char*, TavCurObj**) override { return E_NOTIMPL; }
    STDMETHOD(DeleteDocument)(TavCurObj*) override { return E_NOTIMPL; }
    STDMETHOD(GetBaseSection)(ClSrvIniSection*, const GUID*) override { return E_NOTIMPL; }
    STDMETHOD(GetDbId)(GUID*) override { return E_NOTIMPL; }
    STDMETHOD(GetBaseParam)(SBaseParam*) override { return E_NOTIMPL; }
    STDMETHOD_(const char*, GetAnchorText)(TavCurObj*) override { return nullptr; }

    ClFakeDocObj m_object;
};

// An attribute form that hands out a fixed current dump and says whether
// its condition only filters.
class ClFakeForm : public OrvIForm {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ORV_FAKE_UNKNOWN()
    STDMETHOD_(int, IsFilter)() override { return m_filter; }
    STDMETHOD(DeleteCondition)(int) override { return E_NOTIMPL; }
    STDMETHOD(GetDefaultDump)(const BYTE**, int*) override { return E_NOTIMPL; }
    // Lends the bytes of m_dump, which hold until the test changes the vector. An empty vector
    // gives length 0, and the pointer may then be null.
    STDMETHOD(GetCurrentDump)(const BYTE** bytes, int* length) override
    {
        *bytes = m_dump.data();
        *length = static_cast<int>(m_dump.size());
        return S_OK;
    }
    STDMETHOD(Reserved7)() override { return E_NOTIMPL; }
    STDMETHOD(SetItem)(TInquiryItem*) override { return E_NOTIMPL; }
    STDMETHOD(SetNotify)(IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD(GetSearchObject)(void**) override { return E_NOTIMPL; }
    STDMETHOD_(unsigned, GetPriority)() override { return 0; }
    STDMETHOD(Reserved12)() override { return E_NOTIMPL; }
    STDMETHOD(GetMessage)(const char**) override { return E_NOTIMPL; }

    std::vector<BYTE> m_dump;
    // Returned as it is by IsFilter; a test sets it to a nonzero value for a condition that only
    // filters.
    int m_filter = 0;
};

