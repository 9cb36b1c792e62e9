/*
 * Builds the address a page is shown under and picks its content type, looking at the bytes first,
 * then at the name's extension, and falling back to plain text.
 */
#include "htmlview/mshtmladdress.h"

#include <string_view>

#include "base/texthelp.h"
#include "platform/html/htmlsniff.h"
#include "platform/win/codepage.h"
#include "platform/win/mimetype.h"

std::string MsHtmlDisplayName(const char* path, const char* nameSpace)
{
    std::string name = "Orvp://";
    name += nameSpace ? nameSpace : "";
    name += '/';
    if (path)
        name += path;
    std::u16string wide = AnsiToUtf16(name);
    SrvUrlCharReplaceW(reinterpret_cast<WCHAR*>(wide.data()), L'\\', L'/');
    return Utf16ToAnsi(wide);
}

std::string MsHtmlContentType(const std::string& displayName, const std::string& bytes)
{
    if (HtmlLooksLikePage(bytes))
        return "text/html";
    const std::string_view name = std::string_view(displayName).substr(0, displayName.find_first_of("?#"));
    if (const char* type = FindMimeFromName(name))
        return type;
    const size_t dot = name.rfind('.');
    // Four characters are compared, so ".html" passes too. A slash after the dot means it belongs
    // to a folder, as in "a.htm/b".
    if (dot != std::string_view::npos && name.find('/', dot) == std::string_view::npos &&
        Cp1251EqualNoCase(name.substr(dot, 4), ".htm"))
        return "text/html";
    return "text/plain";
}
