/*
 * Converts between directory entries and the forms callers of the storage interfaces use: STATSTG
 * records, FILETIME pairs and null-terminated names. Nothing here changes a file or keeps state.
 */
#include "platform/cfb/cfbstat.h"

#include <cstring>

#include "platform/com/combase.h"

FILETIME CfbToFileTime(uint64_t value)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(value);
    time.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return time;
}

uint64_t CfbFromFileTime(const FILETIME& time)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 0x100000002.
    return static_cast<uint64_t>(time.dwLowDateTime) | (static_cast<uint64_t>(time.dwHighDateTime) << 32);
}

HRESULT CfbFillStat(const ClCfbEntry& entry, DWORD mode, DWORD flag, const std::u16string* nameOverride,
                    STATSTG* statstg)
{
    // Zeroing first leaves pwcsName null when STATFLAG_NONAME is given or the allocation fails.
    std::memset(statstg, 0, sizeof *statstg);
    if (!(flag & STATFLAG_NONAME)) {
        const std::u16string& name = nameOverride ? *nameOverride : entry.m_name;
        auto* copy = static_cast<OLECHAR*>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
        if (!copy)
            return E_OUTOFMEMORY;
        std::memcpy(copy, name.data(), name.size() * sizeof(OLECHAR));
        // The extra unit allocated above holds this terminator; the caller releases the copy with
        // CoTaskMemFree.
        copy[name.size()] = 0;
        statstg->pwcsName = copy;
    }
    statstg->type = entry.IsStorage() ? STGTY_STORAGE : STGTY_STREAM;
    statstg->cbSize.QuadPart = entry.IsStorage() ? 0 : entry.m_size;
    statstg->mtime = CfbToFileTime(entry.m_mtime);
    statstg->ctime = CfbToFileTime(entry.m_ctime);
    statstg->grfMode = mode;
    statstg->clsid = entry.m_clsid;
    statstg->grfStateBits = entry.m_stateBits;
    return S_OK;
}

HRESULT CfbTakeName(const OLECHAR* name, std::u16string* out)
{
    if (!name)
        return STG_E_INVALIDPOINTER;
    out->clear();
    // The length test inside the loop stops the copy of an over-long name early; CfbIsValidName
    // then judges what was taken.
    for (size_t i = 0; name[i] != 0; ++i) {
        if (i > kCfbMaxNameUnits)
            return STG_E_INVALIDNAME;
        out->push_back(name[i]);
    }
    return CfbIsValidName(*out) ? S_OK : STG_E_INVALIDNAME;
}
