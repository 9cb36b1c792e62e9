/*
 * Copies streams and storages from one storage to another, working only through the COM
 * interfaces. CfbCopyStorage walks one level and copies each element by its type; a nested storage
 * is handed to its own CopyTo, which takes care of the level below. The first error ends the copy,
 * and elements already copied stay in the target.
 */
#include "platform/cfb/cfbcopy.h"

#include <string>

#include "platform/cfb/cfbdirentry.h"
#include "platform/com/combase.h"

namespace {

constexpr DWORD kReadAlone = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kWriteAlone = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// The list ends with a null pointer, and a null list excludes nothing.
bool IsExcluded(SNB exclude, const OLECHAR* name)
{
    if (!exclude)
        return false;
    const std::u16string_view wanted(name);
    for (SNB at = exclude; *at; ++at)
        if (CfbCompareNames(*at, wanted) == 0)
            return true;
    return false;
}

bool HasIid(DWORD count, const IID* iids, REFIID iid)
{
    for (DWORD i = 0; iids && i < count; ++i)
        if (iids[i] == iid)
            return true;
    return false;
}

HRESULT CopyStream(IStorage* source, const OLECHAR* name, IStorage* target, const OLECHAR* newName)
{
    IStream* from = nullptr;
    HRESULT hr = source->OpenStream(name, nullptr, kReadAlone, 0, &from);
    if (FAILED(hr))
        return hr;
    IStream* to = nullptr;
    hr = target->CreateStream(newName, kWriteAlone | STGM_CREATE, 0, 0, &to);
    if (SUCCEEDED(hr)) {
        ULARGE_INTEGER all;
        // The largest possible count asks for everything up to the end of the source stream.
        all.QuadPart = ~0ull;
        hr = from->CopyTo(to, all, nullptr, nullptr);
        to->Release();
    }
    from->Release();
    return hr;
}

HRESULT CopySubStorage(IStorage* source, const OLECHAR* name, IStorage* target, const OLECHAR* newName)
{
    IStorage* from = nullptr;
    HRESULT hr = source->OpenStorage(name, nullptr, kReadAlone, nullptr, 0, &from);
    if (FAILED(hr))
        return hr;
    // An existing storage of that name is merged into; anything else replaced.
    IStorage* to = nullptr;
    // Opening comes first because creating with STGM_CREATE would discard the contents that are to
    // be merged into.
    hr = target->OpenStorage(newName, nullptr, kWriteAlone, nullptr, 0, &to);
    if (FAILED(hr))
        hr = target->CreateStorage(newName, kWriteAlone | STGM_CREATE, 0, 0, &to);
    if (SUCCEEDED(hr)) {
        // No exclusions are passed down, so the caller's filters apply to the top level only.
        hr = from->CopyTo(0, nullptr, nullptr, to);
        to->Release();
    }
    from->Release();
    return hr;
}

}  // namespace

HRESULT CfbCopyElement(IStorage* source, const OLECHAR* name, IStorage* target, const OLECHAR* newName)
{
    // The name alone does not tell the type, so it is tried as a stream. If that fails for
    // whatever reason, the storage route decides the result. The probe is released before
    // CopyStream because that opens the same stream exclusively again.
    IStream* probe = nullptr;
    HRESULT hr = source->OpenStream(name, nullptr, kReadAlone, 0, &probe);
    if (SUCCEEDED(hr)) {
        probe->Release();
        return CopyStream(source, name, target, newName);
    }
    return CopySubStorage(source, name, target, newName);
}

HRESULT CfbCopyStorage(IStorage* source, DWORD excludeIidCount, const IID* excludeIids, SNB exclude,
                       IStorage* target)
{
    const bool skipStreams = HasIid(excludeIidCount, excludeIids, IID_IStream);
    const bool skipStorages = HasIid(excludeIidCount, excludeIids, IID_IStorage);
    IEnumSTATSTG* elements = nullptr;
    HRESULT hr = source->EnumElements(0, nullptr, 0, &elements);
    if (FAILED(hr))
        return hr;
    STATSTG stat;
    while (SUCCEEDED(hr) && elements->Next(1, &stat, nullptr) == S_OK) {
        const bool isStream = stat.type == STGTY_STREAM;
        if (!IsExcluded(exclude, stat.pwcsName) && !(isStream ? skipStreams : skipStorages))
            hr = isStream ? CopyStream(source, stat.pwcsName, target, stat.pwcsName)
                          : CopySubStorage(source, stat.pwcsName, target, stat.pwcsName);
        // Next allocates the name for each element, so it is freed every round, including skipped
        // elements and failed copies.
        CoTaskMemFree(stat.pwcsName);
    }
    elements->Release();
    if (FAILED(hr))
        return hr;
    // STATFLAG_NONAME leaves no name to free. Class and state bits come last, so a failed element
    // copy leaves the target's own values alone; the full mask replaces all 32 state bits.
    hr = source->Stat(&stat, STATFLAG_NONAME);
    if (SUCCEEDED(hr))
        hr = target->SetClass(stat.clsid);
    if (SUCCEEDED(hr))
        hr = target->SetStateBits(stat.grfStateBits, 0xFFFFFFFF);
    return hr;
}
