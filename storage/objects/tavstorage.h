// ClTavStorage ("Z9-Kq.Storage.1"): the object through which the rest of
// the system reaches one document base. The storage master makes one per
// storage entry, initialises it with the configuration standing on the
// storage's section and opens it on the base's section when first used.
//
// It owns the opened base (CAccMultyDB), creates the base's file storages
// and registers them in the name-space table (so that "orvp" addresses
// reach them), hands out document objects, the marks object and the base's
// parameters, advances the attributes' reference-book caches in idle time,
// and watches the administrator lock file (tavwatcher.h): once the lock is
// seen, the next idle step closes the base, tells the user and asks the
// GUI to close every window of the base (0x9002 code 8).
//
// Interfaces, in this order: ISrvInitInstance, TavStorage, TavSchSource,
// every interface of an aggregated clone of the configuration given to
// Init (QueryInterface for ISrvIniData yields the clone; the clone answers
// TavStorage with the storage), and those of an aggregated ClSfcObjID
// (ISrvObjID, ISrvName), made with the storage and initialised from the
// same section.
//
// States: made (no base); initialised (clone, own section, base object not
// open); opened (flag 1: base open, file storages registered, cache table
// built, watcher running unless in server mode); closed (flag 0: storages
// unregistered, base closed; the watcher runs on). The object keeps the
// server loaded while it lives. GUI thread only, except the watcher.
#pragma once

#include <functional>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "platform/framework/cmap.h"
#include "platform/framework/cmdtarget.h"
#include "contracts/tavinterfaces.h"
#include "storage/objects/tavwatcher.h"

class ClAttribBase;
class ClTavDoc;

class ClTavStorage : public CCmdTarget {
    DECLARE_DYNCREATE(ClTavStorage)

public:
    ClTavStorage();
    ~ClTavStorage() override;

    // Makes the aggregated ClSfcObjID; FALSE fails the creation.
    BOOL OnCreateAggregates() override;

    // The class operations (TavStorage slots 6, 7, 3 and 13 forward to them).
    virtual HRESULT Open(ISrvIniData* ini, unsigned long flags);
    virtual HRESULT Close(ISrvIniData* ini);
    virtual HRESULT EnumGuiObjects(const char* name, ClOrvParam* param, ISrvEnum** out);
    virtual void UnregisterFileStorages();
    virtual LONG OnIdle(LONG count);

    HRESULT Init(LPBYTE data, int length);
    HRESULT GetBaseSection(ClSrvIniSection* out, const GUID* dbid);
    HRESULT GetDocObject(const ClDocId* id, unsigned len, const IID* iid, IUnknown** out);
    HRESULT GetObjectByFileName(const char* fileName, const IID* iid, IUnknown** out);
    TavCurObj* GetCurObj(const ClDocId* id);
    HRESULT CreateDocument(const char* name, int nameAsIs, const char* title, TavCurObj** out);
    HRESULT DeleteDocument(TavCurObj* object);
    const char* GetAnchorText(TavCurObj* object);

    // The exact texts of the two lock messages.
    static const char kLockedAtOpen[];
    static const char kLockedWhileOpen[];

    // Tests: the watcher (its lock flag stands for the thread's report).
    ClTavStorageWatcher& TestWatcher() { return m_watcher; }
    BOOL TestIsOpened() const { return m_nOpened != 0; }
    // Tests: storage served under id as if Open had made it (one reference
    // taken, released with the others).
    void TestAddFileStorage(WORD id, TavFileStorage* storage)
    {
        storage->AddRef();
        m_fileStorages.SetAt(id, storage);
    }

protected:
    struct CacheEntry {
        ClAttribBase* m_pAttrib;
        int32_t m_nDone;
    };

