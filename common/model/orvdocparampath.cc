// ClOrvDocParam: document paths and document addresses.
#include <cstdio>

#include "base/comhelp.h"
#include "common/model/orvdocparam.h"

// Converts between a ClDocId and its path text: a '|' with the art id and, when the field id is
// not 0, a second '|' with the field id. FormatDocPath writes that form for SetLocalPathByDocId
// and BuildDocIdUrl. GetDocID reads it through ReadDocNumber, which takes the base from each
// number's prefix, so the decimal and the hexadecimal form both read back.
const ClDocId ClOrvDocParam::s_emptyDocId(0, 0);

namespace {

// An unsigned 32-bit number at text with base prefix detection, up to the
// first character that is not a digit of its base; *end after it.
DWORD ReadDocNumber(const char* text, const char** end)
{
    int base = 10;
    const char* p = text;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        // The leading 0 stays in the text as a digit: "010" gives 8, and "09" gives 0 with *end at
        // the 9.
        base = 8;
    }
    DWORD value = 0;
    for (;; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            break;
        // Letters are recognised for every base, so this test is what ends a decimal number at an
        // 'a'.
        if (digit >= base)
            break;
        // Unsigned arithmetic wraps: "0x123456789" gives 0x23456789.
        value = value * static_cast<DWORD>(base) + static_cast<DWORD>(digit);
    }
    *end = p;
    return value;
}

void FormatDocPath(char* text, size_t size, const ClDocId& id, bool decimal)
{
    const unsigned art = id.GetArtId();
    const unsigned field = id.GetFieldId();
    if (decimal) {
        if (field)
            std::snprintf(text, size, "|%u|%u", art, field);
        else
            std::snprintf(text, size, "|%u", art);
    } else if (field) {
        std::snprintf(text, size, "|0x%08X|0x%08X", art, field);
    } else {
        std::snprintf(text, size, "|0x%08X", art);
    }
}

}  // namespace

int ClOrvDocParam::SetLocalPathByDocId(const ClDocId* id, int decimal)
{
    if (!id)
        return 0;
    // The longest form, two numbers of ten characters with their bars, takes 22 characters and the
    // terminator.
    char text[32];
    FormatDocPath(text, sizeof text, *id, decimal != 0);
    m_strPath = text;
    return 1;
}

HRESULT ClOrvDocParam::GetDocID(ClDocId* out, LPCSTR text)
{
    if (!out || !text)
        return E_INVALIDARG;
    *out = s_emptyDocId;
    // 1 passes SUCCEEDED, so a caller has to compare with 0 to know that the text was a document
    // path.
    if (text[0] != '|')
        return 1;
    const char* end = nullptr;
    const DWORD art = ReadDocNumber(text + 1, &end);
    DWORD field = 0;
    // After a ',' the number is the field's high word: "|5,2" gives the field id 0x20000.
    if (*end == '|')
        field = ReadDocNumber(end + 1, &end);
    else if (*end == ',')
        field = ReadDocNumber(end + 1, &end) << 16;
    out->SetValue(art, field);
    return 0;
}

LPCSTR ClOrvDocParam::BuildDocIdUrl(CString* out, LPCSTR baseId, const ClDocId* id)
{
    if (!out || !id)
        return nullptr;
    char path[32];
    FormatDocPath(path, sizeof path, *id, false);
    out->Format("Orvp%c%s%s%s%s", ':', "//", baseId ? baseId : "", "::", path);
    return out->GetString();
}

LPCSTR ClOrvDocParam::BuildDocIdUrl(CString* out, const GUID& baseGuid, const ClDocId* id)
{
    // 38 characters of a GUID in braces and the terminator.
    char text[39];
    if (!out || !id || FAILED(SrvCLSIDtoChar(baseGuid, text, sizeof text)))
        return nullptr;
    return BuildDocIdUrl(out, text, id);
}
