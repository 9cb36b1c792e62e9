#include "htmlview/mshtmlprotocol.h"

#include <algorithm>
#include <vector>

#include "classlib/services/htmlparser.h"
#include "classlib/services/sfcpath.h"
#include "common/model/namespacetable.h"
#include "common/model/orvurl.h"
#include "platform/win/codepage.h"
#include "platform/win/mimetype.h"
#include "contracts/tavinterfaces.h"

namespace {

// The open mode the storage's streams are asked with.
constexpr unsigned long kStreamMode = 0x20;

struct ClOrvpFailure {
    DWORD m_code;
    const char* m_text;
};
constexpr ClOrvpFailure kNoNameSpace{2, "NameSpace is Empty"};
constexpr ClOrvpFailure kNotRegistered{3, "TavFileStorage error"};
constexpr ClOrvpFailure kNoStream{4, "Create IStream error"};
constexpr ClOrvpFailure kNoStat{5, "IStream::Stat failed"};

HRESULT Fail(ClMsHtmlOrvpAnswer& answer, const ClOrvpFailure& failure)
{
    answer.m_hr = E_FAIL;
    answer.m_code = failure.m_code;
    answer.m_text = failure.m_text;
    return E_FAIL;
}

// The percent escapes of text decoded; false when one gave a zero byte.
// Escaped bytes that read as UTF-8 are that text in Windows-1251; others
// stay as they are.
bool Decode(std::string_view text, std::string& out)
{
    if (text.find('\0') != std::string_view::npos)
        return false;
    // The decoder writes a C string; the buffer starts without zeros, so
    // its last zero is the terminator and any before it was decoded.
    std::vector<char> buffer(text.size() + 1, 1);
    const std::string in(text);
    ClSfcHTMLParser::UrlDecode(buffer.data(), in.c_str(), 0);
    const auto terminator = std::find(buffer.rbegin(), buffer.rend(), '\0');
    const size_t length = buffer.rend() - terminator - 1;
    if (std::find(buffer.begin(), buffer.begin() + length, '\0') != buffer.begin() + length)
        return false;
    const std::string bytes(buffer.data(), length);
    const bool utf8 = Utf16ToUtf8(Utf8ToUtf16(bytes)) == bytes;
    out = utf8 ? Utf8ToAnsi(bytes) : bytes;
    return true;
}

// The decoded path with slashes for backslashes and its "." and ".."
// elements collapsed; false when it leaves the storage's root: absolute, a
// drive, or a ".." that had no element to remove.
bool StoragePath(std::string_view text, std::string& out)
{
    std::string decoded;
    if (!Decode(text, decoded))
        return false;
    std::replace(decoded.begin(), decoded.end(), '\\', '/');
    CString collapsed(decoded.c_str());
    SfcCollapseDotsInPath(collapsed);
    out = collapsed.GetString();
    if (!out.empty() && out[0] == '/')
        return false;
    if (out.find(':') != std::string::npos)  // a drive, or no Windows file name
        return false;
    for (size_t start = 0; start <= out.size();) {
        size_t end = out.find('/', start);
        if (end == std::string::npos)
            end = out.size();
        if (std::string_view(out).substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The stream of path in the file storage registered under nameSpace.
HRESULT OpenStream(const std::string& nameSpace, const std::string& path, ClMsHtmlOrvpAnswer& answer)
{
    IUnknown* registered = nullptr;
    if (FAILED(OvcNameSpaceTable.Get(nameSpace.c_str(), &registered)) || !registered)
        return Fail(answer, kNotRegistered);
    TavFileStorage* storage = nullptr;
    HRESULT hr = registered->QueryInterface(IID_TavFileStorage, reinterpret_cast<void**>(&storage));
    registered->Release();
    if (FAILED(hr) || !storage)
        return Fail(answer, kNotRegistered);
    IStream* opened = nullptr;
    hr = storage->OpenStream(path.c_str(), kStreamMode, &opened);
    storage->Release();
    if (opened) {
        if (SUCCEEDED(hr))
            opened->QueryInterface(IID_IStream, reinterpret_cast<void**>(&answer.m_stream));
        opened->Release();
    }
    return answer.m_stream ? S_OK : Fail(answer, kNoStream);
}

}  // namespace

ClMsHtmlOrvpAnswer::~ClMsHtmlOrvpAnswer()
{
    if (m_stream)
        m_stream->Release();
}

HRESULT MsHtmlOrvpStart(std::string_view address, ClMsHtmlOrvpAnswer& answer)
{
    answer.m_hr = S_FALSE;
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos || address.substr(colon + 1, 2) != "//")
        return S_FALSE;
    const size_t slash = address.find('/', colon + 3);
    if (slash == std::string_view::npos)
        return S_FALSE;

    std::string nameSpace, path;
    const bool decoded = Decode(address.substr(colon + 3, slash - colon - 3), nameSpace);
    if (decoded && nameSpace.empty())
        return Fail(answer, kNoNameSpace);
    if (!decoded)
        return Fail(answer, kNotRegistered);  // a zero byte names nothing registered
    if (!StoragePath(address.substr(slash + 1), path))
        return Fail(answer, kNoStream);
    if (FAILED(OpenStream(nameSpace, path, answer)))
        return E_FAIL;

    STATSTG stat{};
    if (FAILED(answer.m_stream->Stat(&stat, STATFLAG_NONAME))) {
        answer.m_stream->Release();
        answer.m_stream = nullptr;
        return Fail(answer, kNoStat);
    }
    answer.m_size = static_cast<uint32_t>(stat.cbSize.QuadPart);
    answer.m_contentType = MsHtmlOrvpContentType(path);
    answer.m_hr = S_OK;
    return S_OK;
}

std::string MsHtmlOrvpContentType(std::string_view address)
{
    const char* type = FindMimeFromName(address);
    return type ? type : std::string();
}

bool MsHtmlOrvpCombineUrl(const char* base, const char* relative, std::string* out)
{
    ClOrvURL resolved;
    ClOrvURL other;
    if (!out || !resolved.Parse(base, 0) || !other.Parse(relative, 0))
        return false;
    resolved.CombineUrl(&other);
    resolved.m_strPath.Replace('\\', '/');
    CString text;
    resolved.GetUrl(&text, 0);
    *out = text.GetString();
    return true;
}
