// OvcFindHtmlTitle: the title of an HTML file read through a mapped view.
#include <cstring>

#include "base/texthelp.h"
#include "classlib/services/htmlparser.h"
#include "common/model/htmlpagesave.h"
#include "common/model/mapfile.h"
#include "platform/win/fileapi.h"
#include "platform/win/mimetype.h"

namespace {

// The first place in [at, end) where pattern follows, without regard to
// case; end when there is none.
const char* FindNoCase(const char* at, const char* end, const char* pattern)
{
    const size_t length = std::strlen(pattern);
    for (; static_cast<size_t>(end - at) >= length; ++at) {
        size_t i = 0;
        while (i < length && AnsiCharUpper(static_cast<BYTE>(at[i])) == AnsiCharUpper(static_cast<BYTE>(pattern[i])))
            ++i;
        if (i == length)
            return at;
    }
    return end;
}

}  // namespace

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
    const char* end = view + size;
    const char* start = FindNoCase(view, end, "<title>");
    if (start != end) {
        start += std::strlen("<title>");
        const char* stop = FindNoCase(start, end, "</title>");
        CString title(start, static_cast<int>(stop - start));
        title.TrimRight(" \r\n");
        title.TrimLeft(" \r\n");
        // The decoder and the shrinker work in place on a zero-terminated text.
        const int length = title.GetLength();
        char* text = title.GetBuffer(length);
        ClSfcHTMLParser::HtmlDecode(text, text);
        ClSfcHTMLParser::RemoveDoubleSpaces(text, 1);
        title.ReleaseBuffer();
        out = title;
    }
    OvcUnmapFile(view);
    return out;
}
