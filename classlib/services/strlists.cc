/*
 * Builds lists of texts and of 32-bit numbers on the framework's array classes and adds cutting a
 * text into elements, comparing by prefix and joining back. Both Parse methods empty the list
 * first and then let SplitParts hand them one part after another; the number list runs a part
 * through SfcReadNumber before adding it. Both Combination methods let ClampRange settle the index
 * range and then append to the caller's text.
 */
#include "classlib/services/strlists.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Calls add(part, isLast) for every part of the text, as Parse describes.
template <class Add>
void SplitParts(LPCSTR text, LPCSTR separators, Add add)
{
    // strchr also finds the terminating zero, so without this return an empty text would move p
    // past its own end.
    if (!*text)
        return;
    const char* p = text;
    if (std::strchr(separators, *p))
        ++p;
    for (;;) {
        // With "," as the separator, ",a,,b" gives "a", "" and "b", and only "b" is marked as
        // last; "a," ends with an empty last part.
        size_t n = std::strcspn(p, separators);
        CString part(p, static_cast<int>(n));
        if (p[n] == '\0') {
            add(part, true);
            return;
        }
        add(part, false);
        p += n + 1;
    }
}

// Clamps the index range; FALSE when it is empty.
BOOL ClampRange(INT_PTR size, int& first, int& last)
{
    // For an empty list last becomes -1 while first ends up at 0 or more, so the range counts as
    // empty.
    if (last < 0 || last >= size)
        last = static_cast<int>(size) - 1;
    if (first < 0)
        first = 0;
    return first <= last;
}

}  // namespace

DWORD SfcReadNumber(LPCSTR text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    // The sign is taken by hand because strtoull would turn "-1" into a 64-bit value that fails
    // the range check below; here 1 is read and then negated in 32 bits to 0xFFFFFFFF.
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // strtoull leaves errno alone on success, so an old ERANGE would pass for an overflow.
    errno = 0;
    unsigned long long value = std::strtoull(text, nullptr, 0);
    if (errno == ERANGE || value > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    DWORD result = static_cast<DWORD>(value);
    return negative ? 0u - result : result;
}

ClStrArray::ClStrArray(const ClStrArray& other) : CStringArray()
{
    Copy(other);
}

ClStrArray& ClStrArray::operator=(const ClStrArray& other)
{
    Copy(other);
    return *this;
}

ClStrArray::~ClStrArray() = default;

int ClStrArray::_Copy(const ClStrArray* other)
{
    if (!other)
        return 0;
    Copy(*other);
    return 1;
}

BOOL ClStrArray::IsNesting(const ClStrArray* other) const
{
    if (!other || other->GetSize() > GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < other->GetSize(); ++i) {
        if (GetAt(i).Compare(other->GetAt(i)) != 0)
            return FALSE;
    }
    return TRUE;
}

int ClStrArray::Parse(LPCSTR text, LPCSTR separators)
{
    RemoveAll();
    if (!text || !separators)
        return 0;
    SplitParts(text, separators, [this](const CString& part, bool) { Add(part); });
    return 1;
}

void ClStrArray::RemoveEmpty()
{
    // Runs from the end because a removal shifts only the elements already checked.
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        if (GetAt(i).IsEmpty())
            RemoveAt(i);
    }
}

CString* ClStrArray::Combination(CString* out, int first, int last, LPCSTR separator) const
{
    if (!out)
        return nullptr;
    if (!ClampRange(GetSize(), first, last))
        return out;
    // With the elements "b" and "c" and the separator ",", an empty *out becomes "b,c" and "a"
    // becomes "a,b,c".
    const bool wasEmpty = out->IsEmpty();
    for (int i = first; i <= last; ++i) {
        if (separator && (i != first || !wasEmpty))
            *out += separator;
        *out += GetAt(i);
    }
    return out;
}

CString ClStrArray::GetText(int index) const
{
    return index >= 0 && index < GetSize() ? GetAt(index) : CString();
}

ClDWordArray::ClDWordArray(const ClDWordArray& other) : CDWordArray()
{
    Copy(other);
}

ClDWordArray& ClDWordArray::operator=(const ClDWordArray& other)
{
    Copy(other);
    return *this;
}

ClDWordArray::~ClDWordArray() = default;

int ClDWordArray::_Copy(const ClDWordArray* other)
{
    if (!other)
        return 0;
    Copy(*other);
    return 1;
}

BOOL ClDWordArray::IsNesting(const ClDWordArray* other) const
{
    if (!other || other->GetSize() > GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < other->GetSize(); ++i) {
        if (GetAt(i) != other->GetAt(i))
            return FALSE;
    }
    return TRUE;
}

int ClDWordArray::Parse(LPCSTR text, LPCSTR separators)
{
    RemoveAll();
    if (!text || !separators)
        return 0;
    SplitParts(text, separators, [this](const CString& part, bool isLast) {
        // "1,,2," gives 1, 0 and 2: the inner empty part is read as 0, the trailing one is
        // dropped.
        if (!isLast || !part.IsEmpty())
            Add(SfcReadNumber(part));
    });
    return 1;
}

void ClDWordArray::RemoveEmpty()
{
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        if (GetAt(i) == 0)
            RemoveAt(i);
    }
}

CString* ClDWordArray::Combination(CString* out, int first, int last, LPCSTR separator) const
{
    if (!out || !ClampRange(GetSize(), first, last))
        return nullptr;
    const bool wasEmpty = out->IsEmpty();
    for (int i = first; i <= last; ++i) {
        if (separator && (i != first || !wasEmpty))
            *out += separator;
        out->AppendFormat("0x%x", static_cast<unsigned>(GetAt(i)));
    }
    return out;
}
