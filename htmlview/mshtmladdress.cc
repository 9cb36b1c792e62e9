#include "htmlview/mshtmladdress.h"

#include <string_view>

#include "base/texthelp.h"
#include "platform/win/codepage.h"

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

std::string MsHtmlContentType(const std::string& displayName)
{
    const size_t dot = displayName.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    const std::string_view extension = std::string_view(displayName).substr(dot, 4);
    return Cp1251EqualNoCase(extension, ".htm") ? "text/html" : std::string();
}
