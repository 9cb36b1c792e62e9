// ClOrvParamQuery: the query of an address read and written as a parameter
// list, for the parameters that keep state there ("Pos", "LstItem",
// "LstIndex", "LstSortDir", "PltCurView", "PltLstType").
//
// The list is read with ClStrParams::Create (warnings on, default syntax)
// and written back with Combination of all entries, so keys the caller does
// not know stay in the query, and values with blanks or role characters are
// quoted by the list itself.
//
// Quoting cannot protect "#", "?", "%" or "&": an address text is decoded
// as a whole (character references, then percent escapes) before it is
// split into its parts, and its parts are trimmed, so those characters and
// control characters would cut the query short or change meaning. Values
// set here carry them, and "@" itself, as "@" and two upper-case
// hexadecimal digits ("@23" for "#"); decoding leaves that form
// alone, so a value survives both a parameter kept as an object and a trip
// through the address text. A ':' followed by another ':' is escaped the
// same way ("a@3A:b" for "a::b"), as the address would take "::" anywhere
// in its text for the object-path separator; a single ':' stays. Values
// read here turn exactly those escapes back. Plain values ("0xff", "table",
// "c:\dir") are written as they are.
//
// Numbers are written as "0x" and lower-case hexadecimal digits and read as
// unsigned 32-bit values with base prefix detection (SfcReadNumber).
#pragma once

#include "classlib/services/params.h"
#include "platform/framework/cstring.h"
#include "platform/win/types.h"

class ClOrvURL;

class ClOrvParamQuery {
public:
    // Reads the address's query. 1, or 0 when the list cannot be read.
    int Read(const ClOrvURL& url);

    // 1 with the decoded value when the key has a non-empty value, else 0.
    int GetValue(LPCSTR key, CString& value) const;
    // 1 when the key is present at all (its value may be empty).
    int HasKey(LPCSTR key) const;
    // 1 with the number when the key has a non-empty value, else 0.
    int GetNumber(LPCSTR key, DWORD& number) const;

    // Sets the key's value, encoded as described above.
    void SetValue(LPCSTR key, LPCSTR value);
    // Sets the key's value as "0x" and lower-case hexadecimal digits.
    void SetNumber(LPCSTR key, DWORD number);

    // Replaces the address's query by the list written back.
    void WriteTo(ClOrvURL& url) const;

    static CString EncodeValue(LPCSTR value);
    static CString DecodeValue(LPCSTR value);

private:
    ClStrParams m_list;
};
