/*
 * Splits parameter text into named and positional items and writes them back as text. Parse reads
 * one item and returns where it stopped, or null when there is no item or a value is missing;
 * Create repeats it to fill the array, while the GetParamValue overload that takes a text searches
 * without building one. Syntax gives each special character its role for both reading and writing,
 * so AppendValue quotes what ReadToken would otherwise split or misread.
 */
#include "classlib/services/params.h"

#include <cstring>

#include "classlib/services/msgboxhook.h"

namespace {

// The roles of a syntax string.
struct Syntax {
    // A null text or one shorter than seven characters selects the default syntax as a whole. The
    // blanks run from index 5 to the end, so the joiner at index 6 is itself a blank. m_blanks
    // points into the text, which must outlive this object.
    explicit Syntax(LPCSTR text)
    {
        if (!text || std::strlen(text) < 7)
            text = ClStrParams::kDefaultSyntax;
        m_equals = text[0];
        m_stop = text[1];
        m_open = text[2];
        m_close = text[3];
        m_escape = text[4];
        m_blanks = text + 5;
        m_joiner = text[6];
    }
    // strchr also finds the terminating zero, so without the first test a zero character would
    // count as a blank.
    bool IsBlank(char ch) const { return ch != '\0' && std::strchr(m_blanks, ch) != nullptr; }

    char m_equals, m_stop, m_open, m_close, m_escape, m_joiner;
    LPCSTR m_blanks;
};

// A cursor over [p, end).
struct Cursor {
    LPCSTR p;
    LPCSTR end;
    // A zero character ends the text even when the given length reaches further.
    bool AtEnd() const { return p >= end || *p == '\0'; }
    char Peek(size_t ahead = 0) const { return p + ahead < end ? p[ahead] : '\0'; }
};

void SkipBlanks(Cursor& c, const Syntax& s)
{
    while (!c.AtEnd() && s.IsBlank(*c.p))
        ++c.p;
}

// One token, quoted or not, as the header describes.
CString ReadToken(Cursor& c, const Syntax& s)
{
    std::string token;
    if (!c.AtEnd() && *c.p == s.m_open) {
        ++c.p;
        while (!c.AtEnd()) {
            char ch = *c.p;
            // Inside quotes the escape character works just before the closing quote or another
            // escape; elsewhere it is ordinary text. Peek gives zero past the end, so a final
            // escape is kept literally.
            if (ch == s.m_escape && (c.Peek(1) == s.m_close || c.Peek(1) == s.m_escape)) {
                token += c.Peek(1);
                c.p += 2;
            } else if (ch == s.m_close) {
                ++c.p;
                break;
            } else {
                token += ch;
                ++c.p;
            }
        }
        // A missing closing quote is no error: the token runs to the end of the text.
        return CString(token.c_str());
    }
    while (!c.AtEnd()) {
        char ch = *c.p;
        if (s.IsBlank(ch) || ch == s.m_stop || ch == s.m_equals)
            break;
        token += ch;
        ++c.p;
        // Outside quotes the escape stays in the token and the next character is taken untested,
        // so an escaped blank, stop or equals sign does not end the token.
        if (ch == s.m_escape && !c.AtEnd()) {
            token += *c.p;
            ++c.p;
        }
    }
    return CString(token.c_str());
}

bool NeedsQuotes(const CString& value, const Syntax& s)
{
    // An empty value would vanish, a leading open quote would start a quoted token, and a trailing
    // escape would swallow the separator after it. The empty test must come first, since the
    // others index the value.
    if (value.IsEmpty() || value[0] == s.m_open || value[value.GetLength() - 1] == s.m_escape)
        return true;
    for (int i = 0; i < value.GetLength(); ++i) {
        char ch = value[i];
        if (s.IsBlank(ch) || ch == s.m_equals || ch == s.m_stop)
            return true;
    }
    return false;
}

void AppendValue(CString& out, const CString& value, const Syntax& s)
{
    if (!NeedsQuotes(value, s)) {
        out += value;
        return;
    }
    out += s.m_open;
    for (int i = 0; i < value.GetLength(); ++i) {
        char ch = value[i];
        if (ch == s.m_close || ch == s.m_escape)
            out += s.m_escape;
        out += ch;
    }
    out += s.m_close;
}

}  // namespace

ClStrParams::ClStrParams(LPCSTR text)
{
    // Warnings are on, so a text with a missing value can bring up a message box. The result of
    // Create is dropped; what was read before a failure stays in the array.
    Create(text, TRUE, nullptr);
}

ClStrParams::ClStrParams(const ClStrParams& other) : CArray()
{
    _Copy(other);
}

ClStrParams& ClStrParams::operator=(const ClStrParams& other)
{
    _Copy(other);
    return *this;
}

ClStrParams::~ClStrParams() = default;

void ClStrParams::_Copy(const ClStrParams& other)
{
    Copy(other);
}

