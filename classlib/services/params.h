// ClStrParams: a list of parameters, each a name and a value, read from and
// written to a text such as the query of an object address
// ("LstItem=0x1a LstIndex=3").
//
// The syntax is a role string of at least 7 characters: name-value
// separator, list stop, opening quote, closing quote, escape, then the blank
// set that separates items (the rest). The default, kDefaultSyntax, is
// = ; " " @ and the blank set "," and " ".
//
// One item (Parse): leading blanks are skipped; at the end or at the list
// stop there is no item. A token in quotes runs to the closing quote; inside
// it the escape before a quote or before another escape gives that
// character. A token without quotes runs to a blank, the list stop or the
// name-value separator; the escape takes the next character into the token
// and stays itself. A token followed (after blanks) by the separator is the
// name and the next token the value; otherwise the item is positional (no
// name). A name with no value (end or list stop after the separator) fails
// and, with warn, shows a warning box.
//
// Combination writes each item as name=value (or the value alone for a
// positional item). A value that would not read back as itself unquoted
// (empty, or holding a blank-set character, "=" or ";", or beginning with a
// quote, or ending with the escape) is written in quotes, with the escape
// before each quote and escape inside; every other value is written as it is.
#pragma once

#include "platform/framework/carray.h"
#include "platform/framework/cstring.h"

class ClStrParamItem {
public:
    ClStrParamItem() = default;
    ClStrParamItem(const CString& name, const CString& value) : m_name(name), m_value(value) {}
    virtual ~ClStrParamItem() = default;
    ClStrParamItem(const ClStrParamItem&) = default;
    ClStrParamItem& operator=(const ClStrParamItem&) = default;

    CString m_name;  // empty for a positional parameter
    CString m_value;
};

class ClStrParams : public CArray<ClStrParamItem, const ClStrParamItem&> {
public:
    static constexpr const char* kDefaultSyntax = "=;\"\"@, ";

    ClStrParams() = default;
    // Create (text, warn on, default syntax).
    explicit ClStrParams(LPCSTR text);
    ClStrParams(const ClStrParams& other);
    ClStrParams& operator=(const ClStrParams& other);
    virtual ~ClStrParams();
    void _Copy(const ClStrParams& other);

    // Clears the list and reads every item of the text. 0 for a null text or
    // when an item fails (the items read so far stay); else 1. Blanks after
    // the last item are allowed.
    int Create(LPCSTR text, BOOL warn, LPCSTR syntax = nullptr);

    // Reads one item from text (length -1: up to the NUL). Returns the
    // position after the item, or null when there is none or it fails.
    static LPCSTR Parse(LPCSTR text, int length, CString& name, CString& value, BOOL warn,
                        LPCSTR syntax = nullptr);

    // The value of the first item of that name (case-insensitive); 1, or 0 with value emptied.
    int GetParamValue(LPCSTR name, CString& value) const;
    // Reads the text item by item for the first item of that name (case-sensitive).
    static int GetParamValue(LPCSTR text, LPCSTR name, CString& value, BOOL warn, LPCSTR syntax = nullptr);
    // The value of the n-th positional item (from 1); 1 or 0.
    int GetPosParamValue(int n, CString& value) const;
    // 0 for a null value. With a name: sets the first item of that name
    // (case-insensitive) or appends one. Without: appends a positional item
    // unless an item already has that value (case-insensitive). Then 1.
    int SetParam(LPCSTR name, LPCSTR value);

    // Joins items first..last (last -1 or past the end: the last item) into
    // *out, each preceded by the separator (null: a blank) when *out is not
    // empty. Null for a null out or first after last.
    CString* Combination(CString* out, int first = 0, int last = -1, LPCSTR separator = nullptr) const;
};
