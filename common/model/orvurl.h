// ClOrvURL: an object address split into its six parts.
//
//   protocol ":" "//" name-space "/" object-path "::" path "?" query "#" anchor
//
// - protocol: before the first ":"; "orvp" (any case) for the system's own
//   addresses, empty for a plain file path. A one-letter protocol is a drive
//   letter, so 'c:\dir\a.htm' is all path.
// - name space: after "//" up to the next "/": a base GUID in braces, a name
//   of the name-space table, or an ini macro such as "<DbID>".
// - object path: up to "::"; "/"-separated object ids, the first one the
//   object's GUID in braces. Without "::" a path that begins with "{" (or an
//   encoded "%7B") is taken as the object path.
// - path: the place inside the object (a document path "|0x...|0x...", a
//   file name, a relative path), up to "?" or "#".
// - query and anchor: both orders are read; GetUrl writes the query first.
//
// Every part is an owned text, empty rather than null, and stored without
// surrounding blanks. The flags are carried for the users of an address:
// no operation here reads them, copying copies them.
//
// Parse first URL-decodes the whole text (character references, then percent
// escapes); it fails only for a null text. Composing writes "::" when the
// separator flag is set, or when both the object path and the path are
// non-empty; so 'Orvp://{A}/{B}' composes back unchanged.
//
// ClOrvParam derives from this class and appends its own virtual operations
// after the ones declared here, in this order.
#pragma once

#include "platform/com/guid.h"
#include "platform/framework/cstring.h"
#include "platform/framework/object.h"

class ClOrvURL : public CObject {
    DECLARE_DYNCREATE(ClOrvURL)

public:
    ClOrvURL();
    ClOrvURL(const ClOrvURL& other);
    // Parse of the text without lower-casing.
    explicit ClOrvURL(LPCSTR text);
    ~ClOrvURL() override;

    virtual ClOrvURL& operator=(const ClOrvURL& other);
    // Decodes (lower-cased with the flag) and splits the text. 1, or 0 for a
    // null text or a decoding error, which leave the address unchanged.
    virtual int Parse(LPCSTR text, int lowerCase);
    // Fills the missing protocol, name space and object path from other,
    // keeps its own path with its "." and ".." segments collapsed.
    virtual void CombineObjSpace(const ClOrvURL* other);
    // Fills the missing protocol, name space and object path from other and
    // joins its own path, as relative, to other's path.
    virtual void Combine(const ClOrvURL* other);
    // Resolves other, possibly relative, against this address; the result
    // stays here.
    virtual void CombineUrl(const ClOrvURL* other);
    // 1 when protocol, name space, object path and path are equal ignoring
    // case; query, anchor and flags are not compared.
    virtual int IsSimilarity(const ClOrvURL* other) const;

    // URL-decodes text into out (character references first, then percent
    // escapes), lower-cased with the flag. 1, or 0 for a null argument.
    static int Decode(LPCSTR text, CString* out, int lowerCase);

    // The address text into out; "::" even without an object path when
    // separator is set. out's text, or null for a null out.
    LPCSTR GetUrl(CString* out, int separator = 0) const;
    // "//" name-space [separator extra] "/" object-path into out; the
    // separator is "." when 0. out's text, or null for a null out.
    LPCSTR GetObjSpace(CString* out, LPCSTR extra = nullptr, char separator = 0) const;

    // Base ids: the name space read as a GUID.
    int DbidIsEqual(const ClOrvURL* other) const;
    int ObjIdIsEqual(const ClOrvURL* other) const;
    // The name space when it is a GUID text, else null.
    LPCSTR GetStDbid() const;
    // guid filled and returned, or null when the name space is no GUID.
    GUID* GetDbid(GUID* guid) const;
    // 1, or 0 when the GUID cannot be written.
    int SetDbid(const GUID& guid);

    // Object ids: the first element of the object path (split at "/" and "\").
    // out is emptied first; null when out is null, there is no element, or
    // (guidOnly) the element is no GUID text.
    LPCSTR GetStObjID(CString* out, int guidOnly) const;
    GUID* GetObjID(GUID* guid) const;
    // Replaces the first element (or makes the only one) and joins the
    // elements with "/". 1, or 0 when the GUID cannot be written.
    int SetObjID(const GUID& guid);

    CString m_strProtocol;
    CString m_strNameSpace;
    CString m_strObjPath;
    CString m_strPath;
    CString m_strAnchor;
    CString m_strQuery;
    DWORD m_dwFlags = 0;

protected:
    // Copies the six parts and the flags; 0 for null.
    int _Copy(const ClOrvURL* other);

    // The one scanning step over [start, end): with a stop character, out is
    // the trimmed text before the first one and scanning goes on after it
    // (no stop before the end: out empty, scanning stays at start); without
    // one, out is the trimmed text up to end and scanning goes on at end.
    // A null start gives null; a null end or one before start means the end
    // of the text.
    const char* Item_Parse(CString& out, const char* start, const char* end, char stop = 0) const;
    // The protocol before the first ":"; a one-letter piece or one holding
    // "/", "\", "#" or "?" is no protocol and scanning stays at start.
    const char* Prot_Parse(CString& out, const char* start, const char* end) const;
    // "//" then the text up to the next "/" (or end); without "//" empty.
    const char* NameSpace_Parse(CString& out, const char* start, const char* end) const;
    // Moves a path that begins with "{" (or "%7B") into an empty object path.
    void CorrectObjPath();
};
