// ClOrvURL: construction, decoding, splitting and composing.
#include "common/model/orvurl.h"

#include <cstring>

#include "classlib/services/htmlparser.h"

// Turns an address text into parts and back. Parse decodes the text once, then moves a cursor from
// left to right, each scanning step returning where the next one goes on. The steps work on
// pointers into the decoded copy, which must outlive the scan, while the parts are texts of their
// own. GetUrl composes from the parts, taking the name space and object path from GetObjSpace, and
// does not encode characters again.
IMPLEMENT_DYNCREATE(ClOrvURL, CObject)

namespace {

// The part as a text: [begin, end), trimmed of blanks on both sides.
CString Piece(const char* begin, const char* end)
{
    CString piece(begin, static_cast<int>(end - begin));
    piece.Trim();
    return piece;
}

// The first occurrence of ch in [begin, end), or null.
const char* FindIn(const char* begin, const char* end, char ch)
{
    return begin < end ? static_cast<const char*>(std::memchr(begin, ch, static_cast<size_t>(end - begin)))
                       : nullptr;
}

}  // namespace

ClOrvURL::ClOrvURL() = default;

ClOrvURL::ClOrvURL(const ClOrvURL& other) : CObject()
{
    _Copy(&other);
}

ClOrvURL::ClOrvURL(LPCSTR text)
{
    // A virtual call in a constructor runs this class's Parse; a text that cannot be decoded
    // leaves all parts empty.
    Parse(text, 0);
}

ClOrvURL::~ClOrvURL() = default;

ClOrvURL& ClOrvURL::operator=(const ClOrvURL& other)
{
    if (this != &other)
        _Copy(&other);
    return *this;
}

int ClOrvURL::_Copy(const ClOrvURL* other)
{
    if (!other)
        return 0;
    m_strProtocol = other->m_strProtocol;
    m_strNameSpace = other->m_strNameSpace;
    m_strObjPath = other->m_strObjPath;
    m_strPath = other->m_strPath;
    m_strAnchor = other->m_strAnchor;
    m_strQuery = other->m_strQuery;
    m_dwFlags = other->m_dwFlags;
    return 1;
}

int ClOrvURL::Decode(LPCSTR text, CString* out, int lowerCase)
{
    if (!text || !out)
        return 0;
    CString work(text);
    // Both decoding passes only ever shrink the text, so they run in place.
    char* buffer = work.GetBuffer(work.GetLength());
    const HRESULT hr = ClSfcHTMLParser::UrlDecode(buffer, buffer, 1);
    work.ReleaseBuffer(-1);
    if (FAILED(hr))
        return 0;
    if (lowerCase)
        work.MakeLower();
    *out = work;
    return 1;
}

const char* ClOrvURL::Item_Parse(CString& out, const char* start, const char* end, char stop) const
{
    out.Empty();
    if (!start)
        return nullptr;
    if (!end || end < start)
        end = start + std::strlen(start);
    if (stop) {
        const char* found = FindIn(start, end, stop);
        if (!found)
            return start;
        out = Piece(start, found);
        return found + 1;
    }
    out = Piece(start, end);
    return end;
}

const char* ClOrvURL::Prot_Parse(CString& out, const char* start, const char* end) const
{
    const char* next = Item_Parse(out, start, end, ':');
    // In "c:\dir" the piece is "c", a drive letter; in "dir/a:b" it is "dir/a", whose slash shows
    // that the colon belongs to a later part. Both go back to start so that nothing is lost from
    // the path.
    if (out.GetLength() == 1 || out.FindOneOf("/\\#?") >= 0) {
        out.Empty();
        return start;
    }
    return next;
}

const char* ClOrvURL::NameSpace_Parse(CString& out, const char* start, const char* end) const
{
    out.Empty();
    if (!start)
        return nullptr;
    if (!end || end < start)
        end = start + std::strlen(start);
    if (end - start < 2 || start[0] != '/' || start[1] != '/')
        return start;
    const char* name = start + 2;
    const char* slash = FindIn(name, end, '/');
    if (slash) {
        out = Piece(name, slash);
        return slash + 1;
    }
    // Without a closing slash the rest is all name space: "//base" leaves nothing for the path.
    out = Piece(name, end);
    return end;
}

