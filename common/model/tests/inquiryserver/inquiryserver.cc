// A server file for the stored-inquiry tests: serves the classes of
// inquiryserver.h. The forms bind themselves to the item they are given
// (one reference kept by the item, as a form does); the find attributes
// reuse the in-memory folder view and name attribute of the inquiry fakes,
// with counted references so that the tests can see every one returned.
#include "common/model/tests/inquiryserver/inquiryserver.h"

#include <atomic>

#include "common/model/tests/inquiryfakes.h"
#include "common/model/tsinquiryitem.h"

namespace {

// Counts forms and find attributes. Class objects are left out, so a test that still holds a
// factory can nevertheless see this reach 0.
std::atomic<long> g_objects{0};
std::atomic<long> g_alive{0};  // objects, class objects and server locks

void Made()
{
    ++g_objects;
    ++g_alive;
}
// Touches nothing but globals, so it may run after the object that calls it has been deleted.
void Gone()
{
    --g_objects;
    --g_alive;
}

class ClServedForm final : public OrvIForm {
public:
    // The default condition is built once here; GetDefaultDump and GetCurrentDump both serve it.
    // sizeof gives the byte count because kTestDefaultBinary is an array.
    explicit ClServedForm(bool refuses) : m_refuses(refuses)
    {
        Made();
        m_default.SetName("Дата");
        m_default.SetBinPart(kTestDefaultBinary, sizeof kTestDefaultBinary);
    }
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_OrvIForm) ? this : nullptr;
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override
    {
        // The new count is kept in a local variable because the member is gone once the object has
        // deleted itself.
        const ULONG left = --m_refs;
        if (left == 0) {
            delete this;
            // Called after the delete, so DllCanUnloadNow does not answer S_OK while the
            // destructor is still running.
            Gone();
        }
        return left;
    }
    STDMETHOD_(int, IsFilter)() override { return 0; }
    STDMETHOD(DeleteCondition)(int) override { return E_NOTIMPL; }
    STDMETHOD(GetDefaultDump)(const BYTE** bytes, int* length) override
    {
        *bytes = nullptr;
        *length = 0;
        // The outputs have been cleared by now, so a refusing form leaves null and 0 along with
        // the error.
        if (m_refuses)
            return E_FAIL;
        // The bytes come from m_default, so the caller borrows them and should not use them after
        // releasing the form.
        BYTE* dump = nullptr;
        *length = m_default.GetDump(&dump);
        *bytes = dump;
        return S_OK;
    }
    STDMETHOD(GetCurrentDump)(const BYTE** bytes, int* length) override { return GetDefaultDump(bytes, length); }
    STDMETHOD(Reserved7)() override { return E_NOTIMPL; }
    // Being given the same item again must not add a second reference, since the item holds just
    // one. Another form already in the item is released before this one takes its place, and the
    // reference added here is the item's to release.
    STDMETHOD(SetItem)(TInquiryItem* item) override
    {
        if (!item || item->m_pForm == this)
            return S_OK;
        if (item->m_pForm)
            item->m_pForm->Release();
        item->m_pForm = this;
        AddRef();
        return S_OK;
    }
    STDMETHOD(SetNotify)(IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD(GetSearchObject)(void**) override { return E_NOTIMPL; }
    STDMETHOD_(unsigned, GetPriority)() override { return 0; }
    STDMETHOD(Reserved12)() override { return E_NOTIMPL; }
    STDMETHOD(GetMessage)(const char**) override { return E_NOTIMPL; }

private:
    // Starts at 0, unlike the fakes that start at 1: CreateInstance adds the first reference.
    std::atomic<ULONG> m_refs{0};
    bool m_refuses;
    ClInqDump m_default;
};

// The find object, the saved-search view and its name attribute in one
// object; the parts count their references on the whole.
class ClServedFindAttrs final : public ClFakeFolderView {
public:
    ClServedFindAttrs() { Made(); }
    // The find object and the name attribute are members, handed out by address with the reference
    // added to the whole. Other interfaces go to the base class, whose AddRef call lands in the
    // override below.
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_TavFind)) {
            *out = &m_find;
        } else if (IsEqualIID(iid, IID_TavAttr)) {
            *out = &m_names;
        } else {
            return ClFakeFolderView::QueryInterface(iid, out);
        }
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_count; }
    // The last release through any part that forwards here deletes the whole, and the parts with
    // it.
    STDMETHOD_(ULONG, Release)() override
    {
        const ULONG left = --m_count;
        if (left == 0) {
            delete this;
            Gone();
        }
        return left;
    }

