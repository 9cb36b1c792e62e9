// An opened base's storage kept in the test's memory for the navigation and
// document parameter tests. Like a real storage it aggregates a clone of
// its configuration, so its ISrvIniData answers TavStorage and the storage
// answers ISrvIniData. It serves file storages by number, documents by id
// and by name, an anchor text per document, and the marks it is given.
#pragma once

#include <map>
#include <string>

#include "classlib/services/srvinidata.h"
#include "common/model/docid.h"
#include "common/model/tests/fakefilestorage.h"
#include "contracts/tavinterfaces.h"

// A document object: its id, nothing else.
class OrvFakeCurObj final : public TavCurObj {
public:
    explicit OrvFakeCurObj(const ClDocId& id) : m_id(id) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_TavCurObj)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<TavCurObj*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_refs;
        if (!left) {
            --s_live;
            delete this;
        }
        return left;
    }
    STDMETHODIMP_(BOOL) IsFolder() override { return FALSE; }
    STDMETHODIMP_(ACCESS_DOC_BASE*) GetAttrSource() override { return nullptr; }
    STDMETHODIMP_(const ClDocId*) GetDocId() override { return &m_id; }
    STDMETHODIMP Clone(void** out) override { return E_NOTIMPL; }
    STDMETHODIMP CopyDocId(ClDocId* out) override
    {
        if (!out)
            return E_POINTER;
        *out = m_id;
        return S_OK;
    }
    STDMETHODIMP_(const CString*) GetFileName() override { return nullptr; }
    STDMETHODIMP_(BOOL) IsBaseDocument() override { return TRUE; }
    STDMETHODIMP AddToBase(IUnknown*) override { return E_NOTIMPL; }
    STDMETHODIMP DeleteFromBase(IUnknown*) override { return E_NOTIMPL; }

    // A new object with one reference.
    static OrvFakeCurObj* Make(const ClDocId& id)
    {
        ++s_live;
        auto* object = new OrvFakeCurObj(id);
        object->AddRef();
        return object;
    }
    static inline int s_live = 0;

private:
    ClDocId m_id;
    ULONG m_refs = 0;
};

class OrvFakeStorage final : public TavStorage {
public:
    // Aggregates a clone of ini at its current section.
    explicit OrvFakeStorage(ISrvIniData* ini) { ini->Clone(this, &m_inner); }
    ~OrvFakeStorage()
    {
        if (m_inner)
            m_inner->Release();
    }
    OrvFakeStorage(const OrvFakeStorage&) = delete;
    OrvFakeStorage& operator=(const OrvFakeStorage&) = delete;

    // The storage's view of its configuration; no reference added (it lives
    // as long as the storage).
    ISrvIniData* Ini()
    {
        ISrvIniData* ini = nullptr;
        m_inner->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&ini));
        ini->Release();
        return ini;
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_TavStorage)) {
            *out = static_cast<TavStorage*>(this);
            AddRef();
            return S_OK;
        }
        return m_inner->QueryInterface(iid, out);
    }
    // Lives on the test's stack; the count shows references left behind.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }

    STDMETHODIMP EnumGuiObjects(const char*, ClOrvParam*, ISrvEnum**) override { return E_NOTIMPL; }
    STDMETHODIMP SetIoErrorCallback(TAV_IOERROR_CALLBACK) override { return E_NOTIMPL; }
    STDMETHODIMP GetAccMultyDB(CAccMultyDB**) override { return E_NOTIMPL; }
    STDMETHODIMP Open(ISrvIniData*, unsigned long) override { return S_OK; }
    STDMETHODIMP Close(ISrvIniData*) override { return S_OK; }
    STDMETHODIMP GetFileStorage(unsigned short id, TavFileStorage** out) override
    {
        *out = nullptr;
        const auto found = m_files.find(id);
        if (found == m_files.end())
            return E_FAIL;
        *out = found->second;
        (*out)->AddRef();
        return S_OK;
    }
    STDMETHODIMP GetObjectByFileName(const char* name, const IID* iid, IUnknown** out) override
    {
        *out = nullptr;
        m_namesAsked += std::string(name) + ";";
        const auto found = m_names.find(name);
        if (found == m_names.end())
            return E_FAIL;
        *out = OrvFakeCurObj::Make(found->second);
        return S_OK;
    }
    STDMETHODIMP_(TavCurObj*) GetCurObj(const ClDocId*) override { return nullptr; }
    STDMETHODIMP Reserved11(void**) override { return E_NOTIMPL; }
    STDMETHODIMP GetDocObject(const ClDocId* id, unsigned len, const IID*, IUnknown** out) override
    {
        *out = nullptr;
        if (len < 4)
            return E_INVALIDARG;
        const auto found = m_anchors.find(id->GetArtId());
        if (found == m_anchors.end())
            return E_FAIL;
        *out = OrvFakeCurObj::Make(*id);
        return S_OK;
    }
    STDMETHODIMP_(LONG) OnIdle(LONG) override { return 0; }
    STDMETHODIMP GetMarks(TavMarks** out) override
    {
        *out = m_pMarks;
        if (!m_pMarks)
            return E_NOTIMPL;
        m_pMarks->AddRef();
        return S_OK;
    }
    STDMETHODIMP CreateDocument(const char*, int, const char*, TavCurObj**) override { return E_NOTIMPL; }
    STDMETHODIMP DeleteDocument(TavCurObj*) override { return E_NOTIMPL; }
    STDMETHODIMP GetBaseSection(ClSrvIniSection*, const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDbId(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetBaseParam(struct SBaseParam*) override { return E_NOTIMPL; }
    STDMETHODIMP_(const char*) GetAnchorText(TavCurObj* object) override
    {
        const auto found = m_anchors.find(object->GetDocId()->GetArtId());
        return found == m_anchors.end() || found->second.empty() ? nullptr : found->second.c_str();
    }

    // Documents by ArtId with the anchor text the storage gives for them.
    std::map<DWORD, std::string> m_anchors;
    // Document names and the ids they stand for.
    std::map<std::string, ClDocId> m_names;
    std::map<unsigned short, ClFakeFileStorage*> m_files;
    // The marks object the storage hands out (none: E_NOTIMPL); the test keeps it.
    TavMarks* m_pMarks = nullptr;
    std::string m_namesAsked;
    ULONG m_refs = 1;

private:
    IUnknown* m_inner = nullptr;
};
