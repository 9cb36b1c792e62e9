/*
 * Compares and rebuilds paths as text for copying a base to another folder. Comparisons use
 * canonical spelling, while results are cut from the caller's own spelling, so case survives in
 * them. OrvPathRest is the common step: moving a path and rewriting a setup value both put a new
 * root before the rest it returns. Only the overlap test first expands its paths to their full
 * form.
 */
#include "shell/admin/dbcopypaths.h"

#include <algorithm>
#include <string>

#include "classlib/services/sfcpath.h"
#include "platform/win/winpath.h"

namespace {

// The position of the '.' of the last part, or -1.
int LastPartDot(const CString& path)
{
    const int dot = path.ReverseFind('.');
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    // A dot in a folder name does not count: in "C:\a.b\file" the dot is at 4 and the last
    // separator at 6, so the result is -1.
    return dot > slash ? dot : -1;
}

// The full form in canonical spelling without trailing separators.
BOOL CanonicalFull(LPCSTR path, CString* out)
{
    std::string full;
    if (path == nullptr || *path == '\0' || WinFullPath(path, &full) != 0)
        return FALSE;
    // A trailing separator would break the boundary test in WithinOrSame. A drive root "C:\"
    // becomes "C:", which still holds "C:\X".
    while (full.size() > 1 && full.back() == '\\')
        full.pop_back();
    *out = SfcCanonicalPath(full.c_str());
    return TRUE;
}

BOOL WithinOrSame(const CString& path, const CString& root)
{
    const int length = root.GetLength();
    return path == root || (path.GetLength() > length && path.Left(length) == root && path[length] == '\\');
}

}  // namespace

CString OrvBackslashed(LPCSTR path)
{
    CString text = path;
    text.Replace('/', '\\');
    if (text.Right(1) == "\\")
        text = text.Left(text.GetLength() - 1);
    return text;
}

BOOL OrvPathRest(LPCSTR path, LPCSTR root, CString* rest)
{
    const CString canonPath = SfcCanonicalPath(path), canonRoot = SfcCanonicalPath(root);
    // An empty root is refused because it would otherwise hold any path starting with "\". The cut
    // below applies the canonical root's length to the original text, so both spellings must be
    // equally long: root "C:\Src" (6) and path "c:\src\A.ini" give "\A.ini".
    if (canonRoot.IsEmpty() || !WithinOrSame(canonPath, canonRoot))
        return FALSE;
    *rest = CString(path).Mid(canonRoot.GetLength());
    return TRUE;
}

BOOL OrvMovePath(LPCSTR path, LPCSTR root, LPCSTR dest, CString* out)
{
    CString rest;
    // A rest of one character is only the separator after the root, which leaves nothing to move.
    if (!OrvPathRest(path, root, &rest) || rest.GetLength() < 2)
        return FALSE;
    // The added separator lets a final ".." be found as well, while a name like "a..b" still
    // passes.
    const CString parts = SfcCanonicalPath(rest) + "\\";
    if (parts.Find("\\.\\") >= 0 || parts.Find("\\..\\") >= 0)
        return FALSE;
    *out = CString(dest) + rest;
    return TRUE;
}

BOOL OrvRewriteSetupValue(LPCSTR value, LPCSTR root, LPCSTR replacement, CString* out)
{
    CString rest;
    if (!OrvPathRest(value, root, &rest))
        return FALSE;
    *out = CString(replacement) + rest;
    return TRUE;
}

BOOL OrvFoldersOverlap(LPCSTR first, LPCSTR second)
{
    CString a, b;
    if (!CanonicalFull(first, &a) || !CanonicalFull(second, &b))
        return TRUE;
    return WithinOrSame(a, b) || WithinOrSame(b, a);
}

BOOL OrvEditableIniPath(LPCSTR path, CString* out)
{
    CString text = path;
    const int dot = LastPartDot(text);
    if (dot < 0)
        return FALSE;
    text.Insert(dot, 'E');
    *out = text;
    return TRUE;
}

BOOL OrvReplaceExtension(LPCSTR path, LPCSTR extension, CString* out)
{
    const CString text = path;
    const int dot = LastPartDot(text);
    if (dot < 0)
        return FALSE;
    *out = text.Left(dot) + extension;
    return TRUE;
}

CString OrvLastPart(LPCSTR path)
{
    const CString text = path;
    // Without a separator both searches give -1, so Mid(0) returns the whole text.
    return text.Mid(std::max(text.ReverseFind('\\'), text.ReverseFind('/')) + 1);
}
