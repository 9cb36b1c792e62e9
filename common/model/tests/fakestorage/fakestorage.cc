// A fake storage server file for the storage master tests (fakestorage.h).
#include "common/model/tests/fakestorage/fakestorage.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "classlib/services/sfccreate.h"
#include "classlib/services/srvenum.h"
#include "classlib/services/srvinidata.h"
#include "contracts/tavinterfaces.h"

namespace {

// Serves four kinds of fake COM object to the tests that load this server, with behaviour steered
// by keys of the configuration they receive. DllGetClassObject makes a factory for a known class
// id, and the factory builds the matching object, which the caller then sets up through Init where
// the class offers it. Storages record what is done to them in g_log, which tests read and clear
// through the two exported log functions. A shared set of held base names makes exclusive opens
// collide between storages, and g_alive counts everything that must be gone before DllCanUnloadNow
// agrees to unloading.
FakeStorageLog g_log{};
std::atomic<long> g_alive{0};  // objects, class objects and server locks
std::multiset<std::string> g_heldForWriting;  // "DBName"s of bases that live storages opened exclusively

// Reference counting shared by the fake objects.
template <class Base>
class ClCounted : public Base {
public:
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    // The new count is kept in a local because m_refs no longer exists once the object has deleted
    // itself.
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    // Virtual, so that the delete in Release, which sees only this base, runs the destructor of
    // the derived fake and its bookkeeping.
    virtual ~ClCounted() = default;

private:
    // Starts at 0, not 1: whoever creates an object must take a reference before a QueryInterface
    // and Release pair, or that pair could delete it.
    std::atomic<ULONG> m_refs{0};
};

// With a null wanted, any non-empty value counts as set; otherwise the value must match exactly,
// case included. A null configuration, a failed lookup and an empty value all give false, so
// callers need not check ini first. For "FakeOpen" = "fail", asking for "fail" gives true and
// asking for "exclusive" gives false.
bool KeyIsSet(ISrvIniData* ini, const char* key, const char* wanted)
{
    LPCSTR value = nullptr;
    if (!ini || FAILED(ini->GetKeyValue(key, &value, "")) || !value || !value[0])
        return false;
    return !wanted || std::strcmp(value, wanted) == 0;
}

class ClFakeStorage final : public ClCounted<TavStorage>, public ISrvInitInstance {
public:
    ClFakeStorage()
    {
        ++g_log.liveStorages;
        ++g_log.created;
        ++g_alive;
    }
    ~ClFakeStorage() override
    {
        // A storage released without Close must still free its base, or later exclusive opens of
        // that name would keep failing.
        LetGo();
        if (m_pIni)
            m_pIni->Release();
        --g_log.liveStorages;
        --g_alive;
    }
    // ISrvIniData is answered by the configuration clone, not by this object: the pointer handed
    // out is counted by the clone, so that branch returns before the AddRef below. Before a
    // successful Init there is no clone and the request ends in E_NOINTERFACE, as it does when
    // "FakeNoIni" is set.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_TavStorage))
            *object = static_cast<TavStorage*>(this);
        else if (IsEqualIID(iid, IID_ISrvInitInstance))
            *object = static_cast<ISrvInitInstance*>(this);
        else if (IsEqualIID(iid, IID_ISrvIniData) && m_pIni && !m_bNoIni)
            return m_pIni->QueryInterface(iid, object);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // Both bases bring their own AddRef and Release; overriding them here sends calls through
    // either interface to the one counter.
    STDMETHODIMP_(ULONG) AddRef() override { return ClCounted<TavStorage>::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return ClCounted<TavStorage>::Release(); }

