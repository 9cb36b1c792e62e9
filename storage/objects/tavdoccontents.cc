/*
 * Opens the stream that holds a document's contents. Init obtains the file storage from the object
 * that supplied the initialisation data; GetValueObject later reads the stream's name from the
 * attribute's text and opens it in that storage. Init must therefore have returned S_OK before a
 * stream can be had.
 */
#include "storage/objects/tavdoccontents.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "engine/attrib/attribbase.h"
#include "platform/com/objidl.h"

IMPLEMENT_DYNCREATE(ClTavDocContents, ClTavAttrib)

namespace {

constexpr char kStoragePrefix[] = "/<extid>/<storagepath>::|";
constexpr size_t kStoragePrefixLength = sizeof kStoragePrefix - 1;

}  // namespace

ClTavDocContents::~ClTavDocContents()
{
    ReleaseFileStorage();
}

void ClTavDocContents::ReleaseFileStorage()
{
    if (m_pFileStorage) {
        m_pFileStorage->Release();
        m_pFileStorage = nullptr;
    }
}

HRESULT ClTavDocContents::Init(LPBYTE data, int length)
{
    // Dropping the old storage first lets Init run again without leaking a reference, and a failed
    // Init leaves none held.
    ReleaseFileStorage();
    const HRESULT hr = ClTavAttrib::Init(data, length);
    if (FAILED(hr))
        return hr;
    if (m_pAttrib->GetType() != ATTR_TYPE_FILE)
        return S_FALSE;
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    TavStorage* storage = nullptr;
    if (FAILED(ini->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&storage))) || !storage)
        return E_FAIL;
    const HRESULT got = storage->GetFileStorage(m_pAttrib->GetStorageId(), &m_pFileStorage);
    // Released before the result is checked, so the success and failure paths both balance the
    // QueryInterface.
    storage->Release();
    if (FAILED(got) || !m_pFileStorage) {
        m_pFileStorage = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ClTavDocContents::GetValueObject(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    TavAttr* attr = nullptr;
    // Asks through the controlling unknown, so when this object is aggregated the outer object may
    // supply the attribute.
    if (FAILED(ExternalQueryInterface(&IID_TavAttr, reinterpret_cast<void**>(&attr))) || !attr)
        return E_FAIL;
    const int access = attr->GetAccess();
    const char* text = attr->GetValueText(0);
    // The name is copied: the text lives in a buffer the next text reuses.
    std::string name = text ? text : "";
    attr->Release();
    if (!m_pFileStorage)
        return E_FAIL;
    if (name.size() >= kStoragePrefixLength && strncasecmp(name.c_str(), kStoragePrefix, kStoragePrefixLength) == 0)
        name.erase(0, kStoragePrefixLength);
    // Bit 1 of access decides: access 3 gives 3 & 2 = 2 and opens for writing, access 1 gives 0
    // and opens for reading.
    const DWORD mode = (access & 2) ? (STGM_READWRITE | STGM_SHARE_EXCLUSIVE) : STGM_SHARE_DENY_WRITE;
    IStream* stream = nullptr;
    const HRESULT hr = m_pFileStorage->OpenStream(name.c_str(), mode, &stream);
    *out = stream;
    return hr;
}
