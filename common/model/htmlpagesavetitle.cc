// OvcFindHtmlTitle: the title of an HTML file read through a mapped view,
// or of an HTML text in memory.
#include <cstring>

#include "base/texthelp.h"
#include "classlib/services/htmlparser.h"
#include "common/model/htmlpagesave.h"
#include "common/model/mapfile.h"
#include "platform/win/fileapi.h"
#include "platform/win/mimetype.h"

namespace {

// The first place in [at, end) where pattern (a tag, so starting with
// '<', which has no other case) follows, without regard to case; end when
// there is none. Only the places that hold a '<' are compared.
const char* FindNoCase(const char* at, const char* end, const char* pattern)
{
    const size_t length = std::strlen(pattern);
    for (; static_cast<size_t>(end - at) >= length; ++at) {
        at = static_cast<const char*>(std::memchr(at, '<', static_cast<size_t>(end - at)));
        if (at == nullptr || static_cast<size_t>(end - at) < length)
            return end;
        size_t i = 1;
        while (i < length && AnsiCharUpper(static_cast<BYTE>(at[i])) == AnsiCharUpper(static_cast<BYTE>(pattern[i])))
            ++i;
        if (i == length)
            return at;
    }
    return end;
}

}  // namespace

CString& OvcFindHtmlTitleText(const char* text, size_t size, CString& out)
{
    out.Empty();
    const char* end = text + size;
    const char* start = FindNoCase(text, end, "<title>");
    if (start == end)
        return out;
    start += std::strlen("<title>");
    const char* stop = FindNoCase(start, end, "</title>");
    CString title(start, static_cast<int>(stop - start));
    title.TrimRight(" \r\n");
    title.TrimLeft(" \r\n");
    // The decoder and the shrinker work in place on a zero-terminated text.
    const int length = title.GetLength();
    char* buffer = title.GetBuffer(length);
    ClSfcHTMLParser::HtmlDecode(buffer, buffer);
    ClSfcHTMLParser::RemoveDoubleSpaces(buffer, 1);
    title.ReleaseBuffer();
    out = title;
    return out;
}

CString& OvcFindHtmlTitle(LPCSTR fileName, CString& out)
{
    out.Empty();
    const char* type = fileName ? FindMimeFromName(fileName) : nullptr;
    if (!type || StrCmpIC(type, "text/html") != 0)
        return out;
    DWORD size = 0;
    const char* view = static_cast<const char*>(OvcMapFile(fileName, GENERIC_READ, &size, nullptr));
    if (!view)
        return out;
    OvcFindHtmlTitleText(view, size, out);
    OvcUnmapFile(view);
    return out;
}
