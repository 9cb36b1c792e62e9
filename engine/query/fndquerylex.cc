/*
 * Classifies the bytes of a query through one lookup table, rewrites hyphenated compounds into
 * bracketed alternatives and cuts the text into tokens. The rewrite works on the whole text and
 * produces ordinary query syntax, so the token reader needs no special case for compounds and must
 * be given the rewritten text. Reading keeps no state between calls: each token carries the
 * position from which the next call goes on. The test for a split compound runs the same rewriting
 * rule again, which keeps the two in agreement.
 */
#include "engine/query/fndquerylex.h"

#include <array>

namespace {

constexpr unsigned char kSoftHyphen = 0xAD;

// Bits, not exclusive kinds: a quote carries all three, and a word character always carries kQuery
// as well.
enum : unsigned char { kWord = 1, kQuery = 2, kQuote = 4 };

constexpr std::array<unsigned char, 256> MakeClasses()
{
    std::array<unsigned char, 256> classes{};
    const auto word = [&classes](int first, int last) {
        for (int c = first; c <= last; ++c)
            classes[c] |= kWord | kQuery;
    };
    word('0', '9');
    word('A', 'Z');
    word('a', 'z');
    word('*', '*');
    word('-', '-');
    // The letters of Windows-1251 above 0x7F.
    word(0x80, 0x81);
    word(0x83, 0x83);
    word(0x8A, 0x8A);
    word(0x8C, 0x90);
    word(0x9A, 0x9A);
    word(0x9C, 0x9F);
    word(0xA1, 0xA3);
    word(0xA5, 0xA5);
    word(0xA8, 0xA8);
    word(0xAA, 0xAA);
    word(0xAF, 0xAF);
    word(0xB2, 0xB4);
    word(0xB8, 0xB8);
    word(0xBA, 0xBA);
    word(0xBC, 0xFF);
    // Quotes count as word characters so that one inside a word, as in O'Neil, does not cut it in
    // two; the token reader trims them at the ends only.
    for (int quote : {0x27, 0x60, 0x92})
        classes[quote] |= kWord | kQuery | kQuote;
    for (char c : {'(', ')', '&', '|', '!'})
        classes[static_cast<unsigned char>(c)] |= kQuery;
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

bool HasDigit(const std::string& word)
{
    for (char c : word)
        if (c >= '0' && c <= '9')
            return true;
    return false;
}

// The word with '-' gone from both ends and every run of '-' made one.
std::string CollapseHyphens(const std::string& word)
{
    std::string out;
    for (char c : word) {
        // Skipping a '-' at the start or after another leaves at most one at the end, so a single
        // pop_back finishes the work: "--ab---cd-" gives "ab-cd".
        if (c == '-' && (out.empty() || out.back() == '-'))
            continue;
        out += c;
    }
    if (!out.empty() && out.back() == '-')
        out.pop_back();
    return out;
}

// "((" m word ")|(" m part " " m part ... "))" for a compound of letter
// parts of two characters or more; m word otherwise.
std::string RewriteCompound(const std::string& word, const std::string& m)
{
    const std::string collapsed = CollapseHyphens(word);
    std::string parts;
    bool longParts = true;
    size_t begin = 0;
    for (;;) {
        const size_t end = collapsed.find('-', begin);
        const std::string part = collapsed.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        longParts = longParts && part.size() >= 2;
        // The mark is repeated for each part because a '!' reaches only the word right after it.
        // The space between parts is what the parser reads as near.
        parts += (parts.empty() ? "" : " ") + m + part;
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    // A digit, a one-letter part or a total of two characters keeps the word whole, though still
    // with its hyphens collapsed: "a--bcd" gives "a-bcd". With "!" as m, "ab-cd" passes and gives
    // "((!ab-cd)|(!ab !cd))".
    if (HasDigit(collapsed) || !longParts || collapsed.size() <= 2)
        return m + collapsed;
    return "((" + m + collapsed + ")|(" + parts + "))";
}

}  // namespace

bool FndIsWordChar(unsigned char c) { return (kClasses[c] & kWord) != 0; }
bool FndIsQueryChar(unsigned char c) { return (kClasses[c] & kQuery) != 0; }
bool FndIsQuoteChar(unsigned char c) { return (kClasses[c] & kQuote) != 0; }

std::string FndRewriteHyphens(const std::string& input)
{
    // Most queries have neither kind of hyphen: they stand as they are.
    if (input.find('-') == std::string::npos && input.find(static_cast<char>(kSoftHyphen)) == std::string::npos)
        return input;
    std::string text;
    text.reserve(input.size());
    // Soft hyphens go before any word is measured, so a word broken by one is joined again and its
    // parts get their true lengths.
    for (char c : input)
        if (static_cast<unsigned char>(c) != kSoftHyphen)
            text += c;

    std::string out;
    size_t rest = 0;
    for (size_t hyphen; (hyphen = text.find('-', rest)) != std::string::npos;) {
        // Everything before rest is a finished word or what stood before
        // it, so the scans stay inside the rest.
        size_t begin = hyphen;
        while (begin > rest && FndIsWordChar(text[begin - 1]))
            --begin;
        size_t end = hyphen + 1;
        while (end < text.size() && FndIsWordChar(text[end]))
            ++end;
        // The hyphen found is the first one in its run. At either end of the run it leaves the
        // whole run untouched, so "-ab-cd" is copied as it is, while "ab-cd-" goes on to be
        // rewritten.
        if (hyphen == begin || hyphen == end - 1) {
            out.append(text, rest, end - rest);
            rest = end;
            continue;
        }
        const bool bang = begin > rest && text[begin - 1] == '!';
        // The '!' is held back from the copied text, since RewriteCompound writes it inside the
        // brackets; left in front of "((" it would mark nothing.
        out.append(text, rest, begin - rest - (bang ? 1 : 0));
        out += RewriteCompound(text.substr(begin, end - begin), bang ? "!" : "");
        rest = end;
    }
    out.append(text, rest, std::string::npos);
    return out;
}

bool FndIsSplitCompound(const std::string& word)
{
    // A word whose first or last character is '-' was left as it stands;
    // any other the rewrite either split or gave back whole.
    return !word.empty() && word.front() != '-' && word.back() != '-' && word.find('-') != std::string::npos &&
           RewriteCompound(word, "") != word;
}

ClFndQueryToken FndReadToken(const std::string& text, size_t pos, size_t limit)
{
    ClFndQueryToken token;
    for (;;) {
        while (pos < limit && !FndIsQueryChar(text[pos]))
            ++pos;
        // Set anew on each round, because a dropped '!' starts the search again further on.
        token.m_begin = pos;
        token.m_next = pos + 1;
        if (pos >= limit) {
            token.m_kind = ClFndQueryToken::END;
            // At the end m_next stays on the limit, so reading on from there gives END again.
            token.m_next = limit;
            return token;
        }
        switch (text[pos]) {
        case '&':
            token.m_kind = ClFndQueryToken::AND;
            return token;
        case '|':
            token.m_kind = ClFndQueryToken::OR;
            return token;
        case '(':
            token.m_kind = ClFndQueryToken::OPEN;
            return token;
        case ')':
            token.m_kind = ClFndQueryToken::CLOSE;
            return token;
        case '!':
            if (pos + 1 < limit && FndIsWordChar(text[pos + 1])) {
                // m_begin stays on the '!' while pos moves to the word, so the token covers both.
                token.m_exact = true;
                ++pos;
                break;
            }
            ++pos;  // a '!' that marks nothing
            continue;
        default:
            break;
        }
        // The switch has dealt with every query character that is not a word character, so the run
        // holds at least one.
        size_t end = pos;
        while (end < limit && FndIsWordChar(text[end]))
            ++end;
        token.m_next = end;
        std::string run = text.substr(pos, end - pos);
        // Compared before the quotes are trimmed and only without a '!', so both 'OR' in quotes
        // and !OR are searched for as words.
        if (!token.m_exact && (run == "ИЛИ" || run == "OR")) {
            token.m_kind = ClFndQueryToken::OR;
            return token;
        }
        if (!token.m_exact && (run == "И" || run == "AND")) {
            token.m_kind = ClFndQueryToken::AND;
            return token;
        }
        size_t first = 0;
        size_t last = run.size();
        // A run made only of quotes ends as a WORD with an empty m_word.
        while (first < last && FndIsQuoteChar(run[first]))
            ++first;
        while (last > first && FndIsQuoteChar(run[last - 1]))
            --last;
        token.m_kind = ClFndQueryToken::WORD;
        token.m_word = run.substr(first, last - first);
        return token;
    }
}
