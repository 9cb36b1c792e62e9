// ClSfcPath: a file path text that compares and combines the way Windows
// file names behave: case-insensitive (Windows-1251 upper case) and with
// "/" equal to "\".
//
// CollapseDots works on the canonical form and applies every deletion at
// the same place in the text itself, so the text keeps its case and slash
// style:
//   1. it starts after the first ":" (if any) and the slashes after it;
//   2. "." parts at that start are removed;
//   3. every "\.\" becomes "\";
//   4. past further slashes, every "\..\" is removed together with the part
//      before it, unless that part is itself ".." (begins with "."), which is
//      stepped over. A ".." at the very start or above the root stays.
//
// Combine (other): empty changes nothing; "\\..." or a text with ":"
// replaces the path; "\..." is rooted at this path's drive (through its
// ":") or, for a network path, its server and share, else it replaces the
// path; anything else replaces the part after this path's last slash. Then
// the dots are collapsed.
#pragma once

#include "platform/framework/collhelp.h"
#include "platform/framework/cstring.h"

// The key type under which ClSfcPath serves as a framework map key.
struct LPCTPATH {
    LPCSTR m_pszPath;
    operator LPCSTR() const { return m_pszPath; }
};

class ClSfcPath {
public:
    static const char chCanonicSlash;     // '\'
    static const char chNonCanonicSlash;  // '/'

    ClSfcPath() = default;
    ClSfcPath(LPCSTR text) : m_strPath(text) {}
    ClSfcPath(const ClSfcPath& other) = default;
    ~ClSfcPath() = default;

    ClSfcPath& operator=(const ClSfcPath& other) = default;
    ClSfcPath& operator=(const CString& text);
    ClSfcPath& operator=(char ch);
    ClSfcPath& operator=(LPCSTR text);
    ClSfcPath& operator=(LPCWSTR text);
    ClSfcPath& operator=(const unsigned char* text);

    static bool IsSlash(char ch) { return ch == chCanonicSlash || ch == chNonCanonicSlash; }
    bool IsSlash(int position) const;
    // The character at the position; 0 outside the text.
    char GetAt(int position) const;
    char operator[](int position) const { return GetAt(position); }

    operator LPCSTR() const { return m_strPath; }
    const CString& GetText() const { return m_strPath; }

    // "/" becomes "\" and the text is upper-cased.
    void Canonicalize();
    // Compares the canonical forms byte by byte: 0 when equal.
    int ComparePath(LPCSTR text) const;
    void CollapseDots();
    ClSfcPath& Combine(LPCSTR text);
    // The text up to and including its last slash, or empty.
    CString& GetPath(CString& out) const;
    // The text after its last slash (all of it when there is none).
    CString& GetFileName(CString& out) const;

private:
    int LastSlash() const;

    CString m_strPath;
};

// The canonical form of a path text.
CString SfcCanonicalPath(LPCSTR text);

// The map-key helpers: the class library's string hash of the canonical
// text, and equality by ComparePath.
template <>
UINT HashKey<LPCTPATH>(LPCTPATH key);
template <>
BOOL CompareElements<ClSfcPath, LPCTPATH>(const ClSfcPath* element, const LPCTPATH* key);

// ClSfcPath::Combine of base with other into out; a null out is made with
// new and owned by the caller. Returns out.
CString* SfcCombinePath(LPCSTR base, LPCSTR other, CString* out);
// ClSfcPath::CollapseDots on the text, in place.
void SfcCollapseDotsInPath(CString& text);
