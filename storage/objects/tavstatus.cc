/*
 * Turns a 32-bit status into row decorations, images, folders and searches. Init fills the
 * decoration table from the ini section; GetDecoration and GetImageIndex then fetch the object's
 * value through GetValue and take its first number with TavFirstValue. NewFolder and
 * CreateSearchObject work on the tree store instead, where the low part of a folder's id is its
 * status.
 */
#include "storage/objects/tavstatus.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "classlib/services/sfctext.h"
#include "engine/folders/accessfolder.h"
#include "engine/store/refbookid.h"
#include "storage/search/tavvaluescan.h"

IMPLEMENT_DYNCREATE(ClTavStatus, ClTavFolder)

namespace {

constexpr char kDecorPrefix[] = "Decor";
// Keys beyond this count are left out without an error.
constexpr int kMaxDecorKeys = 1024;

// Base 0 lets the text choose its notation: "0xFF" and "255" both give 255, while "010" is octal
// and gives 8.
uint32_t Colour(const CString& part)
{
    return part.IsEmpty() ? 0xFFFFFFFF : static_cast<uint32_t>(std::strtoul(part, nullptr, 0));
}

// "Bu" gives 1 | 4 = 5. Repeated letters change nothing and other characters are skipped.
uint8_t FontFlags(const char* letters)
{
    uint8_t flags = 0;
    for (const char* c = letters; *c; ++c) {
        switch (*c) {
        case 'B': case 'b': flags |= 1; break;
        case 'I': case 'i': flags |= 2; break;
        case 'U': case 'u': flags |= 4; break;
        case 'S': case 's': flags |= 8; break;
        default: break;
        }
    }
    return flags;
}

}  // namespace

TAV_DECORATION TavParseDecoration(const char* name, const char* value)
{
    TAV_DECORATION entry;
    const size_t prefix = sizeof kDecorPrefix - 1;
    // Only the length is tested, since Init passes keys already listed by this prefix. "Decor10"
    // gives status 0x10, which is 16; a bare "Decor" gives 0.
    if (name && std::strlen(name) >= prefix)
        entry.m_nStatus = static_cast<uint32_t>(std::strtoul(name + prefix, nullptr, 16));
    CString text;
    CString background;
    CString font;
    SfcParseString(value ? value : "", ',', &text, &background, &font, nullptr);
    entry.m_nText = Colour(text);
    entry.m_nBackground = Colour(background);
    entry.m_nFont = FontFlags(font);
    return entry;
}

HRESULT ClTavStatus::Init(LPBYTE data, int length)
{
    HRESULT hr = ClTavFolder::Init(data, length);
    if (FAILED(hr))
        return hr;
    // The byte pointer is really the address of an ISrvIniData, not a block of bytes.
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    // A repeated Init starts from an empty table, so old entries do not stay in front of the new
    // ones.
    m_decorations.clear();
    LPCSTR* names = nullptr;
    int count = 0;
    if (FAILED(hr = ini->GetSectionKeys(&names, &count, kDecorPrefix)))
        return hr;
    // The names live in a buffer that the next listing overwrites.
    std::vector<std::string> keys;
    for (int i = 0; names && i < count && i < kMaxDecorKeys; ++i)
        keys.emplace_back(names[i] ? names[i] : "");
    for (const std::string& key : keys) {
        const char* value = nullptr;
        if (FAILED(hr = ini->GetKeyValue(key.c_str(), &value, nullptr)))
            return hr;
        m_decorations.push_back(TavParseDecoration(key.c_str(), value));
    }
    return S_OK;
}

HRESULT ClTavStatus::GetDecoration(DWORD* text, DWORD* background, DWORD* font)
{
    if (!text || !background || !font)
        return E_POINTER;
    *text = 0xFF000000;
    *background = 0xFFFFFFFF;
    // S_FALSE means that no decoration applies, E_FAIL that the value could not be had. With an
    // empty table the value is not even fetched.
    if (m_decorations.empty())
        return S_FALSE;
    const void* value = nullptr;
    if (FAILED(GetValue(&value)) || !value)
        return E_FAIL;
    uint32_t status = 0;
    if (!TavFirstValue(static_cast<const uint8_t*>(value), &status))
        return S_FALSE;
    // The whole status must be equal, so status 3 does not match an entry for 1. When two keys
    // name one status, the earlier one wins.
    for (const TAV_DECORATION& entry : m_decorations) {
        if (entry.m_nStatus == status) {
            *text = entry.m_nText;
            *background = entry.m_nBackground;
            *font = entry.m_nFont;
            return S_OK;
        }
    }
    return S_FALSE;
}

int ClTavStatus::GetImageIndex()
{
    const void* value = nullptr;
    if (FAILED(GetValue(&value)) || !value)
        return -1;
    uint32_t status = 0;
    if (!TavFirstValue(static_cast<const uint8_t*>(value), &status))
        return 5;
    // These are whole values, not bit tests: a combined status such as 3 falls to the default.
    switch (status) {
    case 1: return 0;
    case 2: case 64: return 1;
    case 8: return 2;
    case 16: return 3;
    case 32: return 4;
    case 4: return 6;
    default: return -1;
    }
}

HRESULT ClTavStatus::NewFolder(uint32_t parent, uint32_t* out)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store)
        return E_FAIL;
    const uint32_t root = store->GetRootFolder();
    // Status folders form a single level: 0 and the root both mean the root, and any other parent
    // is refused.
    if (parent != 0 && parent != root)
        return E_FAIL;
    DBA_ARRAY folders;
    if (!store->GetAllSubFolder(root, &folders))
        return E_FAIL;
    uint32_t used = 0;
    for (INT_PTR i = 0; i < folders.GetSize(); ++i)
        used |= store->GetFolderId(folders[i]).GetLowId();
    // Picks the lowest clear bit. With used = 11 (binary 1011), used + 1 is 12 (1100), and masking
    // with ~used leaves 4. With all 32 bits taken the sum wraps to 0, and no folder is made.
    const uint32_t bit = (used + 1) & ~used;
    if (bit == 0)
        return E_FAIL;
    const uint32_t folder = store->CreateFolder("", REF_BOOK_ID(bit));
    if (!folder || !store->AttachSubFolder(root, folder))
        return E_FAIL;
    if (out)
        *out = folder;
    return S_OK;
}

HRESULT ClTavStatus::CreateSearchObject(const void* condition, int size, IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (size != 4)
        return E_FAIL;
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store)
        return E_FAIL;
    // The folder of a status is the one whose id is (0, status).
    REF_BOOK_ID id;
    // A null condition with size 4 gets this far and searches with the id as it was constructed.
    if (condition)
        id = REF_BOOK_ID(*static_cast<const uint32_t*>(condition));
    return MakeTreeSearch(id, out);
}