    STDMETHODIMP Init(LPBYTE data, int) override
    {
        // The data pointer is itself the configuration interface, not a buffer to parse, so the
        // size is ignored.
        auto* ini = reinterpret_cast<ISrvIniData*>(data);
        if (!ini)
            return E_FAIL;
        m_bNoIni = KeyIsSet(ini, "FakeNoIni", nullptr);
        IUnknown* clone = nullptr;
        if (FAILED(ini->Clone(nullptr, &clone)) || !clone)
            return E_FAIL;
        // The query gives m_pIni its own reference, which the destructor releases; the one from
        // Clone is dropped right after, whether or not the query worked.
        HRESULT hr = clone->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&m_pIni));
        clone->Release();
        return hr;
    }

    STDMETHODIMP EnumGuiObjects(const char*, ClOrvParam*, ISrvEnum** out) override
    {
        ++g_log.enumCalls;
        return SfcNewInstance(RUNTIME_CLASS(ClSfcEnum), nullptr, IID_ISrvEnum, reinterpret_cast<void**>(out),
                              SfcNoInitData(), 0);
    }
    STDMETHODIMP SetIoErrorCallback(TAV_IOERROR_CALLBACK callback) override
    {
        // A null callback still succeeds but is not counted.
        if (callback)
            ++g_log.callbackSet;
        return S_OK;
    }
    STDMETHODIMP GetAccMultyDB(CAccMultyDB** out) override
    {
        *out = nullptr;
        return S_OK;
    }
    STDMETHODIMP Open(ISrvIniData* ini, unsigned long flags) override
    {
        // Logged before any outcome is decided, so failed opens are counted and their flags are
        // recorded too.
        ++g_log.opens;
        g_log.lastOpenFlags = static_cast<LONG>(flags);
        LPCSTR name = nullptr;
        // The copy is cut to 63 characters plus the terminator, and the exclusive check below
        // compares this copied name.
        if (ini && SUCCEEDED(ini->GetKeyValue("DBName", &name, "")) && name)
            std::snprintf(g_log.lastOpenDbName, sizeof g_log.lastOpenDbName, "%s", name);
        if (KeyIsSet(ini, "FakeOpen", "exclusive")) {
            // As a base in edit mode: its stores open for one storage at a time.
            if (g_heldForWriting.count(g_log.lastOpenDbName))
                return E_FAIL;
            m_strHeld = g_log.lastOpenDbName;
            g_heldForWriting.insert(m_strHeld);
        }
        // An exclusive open that got its base also passes here and succeeds, since its "FakeOpen"
        // value is not "fail".
        return KeyIsSet(ini, "FakeOpen", "fail") ? E_FAIL : S_OK;
    }
    STDMETHODIMP Close(ISrvIniData*) override
    {
        // Repeating Close is harmless: after the first one m_strHeld is empty and LetGo returns at
        // once.
        LetGo();
        return S_OK;
    }
    STDMETHODIMP GetFileStorage(unsigned short, TavFileStorage** out) override
    {
        *out = nullptr;
        return E_FAIL;
    }
    STDMETHODIMP GetObjectByFileName(const char*, const IID*, IUnknown** out) override
    {
        *out = nullptr;
        return E_FAIL;
    }
    STDMETHODIMP_(TavCurObj*) GetCurObj(const ClDocId*) override { return nullptr; }
    STDMETHODIMP Reserved11(void** out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDocObject(const ClDocId*, unsigned, const IID*, IUnknown** out) override
    {
        *out = nullptr;
        return E_FAIL;
    }
    STDMETHODIMP_(LONG) OnIdle(LONG) override
    {
        ++g_log.idleCalls;
        return 0;
    }
    STDMETHODIMP GetMarks(TavMarks** out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP CreateDocument(const char*, int, const char*, TavCurObj** out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP DeleteDocument(TavCurObj*) override { return E_NOTIMPL; }
    STDMETHODIMP GetBaseSection(ClSrvIniSection*, const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDbId(GUID*) override { return E_FAIL; }
    STDMETHODIMP GetBaseParam(SBaseParam*) override { return E_FAIL; }
    STDMETHODIMP_(const char*) GetAnchorText(TavCurObj*) override { return nullptr; }

private:
    // Gives back the base this storage holds for writing, when it holds one.
    void LetGo()
    {
        if (m_strHeld.empty())
            return;
        // Erasing through the iterator removes a single entry; erasing by value would drop every
        // equal name in the multiset. The name is found because Open inserts it together with
        // setting m_strHeld.
        g_heldForWriting.erase(g_heldForWriting.find(m_strHeld));
        m_strHeld.clear();
    }

    ISrvIniData* m_pIni = nullptr;  // a clone of the configuration given at Init
    bool m_bNoIni = false;
    std::string m_strHeld;  // the base opened exclusively, or empty
};

// It needs no Init: the date comes from the section passed with each call, so one object can
// answer for several bases.
class ClFakeBaseParam final : public ClCounted<TavBaseParam> {
public:
    ClFakeBaseParam() { ++g_alive; }
    ~ClFakeBaseParam() override { --g_alive; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_TavBaseParam))
            return E_NOINTERFACE;
        *object = static_cast<TavBaseParam*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP GetBaseParam(ISrvIniData* ini, SBaseParam* out) override
    {
        LPCSTR date = nullptr;
        unsigned day = 0, month = 0, year = 0;
        // All three numbers must be read: "15.3" yields only two and fails, leaving out untouched.
        if (!ini || !out || FAILED(ini->GetKeyValue("FakeDate", &date, "")) || !date ||
            std::sscanf(date, "%u.%u.%u", &day, &month, &year) != 3)
            return E_FAIL;
        // Packs the day into the low byte, the month into the next and the year into the upper 16
        // bits. For "15.3.2024" that is 0x0F, 0x03 and 0x07E8, giving 0x07E8030F. The parts are
        // masked but not checked as a calendar date.
        out->m_version = (day & 0xFF) | ((month & 0xFF) << 8) | ((year & 0xFFFF) << 16);
        return S_OK;
    }
};

class ClFakeFileStorage final : public ClCounted<TavFileStorage>, public ISrvInitInstance {
public:
    ClFakeFileStorage() { ++g_alive; }
    ~ClFakeFileStorage() override { --g_alive; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_TavFileStorage))
            *object = static_cast<TavFileStorage*>(this);
        else if (IsEqualIID(iid, IID_ISrvInitInstance))
            *object = static_cast<ISrvInitInstance*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ClCounted<TavFileStorage>::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return ClCounted<TavFileStorage>::Release(); }

    // Succeeds even without a usable name; the lack of one shows only later, when GetStorageName
    // fails.
    STDMETHODIMP Init(LPBYTE data, int) override
    {
        auto* ini = reinterpret_cast<ISrvIniData*>(data);
        LPCSTR name = nullptr;
        if (ini && SUCCEEDED(ini->GetKeyValue("FakeName", &name, "")) && name && name[0]) {
            std::snprintf(m_name, sizeof m_name, "%s", name);
            m_bNamed = true;
        }
        return S_OK;
    }
    STDMETHODIMP OpenStream(const char*, unsigned long, IStream** out) override
    {
        *out = nullptr;
        return E_FAIL;
    }
    // The pointer handed out refers to this object's own buffer, so it is valid only while the
    // file storage lives.
    STDMETHODIMP GetStorageName(const char** out) override
    {
        *out = m_bNamed ? m_name : nullptr;
        return m_bNamed ? S_OK : E_FAIL;
    }
    // Reports an empty listing rather than an error: S_FALSE with a null name and a null handle.
    STDMETHODIMP FindFirst(const char*, const char** name, void** handle) override
    {
        *name = nullptr;
        *handle = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP FindNext(void*, const char** name) override
    {
        *name = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP FindClose(void*) override { return S_OK; }

private:
    char m_name[64] = {};
    bool m_bNamed = false;
};

class ClFakeAttr final : public ClCounted<TavAttr>, public ISrvInitInstance {
public:
    ClFakeAttr() { ++g_alive; }
    ~ClFakeAttr() override
    {
        if (m_pCurObj)
            m_pCurObj->Release();
        --g_alive;
    }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_TavAttr))
            *object = static_cast<TavAttr*>(this);
        else if (IsEqualIID(iid, IID_ISrvInitInstance))
            *object = static_cast<ISrvInitInstance*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ClCounted<TavAttr>::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return ClCounted<TavAttr>::Release(); }
    STDMETHODIMP Init(LPBYTE data, int) override
    {
        auto* ini = reinterpret_cast<ISrvIniData*>(data);
        LPCSTR text = nullptr;
        if (ini && SUCCEEDED(ini->GetKeyValue("FakeText", &text, "")) && text)
            std::snprintf(m_text, sizeof m_text, "%s", text);
        // Read once here, so later changes to the section do not alter how SetCurObj behaves.
        m_bFailCurObj = KeyIsSet(ini, "FakeCurObj", "fail");
        return S_OK;
    }
    STDMETHODIMP_(int) GetAccess() override { return 1; }
    STDMETHODIMP Flush() override { return S_OK; }
    STDMETHODIMP Undo() override { return S_OK; }
    STDMETHODIMP_(LONG) GetTypeId() override { return -1; }
    // A configured failure comes first and keeps the previous object. Passing null clears the
    // current object, after which the text is null again.
    STDMETHODIMP SetCurObj(TavCurObj* object) override
    {
        if (m_bFailCurObj)
            return E_FAIL;
        // The new object is referenced before the old one is released: if both are the same object
        // and this holds its last reference, the other order would delete it.
        if (object)
            object->AddRef();
        if (m_pCurObj)
            m_pCurObj->Release();
        m_pCurObj = object;
        return S_OK;
    }
    // The separator makes no difference, and the display text is the same string. With a current
    // object but no "FakeText" the result is an empty string, not null.
    STDMETHODIMP_(const char*) GetValueText(char) override { return m_pCurObj ? m_text : nullptr; }
    STDMETHODIMP_(const char*) GetDisplayText(char separator) override { return GetValueText(separator); }
    STDMETHODIMP GetValue(const void**) override { return E_NOTIMPL; }
    STDMETHODIMP GetValueObject(IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP GetValueFolders(DBA_ARRAY*, int) override { return E_NOTIMPL; }
    STDMETHODIMP SetValueFolders(DBA_ARRAY*) override { return E_NOTIMPL; }
    STDMETHODIMP HasValueObject() override { return E_NOTIMPL; }
    STDMETHODIMP SetValueText(const char*) override { return E_NOTIMPL; }
    STDMETHODIMP SetValue(const void*) override { return E_NOTIMPL; }
    STDMETHODIMP GetImageList(_IMAGELIST**) override { return E_NOTIMPL; }
    STDMETHODIMP_(int) GetImageIndex() override { return -1; }
    STDMETHODIMP GetDecoration(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP IsComputed() override { return S_FALSE; }

private:
    char m_text[1024] = {};
    bool m_bFailCurObj = false;
    TavCurObj* m_pCurObj = nullptr;
};

// One factory class serves all four class ids; the id kept at construction decides what
// CreateInstance builds.
class ClFakeFactory final : public ClCounted<IClassFactory> {
public:
    explicit ClFakeFactory(const CLSID& clsid) : m_clsid(clsid) { ++g_alive; }
    ~ClFakeFactory() override { --g_alive; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory))
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        IUnknown* made = nullptr;
        // The casts pick one path to IUnknown, since these three classes inherit it through two
        // interfaces. The final branch can assume base parameters because DllGetClassObject lets
        // no other id through.
        if (IsEqualCLSID(m_clsid, kClsidFakeStorage))
            made = static_cast<TavStorage*>(new ClFakeStorage);
        else if (IsEqualCLSID(m_clsid, kClsidFakeFileStorage))
            made = static_cast<TavFileStorage*>(new ClFakeFileStorage);
        else if (IsEqualCLSID(m_clsid, kClsidFakeAttr))
            made = static_cast<TavAttr*>(new ClFakeAttr);
        else
            made = new ClFakeBaseParam;
        // New objects start with a count of 0, so a temporary reference covers the query. If the
        // query succeeds the count goes 1, 2, 1 and the caller owns the last reference; if it
        // fails it goes 1, 0 and the object deletes itself.
        made->AddRef();
        HRESULT hr = made->QueryInterface(iid, object);
        made->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        // Locks share the counter with objects, so each lock needs its matching unlock before the
        // server can be unloaded.
        lock ? ++g_alive : --g_alive;
        return S_OK;
    }

private:
    CLSID m_clsid;
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    *object = nullptr;
    if (!IsEqualCLSID(clsid, kClsidFakeStorage) && !IsEqualCLSID(clsid, kClsidFakeFileStorage) &&
        !IsEqualCLSID(clsid, kClsidFakeAttr) && !IsEqualCLSID(clsid, CLSID_ClTavBaseParam))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new ClFakeFactory(clsid);
    // The same temporary reference as in CreateInstance: an unsupported iid leaves no factory
    // behind.
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

STDAPI DllCanUnloadNow()
{
    return g_alive == 0 ? S_OK : S_FALSE;
}

// Hands out a copy, so a test can compare an earlier snapshot with a later one.
extern "C" void FakeStorageGetLog(FakeStorageLog* log)
{
    *log = g_log;
}

extern "C" void FakeStorageResetLog()
{
    // The live count survives the reset because storages still alive will each subtract one when
    // destroyed. With two alive, zeroing it would end at -2 instead of 0. Names held for writing
    // are not touched either.
    const LONG live = g_log.liveStorages;
    g_log = FakeStorageLog{};
    g_log.liveStorages = live;
}
