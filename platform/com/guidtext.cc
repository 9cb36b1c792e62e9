// GUIDs as text: the braced 38-character form and its exact parser.
#include <cstring>

#include "platform/com/combase.h"
#include "platform/win/hexdigit.h"

namespace {

constexpr int kGuidTextLength = 38;  // without the NUL
// Where the dashes stand in {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}.
constexpr int kDashes[] = {9, 14, 19, 24};

bool IsDashPosition(int i)
{
    for (int d : kDashes)
        if (d == i)
            return true;
    return false;
}

// The 32 hex digits of the text in order, or false when the text is not
// exactly the braced form.
bool ReadDigits(LPCOLESTR text, uint8_t digits[32])
{
    if (text[0] != u'{')
        return false;
    // n counts digits only: the 36 positions between the braces less 4 dashes fill exactly the 32
    // entries.
    int n = 0;
    for (int i = 1; i < kGuidTextLength - 1; ++i) {
        if (IsDashPosition(i)) {
            if (text[i] != u'-')
                return false;
            continue;
        }
        int v = HexDigitValue(text[i]);  // a NUL here is not a digit, so short texts stop
        if (v < 0)
            return false;
        digits[n++] = static_cast<uint8_t>(v);
    }
    // Positions 0 to 36 are known not to be NUL by now, so reading 37 stays inside the text, and
    // 38 is read only when 37 holds the brace.
    return text[kGuidTextLength - 1] == u'}' && text[kGuidTextLength] == 0;
}

// Joins count hex digits, highest first, four bits each: 1, A, F gives 0x1AF. Eight digits fill
// the result; with more, the leading ones would be shifted out.
uint32_t Collect(const uint8_t* digits, int count)
{
    uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 4) | digits[i];
    return v;
}

// Writes guid only after the whole text has passed ReadDigits, so a refused text leaves it
// untouched here.
bool ParseGuid(LPCOLESTR text, GUID* guid)
{
    uint8_t d[32];
    if (!ReadDigits(text, d))
        return false;
    guid->Data1 = Collect(d, 8);
    guid->Data2 = static_cast<uint16_t>(Collect(d + 8, 4));
    guid->Data3 = static_cast<uint16_t>(Collect(d + 12, 4));
    for (int i = 0; i < 8; ++i)
        guid->Data4[i] = static_cast<uint8_t>(Collect(d + 16 + 2 * i, 2));
    return true;
}

// Shared by both public parsers, which differ only in refusal, the code for malformed text. Null
// text succeeds with GUID_NULL; malformed text leaves GUID_NULL too, so only the result tells the
// two apart.
HRESULT ParseOrRefuse(LPCOLESTR text, GUID* guid, HRESULT refusal)
{
    if (guid == nullptr)
        return E_INVALIDARG;
    if (text == nullptr) {
        *guid = GUID_NULL;
        return S_OK;
    }
    if (ParseGuid(text, guid))
        return S_OK;
    *guid = GUID_NULL;
    return refusal;
}

// The text comes from CoTaskMemAlloc and is the caller's to free with CoTaskMemFree; when memory
// runs out *text is null.
HRESULT StringFromGuidAlloc(REFGUID guid, LPOLESTR* text)
{
    if (text == nullptr)
        return E_INVALIDARG;
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidTextLength + 1) * sizeof(OLECHAR)));
    if (*text == nullptr)
        return E_OUTOFMEMORY;
    StringFromGUID2(guid, *text, kGuidTextLength + 1);
    return S_OK;
}

}  // namespace

int StringFromGUID2(REFGUID guid, LPOLESTR text, int size)
{
    // size counts units with the NUL, so 39 is the least accepted; below that text is not touched.
    if (text == nullptr || size < kGuidTextLength + 1)
        return 0;
    static const char kHex[] = "0123456789ABCDEF";
    // The digits in text order: Data1, Data2, Data3 as numbers, Data4 byte by byte.
    uint8_t digits[32];
    // The shift runs from 28 down to 0, taking the highest digit first: 0x0000010E gives 0, 0, 0,
    // 0, 0, 1, 0, E.
    for (int i = 0; i < 8; ++i)
        digits[i] = (guid.Data1 >> (28 - 4 * i)) & 0xF;
    for (int i = 0; i < 4; ++i) {
        digits[8 + i] = (guid.Data2 >> (12 - 4 * i)) & 0xF;
        digits[12 + i] = (guid.Data3 >> (12 - 4 * i)) & 0xF;
    }
    for (int i = 0; i < 8; ++i) {
        digits[16 + 2 * i] = guid.Data4[i] >> 4;
        digits[17 + 2 * i] = guid.Data4[i] & 0xF;
    }
    int n = 0;
    text[0] = u'{';
    for (int i = 1; i < kGuidTextLength - 1; ++i)
        text[i] = IsDashPosition(i) ? u'-' : static_cast<OLECHAR>(kHex[digits[n++]]);
    text[kGuidTextLength - 1] = u'}';
    text[kGuidTextLength] = 0;
    return kGuidTextLength + 1;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) { return StringFromGuidAlloc(clsid, text); }

HRESULT StringFromIID(REFIID iid, LPOLESTR* text) { return StringFromGuidAlloc(iid, text); }

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) { return ParseOrRefuse(text, clsid, CO_E_CLASSSTRING); }

HRESULT IIDFromString(LPCOLESTR text, IID* iid) { return ParseOrRefuse(text, iid, E_INVALIDARG); }