private:
    struct ClFind final : public TavFind {
        // The outer pointer takes no reference. A counted one would keep the whole alive for ever,
        // since the part lives inside it.
        explicit ClFind(ClServedFindAttrs* outer) : m_pOuter(outer) {}
        STDMETHOD(QueryInterface)(REFIID iid, void** out) override { return m_pOuter->QueryInterface(iid, out); }
        STDMETHOD_(ULONG, AddRef)() override { return m_pOuter->AddRef(); }
        STDMETHOD_(ULONG, Release)() override { return m_pOuter->Release(); }
        STDMETHOD(FindAll)(const ClQuery*, ClDocIdArr**) override { return E_NOTIMPL; }
        STDMETHOD(Search)(const ClQuery*) override { return E_NOTIMPL; }
        STDMETHOD(Next)(ClDocId*) override { return E_NOTIMPL; }
        ClServedFindAttrs* m_pOuter;
    };
    // Reuses the in-memory name attribute and redirects just the counting, so a caller that holds
    // the name attribute keeps the view behind it alive.
    struct ClNames final : public ClFakeNameAttr {
        explicit ClNames(ClServedFindAttrs* outer) : m_pOuter(outer) {}
        STDMETHOD_(ULONG, AddRef)() override { return m_pOuter->AddRef(); }
        STDMETHOD_(ULONG, Release)() override { return m_pOuter->Release(); }
        ClServedFindAttrs* m_pOuter;
    };

    std::atomic<ULONG> m_count{0};
    ClFind m_find{this};
    ClNames m_names{this};
};

class ClFactory final : public IClassFactory {
public:
    // Adds to g_alive but not to g_objects: a class object keeps the server loaded without
    // counting as a served object.
    explicit ClFactory(const CLSID& clsid) : m_clsid(clsid) { ++g_alive; }
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override
    {
        const ULONG left = --m_refs;
        if (left == 0) {
            delete this;
            --g_alive;
        }
        return left;
    }
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) override
    {
        *object = nullptr;
        // Aggregation is refused because these objects do their own counting and have no way to
        // pass it to an outer object.
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        IUnknown* made = nullptr;
        if (IsEqualCLSID(m_clsid, kClsidTestFindAttrs))
            made = static_cast<TavFolderView*>(new ClServedFindAttrs);
        else
            made = new ClServedForm(IsEqualCLSID(m_clsid, kClsidTestRefusingForm));
        // A temporary reference around the query. On success the count goes 1, 2, 1 and the caller
        // holds the last one; on failure it goes 1, 0 and the new object deletes itself.
        made->AddRef();
        const HRESULT hr = made->QueryInterface(iid, object);
        made->Release();
        return hr;
    }
    STDMETHOD(LockServer)(BOOL lock) override
    {
        // Locks share the counter with the objects, so each lock must be matched by an unlock
        // before the server may be unloaded.
        lock ? ++g_alive : --g_alive;
        return S_OK;
    }

private:
    std::atomic<ULONG> m_refs{0};
    CLSID m_clsid;
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    *object = nullptr;
    // Unknown classes are turned away here. CreateInstance relies on it, as it makes a form for
    // any class id other than the find attributes.
    if (!IsEqualCLSID(clsid, kClsidTestDefaultForm) && !IsEqualCLSID(clsid, kClsidTestRefusingForm) &&
        !IsEqualCLSID(clsid, kClsidTestFindAttrs))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new ClFactory(clsid);
    // The same temporary reference as in CreateInstance: a factory that lacks the wanted interface
    // is deleted by the Release below.
    factory->AddRef();
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

STDAPI DllCanUnloadNow() { return g_alive == 0 ? S_OK : S_FALSE; }

extern "C" void InquiryServerGetLog(InquiryServerLog* log)
{
    // A test can read this before and after its work; a return to the earlier value means that the
    // references to the served objects were given back.
    log->liveObjects = static_cast<LONG>(g_objects);
}
