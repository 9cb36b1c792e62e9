// What the bookmark dialog's tests share: a binder tree that records what
// the dialog asks of it, a position attribute that records the bytes it
// is given, a storage that makes documents for addresses and deletes
// them, reached through the base's ini data as the real storage is (it
// aggregates a clone of the configuration), and a configuration whose
// "_BookMarkCreate" section names them all.
//
// ClBookMarkView: the kit's folder tree ("Закладки" 1 with "Работа" 2 and
// "Дом" 3) whose AddObject, NewFolder, Flush and Paste are logged, in
// order, with the position attribute's calls, in one log.
#pragma once

#include <string>
#include <vector>

#include "common/gui/tests/helpers/treekit.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitserved.h"

using BookMarkLog = std::vector<std::string>;

class ClBookMarkView : public ClTreeKitView {
public:
    explicit ClBookMarkView(BookMarkLog* log);
    STDMETHOD(Flush)() override;
    STDMETHOD(NewFolder)(ULONG parent, ULONG* out) override;
    STDMETHOD(AddObject)(ULONG folder, TavCurObj* object) override;
    STDMETHOD(Paste)(int foldersOnly, IDataObject* data, int effect, int target) override;

    IDataObject* m_pPasted = nullptr;
    HRESULT m_hrAdd = S_OK;

private:
    BookMarkLog* m_pLog;
    ULONG m_nNext = 10;
};

class ClBookMarkPosAttr : public ClGuiKitObject, public TavAttr {
public:
    explicit ClBookMarkPosAttr(BookMarkLog* log) : m_pLog(log) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()
    STDMETHOD_(int, GetAccess)() override { return 3; }
    STDMETHOD(Flush)() override;
    STDMETHOD(Undo)() override { return S_OK; }
    STDMETHOD_(LONG, GetTypeId)() override { return 9; }
    STDMETHOD(SetCurObj)(TavCurObj* object) override;
    STDMETHOD_(const char*, GetValueText)(char) override { return nullptr; }
    STDMETHOD_(const char*, GetDisplayText)(char) override { return nullptr; }
    STDMETHOD(GetValue)(const void**) override { return E_NOTIMPL; }
    STDMETHOD(GetValueObject)(IUnknown**) override { return E_NOTIMPL; }
    STDMETHOD(GetValueFolders)(DBA_ARRAY*, int) override { return E_NOTIMPL; }
    STDMETHOD(SetValueFolders)(DBA_ARRAY*) override { return E_NOTIMPL; }
    STDMETHOD(HasValueObject)() override { return E_NOTIMPL; }
    // Records the first 8 bytes given: the length and the position.
    STDMETHOD(SetValueText)(const char* text) override;
    STDMETHOD(SetValue)(const void*) override { return E_NOTIMPL; }
    STDMETHOD(GetImageList)(_IMAGELIST**) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetImageIndex)() override { return -1; }
    STDMETHOD(GetDecoration)(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(IsComputed)() override { return S_FALSE; }

    std::vector<unsigned char> m_bytes;

private:
    BookMarkLog* m_pLog;
};

// The base's storage: the configuration's clone aggregated, so that the
// ini data answers TavStorage. Made and released by the test.
class ClBookMarkStorage : public TavStorage {
public:
    ClBookMarkStorage(ISrvIniData* ini, BookMarkLog* log);
    ~ClBookMarkStorage();
    ISrvIniData* GetIni() const { return m_pIni; }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    STDMETHOD_(ULONG, AddRef)() override { return ++m_nRefs; }
    STDMETHOD_(ULONG, Release)() override { return --m_nRefs; }
    STDMETHOD(EnumGuiObjects)(const char*, ClOrvParam*, ISrvEnum**) override { return E_NOTIMPL; }
    STDMETHOD(SetIoErrorCallback)(TAV_IOERROR_CALLBACK) override { return E_NOTIMPL; }
    STDMETHOD(GetAccMultyDB)(CAccMultyDB**) override { return E_NOTIMPL; }
    STDMETHOD(Open)(ISrvIniData*, unsigned long) override { return E_NOTIMPL; }
    STDMETHOD(Close)(ISrvIniData*) override { return E_NOTIMPL; }
    STDMETHOD(GetFileStorage)(unsigned short, TavFileStorage**) override { return E_NOTIMPL; }
    STDMETHOD(GetObjectByFileName)(const char*, const IID*, IUnknown**) override { return E_NOTIMPL; }
    STDMETHOD_(TavCurObj*, GetCurObj)(const ClDocId*) override { return nullptr; }
    STDMETHOD(Reserved11)(void**) override { return E_NOTIMPL; }
    STDMETHOD(GetDocObject)(const ClDocId*, unsigned, const IID*, IUnknown**) override { return E_NOTIMPL; }
    STDMETHOD_(LONG, OnIdle)(LONG) override { return 0; }
    STDMETHOD(GetMarks)(TavMarks**) override { return E_NOTIMPL; }
    // A kit document named by the address, number 77.
    STDMETHOD(CreateDocument)(const char* name, int nameAsIs, const char* title, TavCurObj** out) override;
    STDMETHOD(DeleteDocument)(TavCurObj* object) override;
    STDMETHOD(GetBaseSection)(ClSrvIniSection*, const GUID*) override { return E_NOTIMPL; }
    STDMETHOD(GetDbId)(GUID*) override { return E_NOTIMPL; }
    STDMETHOD(GetBaseParam)(SBaseParam*) override { return E_NOTIMPL; }
    STDMETHOD_(const char*, GetAnchorText)(TavCurObj*) override { return nullptr; }

private:
    IUnknown* m_pInner = nullptr;
    ISrvIniData* m_pIni = nullptr;
    BookMarkLog* m_pLog;
    ULONG m_nRefs = 1;
};

// The base's configuration: "_BookMarkCreate" refers to the dialog's
// section, whose "_Attrib" is the kit's name attribute (its extra lines
// added), "_AttribBmkPos" served slot 1 and "_Object" (without object:
// none) the binders' section, served slot 0, with "Updated = 0".
std::string BookMarkIniText(const std::string& dialogExtra = "", bool object = true,
                            const std::string& nameExtra = "");
