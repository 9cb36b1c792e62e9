// The contents tree of the documents' tests (and of the walk's fuzz
// target): an attribute over folders and documents with the kit's folder
// view. No test framework here.
#pragma once

#include <map>
#include <vector>

#include "common/gui/tests/kit/guikitdoclist.h"
#include "common/gui/tests/kit/guikitviews.h"
#include "common/model/coord.h"

// The folder view of the contents tree: the id of a folder is its handle
// times 16.
class ClDocKitContentsView : public ClGuiKitFolderView {
public:
    STDMETHOD_(ULONG, GetFolderId)(ULONG folder) override { return folder * 16; }
};

// The contents tree's attribute ("SyncAttr"): bound to a document it gives
// the folders holding it, bound to its own current object (the view's,
// standing on the view's current folder) that folder's parents. It answers
// TavFolderView and TavCurObj with its view.
class ClDocKitContents : public ClGuiKitObject, public TavAttr {
public:
    ClDocKitContents();
    ~ClDocKitContents() override;

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()
    STDMETHOD_(int, GetAccess)() override { return 1; }
    STDMETHOD(Flush)() override { return S_OK; }
    STDMETHOD(Undo)() override { return S_OK; }
    STDMETHOD_(LONG, GetTypeId)() override { return 20; }
    STDMETHOD(SetCurObj)(TavCurObj* object) override;
    STDMETHOD_(const char*, GetValueText)(char) override { return nullptr; }
    STDMETHOD_(const char*, GetDisplayText)(char) override { return nullptr; }
    STDMETHOD(GetValue)(const void**) override { return E_NOTIMPL; }
    STDMETHOD(GetValueObject)(IUnknown**) override { return E_NOTIMPL; }
    STDMETHOD(GetValueFolders)(DBA_ARRAY* out, int withParts) override;
    STDMETHOD(SetValueFolders)(DBA_ARRAY*) override { return E_NOTIMPL; }
    STDMETHOD(HasValueObject)() override { return E_NOTIMPL; }
    STDMETHOD(SetValueText)(const char*) override { return E_NOTIMPL; }
    STDMETHOD(SetValue)(const void*) override { return E_NOTIMPL; }
    STDMETHOD(GetImageList)(_IMAGELIST**) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetImageIndex)() override { return -1; }
    STDMETHOD(GetDecoration)(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(IsComputed)() override { return S_OK; }

    // Folder -> its parents; document number -> the folders holding it.
    std::map<ULONG, std::vector<ULONG>> m_parents;
    std::map<ULONG, std::vector<ULONG>> m_documents;
    ClDocKitContentsView* m_pView;  // one reference
    int m_nReads = 0;

private:
    TavCurObj* m_pBound = nullptr;  // one reference
};

