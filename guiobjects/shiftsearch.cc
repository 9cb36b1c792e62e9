/*
 * Holds the one search text and options that the shift trees share, and decides whether a row
 * matches. The match tries each start position in turn and applies the whole-word test to a hit
 * before accepting it.
 */
#include "guiobjects/shiftsearch.h"

#include "base/texthelp.h"

CNBShiftSearch& CNBShiftSearch::Shared()
{
    static CNBShiftSearch search;
    return search;
}

void CNBShiftSearch::Set(const char* text, DWORD options)
{
    m_hasText = true;
    // The text is copied and must not be null; CNBShiftTreeModel::FindText turns null away first.
    m_text = text;
    m_options = options;
}

void CNBShiftSearch::Discard()
{
    m_hasText = false;
    m_text.clear();
}

namespace {

bool IsWordByte(char c)
{
    const int byte = static_cast<unsigned char>(c);
    return IsAlpha(byte) != 0 || IsDigit(byte) != 0;
}

// The caller must make sure that at + text.size() lies within row, as the byte loop does not check
// it.
bool SameAt(const std::string& row, size_t at, const std::string& text, bool matchCase)
{
    if (matchCase)
        return row.compare(at, text.size(), text) == 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (AnsiCharCmp(static_cast<unsigned char>(row[at + i]), static_cast<unsigned char>(text[i])) != 0)
            return false;
    }
    return true;
}

}  // namespace

bool ShiftRowMatches(const std::string& row, const std::string& text, DWORD options)
{
    if (text.empty() || text.size() > row.size())
        return false;
    const bool matchCase = (options & ORV_FIND_MATCHCASE) != 0;
    const bool wholeWord = (options & ORV_FIND_WHOLEWORD) != 0;
    for (size_t at = 0; at + text.size() <= row.size(); ++at) {
        if (!SameAt(row, at, text, matchCase))
            continue;
        // A hit inside a word does not end the search: "cat" in "concat cat" is refused at 3,
        // after the "n", and accepted at 7.
        if (wholeWord && ((at > 0 && IsWordByte(row[at - 1])) ||
                          (at + text.size() < row.size() && IsWordByte(row[at + text.size()]))))
            continue;
        return true;
    }
    return false;
}
