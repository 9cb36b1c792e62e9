// A server file for the document parameter tests: serves
// kClsidTestContentsAttr (docattrserver.h).
#include "common/model/tests/docattrserver/docattrserver.h"

#include <cstdio>
#include <string>

#include "base/streammem.h"
#include "classlib/services/srvinidata.h"
#include "common/model/docid.h"
#include "platform/com/serverkit.h"
#include "contracts/tavinterfaces.h"

namespace {

// Shared by the class object, DllCanUnloadNow and DocAttrServerLiveObjects, so that the unload
// answer and the number the tests read come from the same counts.
ClServerCounts g_counts;

// A memory stream that owns its bytes.
class OwnedMemStream final : public ClStreamMem {
public:
    // Create is given a pointer into m_bytes, so the text must be in place before the body runs
    // and must not change afterwards.
    explicit OwnedMemStream(std::string bytes) : m_bytes(std::move(bytes))
    {
        Create(reinterpret_cast<unsigned char*>(m_bytes.data()), static_cast<ULONG>(m_bytes.size()));
    }

private:
    std::string m_bytes;
};

class ClTestContentsAttr final : public ClServerObject<ClTestContentsAttr, TavAttr, ISrvInitInstance> {
public:
    using ClServerObject::ClServerObject;
    ~ClTestContentsAttr()
    {
        if (m_object)
            m_object->Release();
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        // Both interfaces derive from IUnknown, so the cast has to go through one of them; taking
        // TavAttr each time gives the object a single COM identity.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_TavAttr))
            *object = static_cast<TavAttr*>(this);
        else if (IsEqualIID(iid, IID_ISrvInitInstance))
            *object = static_cast<ISrvInitInstance*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP Init(LPBYTE, int) override { return S_OK; }

    STDMETHODIMP_(int) GetAccess() override { return 1; }
    STDMETHODIMP Flush() override { return S_OK; }
    STDMETHODIMP Undo() override { return S_OK; }
    STDMETHODIMP_(LONG) GetTypeId() override { return m_object ? 1 : -1; }
    STDMETHODIMP SetCurObj(TavCurObj* object) override
    {
        if (!object)
            return E_INVALIDARG;
        // The new object is referenced before the old one is released, so setting the object
        // already held cannot drop its last reference. A null object is refused above and leaves
        // the old one in place.
        object->AddRef();
        if (m_object)
            m_object->Release();
        m_object = object;
        m_object->CopyDocId(&m_id);
        char text[64];
        // The doubled percent sign prints as one: ArtId 12 gives Docs\My%20Doc12.HTM. The longest
        // text, with a ten-digit ArtId, takes 28 of the 64 bytes.
        std::snprintf(text, sizeof text, "Docs\\My%%20Doc%u.HTM", static_cast<unsigned>(m_id.GetArtId()));
        m_text = text;
        return S_OK;
    }
    // The pointer leads into m_text, so it holds only until the next SetCurObj or the end of this
    // object.
    STDMETHODIMP_(const char*) GetValueText(char) override { return m_text.c_str(); }
    STDMETHODIMP_(const char*) GetDisplayText(char) override { return m_text.c_str(); }
    STDMETHODIMP GetValue(const void** out) override { return E_NOTIMPL; }
    STDMETHODIMP GetValueObject(IUnknown** out) override
    {
        *out = nullptr;
        if (!m_object || m_id.GetArtId() == kNoContentsArtId)
            return E_NOTIMPL;
        *out = new OwnedMemStream("contents of " + std::to_string(m_id.GetArtId()));
        return S_OK;
    }
    STDMETHODIMP GetValueFolders(DBA_ARRAY*, int) override { return E_NOTIMPL; }
    STDMETHODIMP SetValueFolders(DBA_ARRAY*) override { return E_NOTIMPL; }
    // Answers S_OK even for kNoContentsArtId, so a caller learns of missing contents only from
    // GetValueObject.
    STDMETHODIMP HasValueObject() override { return S_OK; }
    STDMETHODIMP SetValueText(const char*) override { return E_NOTIMPL; }
    STDMETHODIMP SetValue(const void*) override { return E_NOTIMPL; }
    STDMETHODIMP GetImageList(_IMAGELIST** out) override { return E_NOTIMPL; }
    STDMETHODIMP_(int) GetImageIndex() override { return -1; }
    STDMETHODIMP GetDecoration(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP IsComputed() override { return S_FALSE; }

private:
    TavCurObj* m_object = nullptr;
    ClDocId m_id;
    std::string m_text;
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return ServerGetClassObject<ClTestContentsAttr>(g_counts, clsid, kClsidTestContentsAttr, iid, object);
}

STDAPI DllCanUnloadNow() { return g_counts.CanUnloadNow(); }

// With C linkage the function can be looked up in the loaded server file by its plain name and
// called through the function type in the header.
extern "C" LONG DocAttrServerLiveObjects() { return static_cast<LONG>(g_counts.m_objects); }
