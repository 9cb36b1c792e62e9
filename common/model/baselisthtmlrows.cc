// Escaping, address and base checks of the base-list HTML.
#include "common/model/baselisthtmlrows.h"

#include <cstring>

#include "base/texthelp.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"

namespace {

CString Escape(LPCSTR text, const char* special)
{
    CString out;
    for (const char* at = text ? text : ""; *at; ++at) {
        if (!std::strchr(special, *at)) {
            out += *at;
            continue;
        }
        switch (*at) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += "&quot;"; break;
        }
    }
    return out;
}

bool IsSchemeChar(char ch)
{
    return IsLat(static_cast<BYTE>(ch)) || IsDigit(static_cast<BYTE>(ch)) || ch == '+' || ch == '-' || ch == '.';
}

}  // namespace

CString OvcHtmlText(LPCSTR text)
{
    return Escape(text, "&<>\"");
}

CString OvcHtmlAttribute(LPCSTR text)
{
    return Escape(text, "\"&");
}

bool OvcIsServedAddress(LPCSTR address)
{
    if (!address)
        return false;
    // A scheme is what comes before the first ":" that precedes any "/",
    // "\", "?" or "#"; a text with no such ":" is relative. Anything in
    // that part but plain scheme characters (blanks, tabs, controls that a
    // browser would drop) makes the address refused rather than guessed.
    const char* colon = nullptr;
    for (const char* at = address; *at; ++at) {
        if (*at == '/' || *at == '\\' || *at == '?' || *at == '#')
            break;
        if (*at == ':') {
            colon = at;
            break;
        }
    }
    if (!colon)
        return true;
    const CString scheme(address, static_cast<int>(colon - address));
    for (int i = 0; i < scheme.GetLength(); ++i) {
        if (!IsSchemeChar(scheme[i]))
            return false;
    }
    return scheme.CompareNoCase("orvp") == 0 || scheme.CompareNoCase("http") == 0 ||
           scheme.CompareNoCase("https") == 0;
}

bool OvcIsListedBase(const ClNfDataBase* base)
{
    return base && base->m_dwIsSystem == 0 && base->GetName() && *base->GetName();
}

bool OvcStorageInGroup(const ClNfStorageInfo* storage, LPCSTR groupId)
{
    return storage && storage->m_strGroup.CompareNoCase(groupId ? groupId : "") == 0;
}