LPCSTR ClStrParams::Parse(LPCSTR text, int length, CString& name, CString& value, BOOL warn, LPCSTR syntax)
{
    name.Empty();
    value.Empty();
    if (!text)
        return nullptr;
    const Syntax s(syntax);
    // A negative length means that the text runs to its terminating zero.
    Cursor c{text, length < 0 ? text + std::strlen(text) : text + length};
    SkipBlanks(c, s);
    if (c.AtEnd() || *c.p == s.m_stop)
        return nullptr;
    CString first = ReadToken(c, s);
    SkipBlanks(c, s);
    // Without an equals sign the token is a positional item: its text goes to value and name stays
    // empty. Blanks after it are already skipped in the returned position.
    if (c.AtEnd() || *c.p != s.m_equals) {
        value = first;
        return c.p;
    }
    ++c.p;
    SkipBlanks(c, s);
    if (c.AtEnd() || *c.p == s.m_stop) {
        if (warn) {
            CString message;
            message.Format("В строке '%s'\n отсутствует значение параметра", text);
            SfcMessageBox(nullptr, message, "Ошибка при разборе параметров", MB_OK | MB_ICONWARNING);
        }
        // Both outputs are still empty here, since the name is stored just once a value is known
        // to follow.
        return nullptr;
    }
    name = first;
    value = ReadToken(c, s);
    return c.p;
}

int ClStrParams::Create(LPCSTR text, BOOL warn, LPCSTR syntax)
{
    RemoveAll();
    if (!text)
        return 0;
    const Syntax s(syntax);
    LPCSTR p = text;
    for (;;) {
        Cursor rest{p, p + std::strlen(p)};
        SkipBlanks(rest, s);
        // Parse returns null for blank text as well as for an error, so the clean end must be
        // recognised before calling it.
        if (rest.AtEnd())
            return 1;
        CString name, value;
        LPCSTR next = Parse(p, -1, name, value, warn, syntax);
        // Also reached at a stop character. The items added so far remain in the array.
        if (!next)
            return 0;
        Add(ClStrParamItem(name, value));
        p = next;
    }
}

int ClStrParams::GetParamValue(LPCSTR name, CString& value) const
{
    // A null name skips the loop, so value is emptied and 0 returned as for an unknown name. Case
    // is ignored and the first match wins.
    for (INT_PTR i = 0; name && i < GetSize(); ++i) {
        if (GetAt(i).m_name.CompareNoCase(name) == 0) {
            value = GetAt(i).m_value;
            return 1;
        }
    }
    value.Empty();
    return 0;
}

int ClStrParams::GetParamValue(LPCSTR text, LPCSTR name, CString& value, BOOL warn, LPCSTR syntax)
{
    CString itemName, itemValue;
    value.Empty();
    if (!text || !name)
        return 0;
    for (LPCSTR p = text; p && *p;) {
        p = Parse(p, -1, itemName, itemValue, warn, syntax);
        // This comparison respects case, unlike the member overload that searches the array.
        if (p && itemName.Compare(name) == 0) {
            value = itemValue;
            return 1;
        }
        // The next item is read one character past the end of this one.
        if (p && *p)
            ++p;
    }
    return 0;
}

int ClStrParams::GetPosParamValue(int n, CString& value) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        // n counts from 1 over unnamed items alone; a named item leaves it unchanged because the
        // first test fails. For a, x=1, b and n = 2 the result is b. Zero or a negative n finds
        // nothing, and value is then left untouched.
        if (GetAt(i).m_name.IsEmpty() && --n == 0) {
            value = GetAt(i).m_value;
            return 1;
        }
    }
    return 0;
}

int ClStrParams::SetParam(LPCSTR name, LPCSTR value)
{
    if (!value)
        return 0;
    // A named parameter is replaced in place at its first match, ignoring case, or appended, so
    // the order of existing items holds.
    if (name && *name) {
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            if (GetAt(i).m_name.CompareNoCase(name) == 0) {
                ElementAt(i).m_value = value;
                return 1;
            }
        }
        Add(ClStrParamItem(name, value));
        return 1;
    }
    // An unnamed value is added once: an item with the same text, ignoring case and whether or not
    // that item has a name, counts as present.
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (GetAt(i).m_value.CompareNoCase(value) == 0)
            return 1;
    }
    Add(ClStrParamItem(CString(), value));
    return 1;
}

CString* ClStrParams::Combination(CString* out, int first, int last, LPCSTR separator) const
{
    if (!out)
        return nullptr;
    // A last index out of range means the final item. For an empty array it becomes -1, so the
    // range test below returns null and leaves out as it was.
    if (last < 0 || last >= GetSize())
        last = static_cast<int>(GetSize()) - 1;
    if (first < 0)
        first = 0;
    if (first > last)
        return nullptr;
    const Syntax s(kDefaultSyntax);
    const char blank[2] = {s.m_joiner, '\0'};
    for (int i = first; i <= last; ++i) {
        // Items are appended to what out already holds, and the separator is put in when there is
        // text before it, so none leads an empty out.
        if (!out->IsEmpty())
            *out += separator ? separator : blank;
        const ClStrParamItem& item = GetAt(i);
        if (!item.m_name.IsEmpty()) {
            *out += item.m_name;
            *out += s.m_equals;
        }
        AppendValue(*out, item.m_value, s);
    }
    return out;
}
