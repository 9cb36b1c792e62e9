/*
 * Reads the suffix rules of a hunspell affix file and applies them to words to produce their
 * forms. Load decodes each line with the codec, splits it and hands the fields to AddRule, which
 * compiles the condition and files the rule under its flag byte. Expand then tries the rules of
 * one flag through Matches. ReadSetName needs no codec, so the charset can be found before Load is
 * called with one. Matching is bytewise and relies on decoded text having one byte per letter.
 */
#include "platform/wordforms/wfaffixrules.h"

#include <fstream>

#include "platform/wordforms/wfcodec.h"

namespace {

// The tokens are views into line and are valid only while its buffer is unchanged. Carriage return
// counts as a blank, so "SET UTF-8" from a file with CRLF endings yields "UTF-8" without a stray
// byte.
std::vector<std::string_view> SplitBlanks(std::string_view line)
{
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

bool IsCount(std::string_view token)
{
    if (token.empty())
        return false;
    for (const char c : token) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Affix files write "0" for an empty strip or append field.
std::string_view EmptyForZero(std::string_view text)
{
    return text == "0" ? std::string_view() : text;
}

}  // namespace

// The first SET line wins. An unreadable file and a file without SET both give an empty string.
std::string ClWfAffixRules::ReadSetName(const std::string& affPath)
{
    std::ifstream in(affPath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string_view> tokens = SplitBlanks(line);
        if (tokens.size() >= 2 && tokens[0] == "SET")
            return std::string(tokens[1]);
    }
    return std::string();
}

// False means only that the file could not be opened; lines that are undecodable, of another kind
// or malformed are skipped. Rules are added to those already held.
bool ClWfAffixRules::Load(const std::string& affPath, const ClWfCodec& codec)
{
    std::ifstream in(affPath, std::ios::binary);
    if (!in)
        return false;
    std::string raw, line;
    while (std::getline(in, raw)) {
        if (!codec.FromDict(raw, &line))
            continue;
        const std::vector<std::string_view> t = SplitBlanks(line);
        if (t.size() < 4 || t[0] != "SFX" || t[1].size() != 1)
            continue;
        // "SFX flag Y count" opens a block; its count is not needed.
        if (t.size() == 4 && (t[2] == "Y" || t[2] == "N") && IsCount(t[3]))
            continue;
        // Anything after a slash is continuation flags, not text. It is cut before the "0" test,
        // so "0/X" also becomes an empty append; without a slash, find returns npos and substr
        // keeps the whole field.
        std::string_view append = t[3];
        append = append.substr(0, append.find('/'));
        (void)AddRule(t[1][0], EmptyForZero(t[2]), EmptyForZero(append), t.size() > 4 ? t[4] : ".");
    }
    return true;
}

// Fields go in as given: the "0" notation is resolved in Load, so callers here pass empty strings.
bool ClWfAffixRules::TestAddRule(char flag, std::string_view strip, std::string_view append,
                                 std::string_view condition)
{
    return AddRule(flag, strip, append, condition);
}

bool ClWfAffixRules::AddRule(char flag, std::string_view strip, std::string_view append,
                             std::string_view condition)
{
    Rule rule;
    // Parsed before anything is stored, so a refused condition leaves no rule behind.
    if (!ParseCondition(condition, &rule.m_condition))
        return false;
    rule.m_strip.assign(strip);
    rule.m_append.assign(append);
    // Letters above 0x7F would be negative indexes where char is signed. Appending keeps file
    // order, which is also the order of the forms from Expand.
    m_rules[static_cast<unsigned char>(flag)].push_back(std::move(rule));
    return true;
}

bool ClWfAffixRules::ParseCondition(std::string_view text, std::vector<std::bitset<256>>* out)
{
    out->clear();
    // A lone "." becomes an empty list, which accepts a word of any length. Otherwise each set
    // stands for one byte: "[^н]ый" gives three sets, namely all but н, then ы, then й.
    if (text == ".")
        return true;
    size_t i = 0;
    while (i < text.size()) {
        std::bitset<256> set;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            set.set();
            ++i;
        } else if (c == '[') {
            const size_t close = text.find(']', i + 1);
            if (close == std::string_view::npos)
                return false;
            size_t j = i + 1;
            const bool negated = j < close && text[j] == '^';
            if (negated)
                ++j;
            // Members are taken literally; a hyphen is a member too, not a range.
            for (; j < close; ++j)
                set.set(static_cast<unsigned char>(text[j]));
            if (negated)
                set.flip();
            i = close + 1;
        } else if (c == ']') {
            return false;
        } else {
            set.set(c);
            ++i;
        }
        out->push_back(set);
    }
    return true;
}

bool ClWfAffixRules::Matches(const Rule& rule, std::string_view word)
{
    const size_t n = rule.m_condition.size();
    // As hunspell without FULLSTRIP: a rule never strips the whole word.
    if (word.size() < n || word.size() <= rule.m_strip.size())
        return false;
    // Checked apart from the condition, which may be looser than the strip text or cover fewer
    // letters.
    if (word.substr(word.size() - rule.m_strip.size()) != rule.m_strip)
        return false;
    // The condition is aligned with the end of the word. For "красивый" and "[^н]ый" the start is
    // 8 - 3 = 5, so в is tested first and passes; for "красный" it is 4, and н fails.
    const size_t start = word.size() - n;
    for (size_t i = 0; i < n; ++i) {
        if (!rule.m_condition[i].test(static_cast<unsigned char>(word[start + i])))
            return false;
    }
    return true;
}

// Forms are appended without clearing the list or removing duplicates. For "сталь" under a rule ь
// to и, one byte is cut and "стали" is added.
void ClWfAffixRules::Expand(std::string_view word, char flag, std::vector<std::string>* forms) const
{
    for (const Rule& rule : m_rules[static_cast<unsigned char>(flag)]) {
        if (!Matches(rule, word))
            continue;
        std::string form(word.substr(0, word.size() - rule.m_strip.size()));
        form += rule.m_append;
        if (!form.empty())
            forms->push_back(std::move(form));
    }
}
