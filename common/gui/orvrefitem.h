// ClRefItem: one line of a base's reference file, "identifier address",
// and OrvGetRefUrl, which resolves a reference address through that file.
//
// A reference address names the reference object and keeps the identifier
// as its path (after "::"); elements of the object part after the object id
// name a file below the base's "ReferFile" file path. The identifier
// "DEFAULT" answers for identifiers the file lacks.
#pragma once

#include "classlib/services/sfcfilestring.h"
#include "platform/com/guid.h"
#include "platform/framework/cstring.h"

class ClOrvParam;

// {3A07E780-1958-11D4-866F-444553540000}
extern const GUID OID_Reference;

class ClRefItem : public ClSfcFileStringItem {
    DECLARE_DYNCREATE(ClRefItem)

public:
    ClRefItem() = default;
    ClRefItem(LPCSTR id, LPCSTR url) : m_strID(id), m_strUrl(url) {}

    // Leading blanks skipped; an empty rest gives no item; the identifier
    // runs to the first blank and the trimmed rest is the address.
    BOOL Create(const char* line) override;
    // Identifier and address, each trimmed, joined by one blank. An
    // identifier of white space alone stays as it is, and one beginning
    // with ';' gets a blank in front, so that every item read from a file
    // is read back from its line.
    const char* Save(CString* text) const override;
    BOOL Copy(const ClSfcFileStringItem* item) override;
    // Identifiers equal ignoring case.
    BOOL IsEqual(ClSfcFileStringItem* item) const override;

    // Whether id survives a write and a read as one identifier: not empty,
    // no white space (which the write trims or the read splits at), and not
    // starting with ';' (a comment).
    static bool IsStorableID(LPCSTR id);

    static constexpr char kDefaultID[] = "DEFAULT";

    CString m_strID;
    CString m_strUrl;
};

// The base key that holds the reference file's path.
inline constexpr char kOrvRefFileKey[] = "ReferFile";

// Resolves a reference address: the stored address of its identifier (or
// of "DEFAULT") copied into out and returned, or null. The file is the
// base's "ReferFile" combined with the object part's elements after the
// object id; an element that is "." or ".." or holds ':' is refused, so
// an address can never name a file outside that place.
LPCSTR OrvGetRefUrl(ClOrvParam* address, CString* out);
