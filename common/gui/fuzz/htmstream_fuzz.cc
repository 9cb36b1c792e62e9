// Fuzz target: an address that a page asks its HTML document for. Any text
// must give a stream of a registered file storage or a clean failure,
// without a crash, a hang or a read outside the input. Two in-memory file
// storages are registered (one under a name, one as the document's own
// name space); each refuses names that climb out of its files.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/streammem.h"
#include "common/gui/orvhtmbrowsersink.h"
#include "common/model/namespacetable.h"
#include "contracts/tavinterfaces.h"

namespace {

class ClFuzzStorage : public TavFileStorage {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_TavFileStorage))
            return E_NOINTERFACE;
        *out = this;
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(OpenStream)(const char* name, unsigned long, IStream** out) override
    {
        *out = nullptr;
        if (std::strstr(name, ".."))
            return STG_E_ACCESSDENIED;
        if (std::strcmp(name, "pic.gif") != 0)
            return STG_E_FILENOTFOUND;
        auto* stream = new ClStreamMem;
        stream->Create(m_bytes, sizeof(m_bytes));
        *out = stream;
        return S_OK;
    }
    STDMETHOD(GetStorageName)(const char** out) override
    {
        *out = "NS";
        return S_OK;
    }
    STDMETHOD(FindFirst)(const char*, const char**, void**) override { return S_FALSE; }
    STDMETHOD(FindNext)(void*, const char**) override { return S_FALSE; }
    STDMETHOD(FindClose)(void*) override { return S_OK; }

private:
    unsigned char m_bytes[6] = {'G', 'I', 'F', '8', '9', 'a'};
};

ClFuzzStorage g_named;
ClFuzzStorage g_own;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = SUCCEEDED(OvcNameSpaceTable.Register("NS", &g_named, 1)) &&
                                   SUCCEEDED(OvcNameSpaceTable.Register("OWN", &g_own, 1));
    (void)registered;
    // The address as a text of its own, ending at the input's end.
    std::string address(reinterpret_cast<const char*>(data), size);
    address = address.c_str();
    IStream* out = nullptr;
    if (SUCCEEDED(ClOrvHtmBrowserSink::ResolveStream(address.c_str(), nullptr, "OWN", &out)) && out) {
        char bytes[8];
        ULONG read = 0;
        out->Read(bytes, sizeof(bytes), &read);
        out->Release();
    }
    return 0;
}