    // The clone's ISrvIniData with a reference for the caller; null when none.
    ISrvIniData* GetIniClone();
    // Runs body on the clone standing on the storage's own section with its
    // sub-sections (at least one; E_FAIL otherwise); the clone's section is
    // restored afterwards.
    HRESULT OnBaseSections(const std::function<HRESULT(ISrvIniData*, ClSrvIniSection*, int)>& body);
    // Step 6 of Open for one storage id and section key of ini (standing on
    // the base's section); external: the base-wide "ExtFileStorage", whose
    // failing creation is no error.
    HRESULT AddFileStorage(ISrvIniData* ini, WORD id, const char* sectionKey, bool external);
    // Step 6 of Open: the external storage, then those of the file attributes.
    HRESULT CreateFileStorages(ISrvIniData* ini);
    // Step 7 of Open.
    void BuildCacheTable();
    // The idle step's close path, once the watcher saw the lock.
    void CloseLockedBase();
    // The idle step's caching path: always 1.
    LONG CacheStep();

    int m_nOpened = 0;
    CAccMultyDB* m_pAccMultyDB = nullptr;  // one reference
    IUnknown* m_pIniClone = nullptr;       // the clone's inner unknown
    IUnknown* m_pObjID = nullptr;          // ClSfcObjID's inner unknown
    ClSrvIniSection m_section;             // the storage's own section
    CMap<WORD, WORD, TavFileStorage*, TavFileStorage*> m_fileStorages;  // one reference each
    ClTavDoc* m_pCurDoc = nullptr;  // reused by GetCurObj
    CString m_strSrcRootDir;
    CString m_strDiscLabel;  // the base's "CDRomLabel", for the drive check
    int m_nCacheArmed = 0;
    int m_nCacheNext = 0;
    std::vector<CacheEntry> m_cache;
    TavMarks* m_pMarks = nullptr;
    CString m_strRootDir;
    CString m_strLockPath;
    ClTavStorageWatcher m_watcher;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(Storage, TavStorage)
        STDMETHOD(EnumGuiObjects)(const char* name, ClOrvParam* param, ISrvEnum** out) override;
        STDMETHOD(SetIoErrorCallback)(TAV_IOERROR_CALLBACK callback) override;
        STDMETHOD(GetAccMultyDB)(CAccMultyDB** out) override;
        STDMETHOD(Open)(ISrvIniData* ini, unsigned long flags) override;
        STDMETHOD(Close)(ISrvIniData* ini) override;
        STDMETHOD(GetFileStorage)(unsigned short id, TavFileStorage** out) override;
        STDMETHOD(GetObjectByFileName)(const char* fileName, const IID* iid, IUnknown** out) override;
        STDMETHOD_(TavCurObj*, GetCurObj)(const ClDocId* id) override;
        STDMETHOD(Reserved11)(void** out) override;
        STDMETHOD(GetDocObject)(const ClDocId* id, unsigned len, const IID* iid, IUnknown** out) override;
        STDMETHOD_(LONG, OnIdle)(LONG count) override;
        STDMETHOD(GetMarks)(TavMarks** out) override;
        STDMETHOD(CreateDocument)(const char* name, int nameAsIs, const char* title, TavCurObj** out) override;
        STDMETHOD(DeleteDocument)(TavCurObj* object) override;
        STDMETHOD(GetBaseSection)(ClSrvIniSection* out, const GUID* dbid) override;
        STDMETHOD(GetDbId)(GUID* out) override;
        STDMETHOD(GetBaseParam)(SBaseParam* out) override;
        STDMETHOD_(const char*, GetAnchorText)(TavCurObj* object) override;
    END_INTERFACE_PART(Storage)

    BEGIN_INTERFACE_PART(SchSource, TavSchSource)
        STDMETHOD_(LONG, GetTypeId)() override;
        STDMETHOD(CreateSearchObject)(const void* condition, int size, IUnknown** out) override;
        STDMETHOD_(int, GetPriority)() override;
    END_INTERFACE_PART(SchSource)

    DECLARE_INTERFACE_MAP()
};