void ClOrvURL::CorrectObjPath()
{
    if (!m_strObjPath.IsEmpty() || m_strPath.IsEmpty())
        return;
    // The length test keeps the indexes 1 and 2 inside the text.
    const bool brace = m_strPath[0] == '{' || (m_strPath.GetLength() >= 3 && m_strPath[0] == '%' &&
                                               m_strPath[1] == '7' && (m_strPath[2] == 'B' || m_strPath[2] == 'b'));
    if (brace) {
        m_strObjPath = m_strPath;
        m_strPath.Empty();
    }
}

int ClOrvURL::Parse(LPCSTR text, int lowerCase)
{
    CString decoded;
    if (!Decode(text, &decoded, lowerCase))
        return 0;
    m_strProtocol.Empty();
    m_strNameSpace.Empty();
    m_strObjPath.Empty();
    m_strPath.Empty();
    m_strAnchor.Empty();
    m_strQuery.Empty();

    const char* begin = decoded.GetString();
    const char* end = begin + decoded.GetLength();
    const char* separator = std::strstr(begin, "::");
    // Protocol and name space are sought only before "::". Without this bound, "{A}::b" would give
    // its first colon to the protocol, which would become "{A}".
    const char* head = separator ? separator : end;

    const char* at = Prot_Parse(m_strProtocol, begin, head);
    at = NameSpace_Parse(m_strNameSpace, at, head);
    if (separator) {
        m_strObjPath = Piece(at, separator);
        at = separator + 2;
    }

    // The search starts behind the "::" when there is one, so a "#" or "?" before it does not cut
    // the path.
    const char* hash = FindIn(at, end, '#');
    const char* question = FindIn(at, end, '?');
    const char* pathEnd = end;
    if (hash && hash < pathEnd)
        pathEnd = hash;
    if (question && question < pathEnd)
        pathEnd = question;
    m_strPath = Piece(at, pathEnd);
    CorrectObjPath();

    // Whichever mark comes first ends its part at the other: "p#a?q" and "p?q#a" both give path
    // "p", anchor "a" and query "q". Only the first of each mark counts, so "p?a?b" has the query
    // "a?b".
    if (hash)
        m_strAnchor = Piece(hash + 1, question && question > hash ? question : end);
    if (question)
        m_strQuery = Piece(question + 1, hash && hash > question ? hash : end);
    return 1;
}

LPCSTR ClOrvURL::GetObjSpace(CString* out, LPCSTR extra, char separator) const
{
    if (!out)
        return nullptr;
    out->Empty();
    const bool hasExtra = extra && *extra;
    if (!m_strNameSpace.IsEmpty() || hasExtra) {
        *out = "//";
        *out += m_strNameSpace;
        // Name space "A" with extra "b" gives "//A.b"; with an empty name space it gives "//b".
        if (hasExtra) {
            if (!m_strNameSpace.IsEmpty())
                *out += separator ? separator : '.';
            *out += extra;
        }
    }
    if (!m_strObjPath.IsEmpty()) {
        // The slash only divides: an object path with nothing before it is written without one.
        if (m_strObjPath[0] != '/' && !out->IsEmpty())
            *out += '/';
        *out += m_strObjPath;
    }
    return out->GetString();
}

LPCSTR ClOrvURL::GetUrl(CString* out, int separator) const
{
    if (!out)
        return nullptr;
    out->Empty();
    if (!m_strProtocol.IsEmpty()) {
        *out = m_strProtocol;
        *out += ':';
    }
    CString space;
    GetObjSpace(&space);
    if (!space.IsEmpty()) {
        *out += space;
        // The divider keeps the path apart from what precedes it when the text is parsed again:
        // name space "A" with path "b" gives "//A/b", and with object path "{B}" as well it gives
        // "//A/{B}::b".
        if (separator || (!m_strObjPath.IsEmpty() && !m_strPath.IsEmpty()))
            *out += "::";
        else if (!m_strPath.IsEmpty() && m_strPath[0] != '/')
            *out += '/';
    }
    *out += m_strPath;
    if (!m_strQuery.IsEmpty()) {
        *out += '?';
        *out += m_strQuery;
    }
    if (!m_strAnchor.IsEmpty()) {
        *out += '#';
        *out += m_strAnchor;
    }
    return out->GetString();
}
