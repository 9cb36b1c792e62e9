/*
 * Edits, joins and compares Windows paths while the stored text keeps its letter case and slash
 * style. Matching goes through SfcCanonicalPath, which yields upper case with backslashes, and the
 * hash and key comparison use the same form. Combine chooses how much of the old path to keep and
 * then lets CollapseDots tidy the result. The free functions at the end run the same steps on a
 * temporary ClSfcPath.
 */
#include "classlib/services/sfcpath.h"

// CollapseDots searches the canonical text for literal backslashes, so this value must stay a
// backslash.
const char ClSfcPath::chCanonicSlash = '\\';
const char ClSfcPath::chNonCanonicSlash = '/';

namespace {

// The text and its canonical form, changed together.
struct TwinText {
    // Both strings must keep equal length, since an index found in m_canon is used to cut m_text.
    std::string m_text;
    std::string m_canon;

    void Erase(size_t at, size_t count)
    {
        m_text.erase(at, count);
        m_canon.erase(at, count);
    }
};

}  // namespace

CString SfcCanonicalPath(LPCSTR text)
{
    CString canon(text);
    canon.Replace(ClSfcPath::chNonCanonicSlash, ClSfcPath::chCanonicSlash);
    canon.MakeUpper();
    return canon;
}

ClSfcPath& ClSfcPath::operator=(const CString& text)
{
    m_strPath = text;
    return *this;
}

ClSfcPath& ClSfcPath::operator=(char ch)
{
    m_strPath = ch;
    return *this;
}

ClSfcPath& ClSfcPath::operator=(LPCSTR text)
{
    m_strPath = text;
    return *this;
}

ClSfcPath& ClSfcPath::operator=(LPCWSTR text)
{
    m_strPath = text;
    return *this;
}

ClSfcPath& ClSfcPath::operator=(const unsigned char* text)
{
    m_strPath = text;
    return *this;
}

bool ClSfcPath::IsSlash(int position) const
{
    return IsSlash(GetAt(position));
}

char ClSfcPath::GetAt(int position) const
{
    // Out of range gives NUL, so Combine can probe positions 0 and 1 of a short path without a
    // length check.
    return position >= 0 && position < m_strPath.GetLength() ? m_strPath[position] : '\0';
}

void ClSfcPath::Canonicalize()
{
    m_strPath = SfcCanonicalPath(m_strPath);
}

int ClSfcPath::ComparePath(LPCSTR text) const
{
    return SfcCanonicalPath(m_strPath).Compare(SfcCanonicalPath(text));
}

void ClSfcPath::CollapseDots()
{
    TwinText t{std::string(m_strPath), std::string(SfcCanonicalPath(m_strPath))};
    std::string& c = t.m_canon;

    // 1. After the drive's ":" and the slashes that follow it.
    size_t start = 0;
    // In "C:\A" start becomes 3, which keeps the drive and its root slash out of every cut below.
    size_t colon = c.find(':');
    if (colon != std::string::npos) {
        start = colon + 1;
        while (start < c.size() && c[start] == '\\')
            ++start;
    }
    // 2. "." parts at the start.
    while (c.compare(start, 2, ".\\") == 0)
        t.Erase(start, 2);
    // 3. "\.\" down to "\".
    for (size_t at = c.find("\\.\\", start); at != std::string::npos; at = c.find("\\.\\", at))
        t.Erase(at + 1, 2);
    // 4. "\..\" with the part before it.
    while (start < c.size() && c[start] == '\\')
        ++start;
    // start is the fixed floor for cuts; from is only where the next search begins.
    size_t from = start;
    for (size_t at = c.find("\\..\\", from); at != std::string::npos; at = c.find("\\..\\", from)) {
        size_t partStart = start;
        size_t slash = c.rfind('\\', at - 1);
        if (slash != std::string::npos && slash >= start)
            partStart = slash + 1;
        if (partStart >= at || c[partStart] == '.') {
            // Without this step the same match would be found forever. "..\..\A" stays as it is.
            from = at + 1;  // no part, or a ".." part: stepped over
            continue;
        }
        // In "C:\A\B\..\C" at is 6 and partStart 5, so five characters go and "C:\A\C" is left.
        t.Erase(partStart, at + 4 - partStart);
        // A cut can expose another pair: "A\B\..\..\C" becomes "A\..\C", then "C".
        from = start;
    }
    m_strPath = t.m_text.c_str();
}

ClSfcPath& ClSfcPath::Combine(LPCSTR text)
{
    if (!text || !*text)
        return *this;
    const CString other(text);
    if (IsSlash(other[0]) && other.GetLength() > 1 && IsSlash(other[1])) {
        m_strPath = other;
    } else if (IsSlash(other[0])) {
        // A single leading slash means the root of the current drive or share: "C:\A" with "\B"
        // gives "C:\B".
        int colon = m_strPath.Find(':');
        if (colon >= 0) {
            m_strPath = m_strPath.Left(colon + 1) + other;
        } else if (IsSlash(0) && IsSlash(1)) {
            // Keep "\\server\share".
            int end = 2;
            // The first pass steps over the slash after the server; the second stops before the
            // slash after the share, because other brings its own.
            for (int part = 0; part < 2; ++part) {
                while (end < m_strPath.GetLength() && !IsSlash(end))
                    ++end;
                if (part == 0 && end < m_strPath.GetLength())
                    ++end;
            }
            m_strPath = m_strPath.Left(end) + other;
        } else {
            m_strPath = other;
        }
    } else if (other.Find(':') >= 0) {
        m_strPath = other;
    } else {
        // Whatever follows the last slash is dropped as a file name, so a base folder needs its
        // trailing slash. "C:\A\f.txt" with "..\g.txt" becomes "C:\A\..\g.txt", then "C:\g.txt".
        m_strPath = m_strPath.Left(LastSlash() + 1) + other;
    }
    CollapseDots();
    return *this;
}

int ClSfcPath::LastSlash() const
{
    for (int i = m_strPath.GetLength() - 1; i >= 0; --i) {
        if (IsSlash(m_strPath[i]))
            return i;
    }
    // Callers add 1, so a path without a slash gives an empty folder and the whole text as file
    // name.
    return -1;
}

CString& ClSfcPath::GetPath(CString& out) const
{
    out = m_strPath.Left(LastSlash() + 1);
    return out;
}

CString& ClSfcPath::GetFileName(CString& out) const
{
    out = m_strPath.Mid(LastSlash() + 1);
    return out;
}

// Must use the same canonical form as CompareElements, or equal paths could land in different
// buckets.
template <>
UINT HashKey<LPCTPATH>(LPCTPATH key)
{
    return HashKey<LPCSTR>(SfcCanonicalPath(key.m_pszPath));
}

template <>
BOOL CompareElements<ClSfcPath, LPCTPATH>(const ClSfcPath* element, const LPCTPATH* key)
{
    return element->ComparePath(key->m_pszPath) == 0;
}

// With a null out the result is a new CString that the caller must delete.
CString* SfcCombinePath(LPCSTR base, LPCSTR other, CString* out)
{
    ClSfcPath path(base);
    path.Combine(other);
    if (!out)
        out = new CString;
    *out = path.GetText();
    return out;
}

void SfcCollapseDotsInPath(CString& text)
{
    ClSfcPath path(text);
    path.CollapseDots();
    text = path.GetText();
}
