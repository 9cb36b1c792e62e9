// ProgIDs and class ids through HKEY_CLASSES_ROOT of the registry stand-in.
#include <cstring>
#include <string>

#include "platform/com/combase.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"

namespace {

// The REG_SZ default value of HKEY_CLASSES_ROOT\path, or false.
bool ReadClassesText(const std::string& path, std::string* text)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query passes no buffer, so it yields only the type and the byte count; a value
    // that is not REG_SZ is refused before its bytes are fetched.
    bool ok = RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ;
    if (ok) {
        text->assign(size, '\0');
        ok = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text->data()), &size) ==
             ERROR_SUCCESS;
        // The byte count may include the terminator: "abc" stored with its NUL gives size 4 and is
        // cut back to 3 characters. A failed second read leaves the text empty.
        text->resize(ok ? std::strlen(text->c_str()) : 0);  // up to the first NUL, stored or not
    }
    RegCloseKey(key);
    return ok;
}

}  // namespace

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid)
{
    if (progId == nullptr || clsid == nullptr)
        return E_INVALIDARG;
    *clsid = GUID_NULL;
    std::string text;
    if (!ReadClassesText(Utf16ToAnsi(progId) + "\\CLSID", &text))
        return CO_E_CLASSSTRING;
    std::u16string wide = AnsiToUtf16(text);
    // A missing key and a malformed class id both end as CO_E_CLASSSTRING, and the caller's clsid
    // was set to GUID_NULL before the lookup.
    return SUCCEEDED(CLSIDFromString(wide.c_str(), clsid)) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId)
{
    if (progId == nullptr)
        return E_INVALIDARG;
    *progId = nullptr;
    // The braced form of a class id has 38 characters, and the terminator makes 39.
    OLECHAR guidText[39];
    StringFromGUID2(clsid, guidText, 39);
    std::string text;
    // An empty ProgID value counts as not registered.
    if (!ReadClassesText("CLSID\\" + Utf16ToAnsi(guidText) + "\\ProgID", &text) || text.empty())
        return REGDB_E_CLASSNOTREG;
    std::u16string wide = AnsiToUtf16(text);
    *progId = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
    if (*progId == nullptr)
        return E_OUTOFMEMORY;
    // The extra element copies the terminator; the caller frees the block with CoTaskMemFree.
    std::memcpy(*progId, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
    return S_OK;
}
