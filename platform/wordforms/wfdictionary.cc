/*
 * Opens a dictionary in two ways: hunspell analyses words, while a separate pass over the word
 * file keeps the flag text of its entries in m_lines. Open must succeed before Analyze, because it
 * creates m_hunspell, and it settles the codec first because ReadLines converts entries with it.
 * Analyze takes a word into the dictionary's encoding, AnalyzeAs brings the stems hunspell finds
 * back to Windows-1251, and FlagLines looks such a lemma up by its exact bytes.
 */
#include "platform/wordforms/wfdictionary.h"

#include <hunspell/hunspell.hxx>

#include <fstream>

#include "platform/win/codepage.h"
#include "platform/wordforms/wfaffixrules.h"

namespace {

bool IsAllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The capital of a small Windows-1251 letter, or 0 when c is none.
char CapitalOf(char c)
{
    const uint8_t byte = static_cast<uint8_t>(c);
    // Small letters here lie 0x20 above their capitals, as with "м" 0xEC and "М" 0xCC; ё is only
    // 0x10 above Ё and needs its own case.
    if ((byte >= 'a' && byte <= 'z') || byte >= 0xE0)
        return static_cast<char>(byte - 0x20);
    if (byte == 0xB8)  // ё
        return static_cast<char>(0xA8);
    return 0;
}

// Splits "word/flags" at the first '/' that is not escaped as "\/".
void SplitLine(std::string_view entry, std::string* word, std::string* flags)
{
    word->clear();
    flags->clear();
    for (size_t i = 0; i < entry.size(); ++i) {
        // An entry a\/b/XY gives the word a/b and the flags XY.
        if (entry[i] == '\\' && i + 1 < entry.size() && entry[i + 1] == '/') {
            word->push_back('/');
            ++i;
        } else if (entry[i] == '/') {
            flags->assign(entry.substr(i + 1));
            return;
        } else {
            word->push_back(entry[i]);
        }
    }
}

// The value of the first "fl:" field of an analysis, 0 when none.
char FlagOfAnalysis(std::string_view analysis)
{
    size_t at = 0;
    while ((at = analysis.find("fl:", at)) != std::string_view::npos) {
        // The tag counts only at the start of a field and with a value after it; just the value's
        // first byte is returned.
        if ((at == 0 || analysis[at - 1] == ' ' || analysis[at - 1] == '\t') && at + 3 < analysis.size())
            return analysis[at + 3];
        at += 3;
    }
    return 0;
}

}  // namespace

// Both are defined here because the header only forward-declares Hunspell, and unique_ptr needs
// the full type to delete it.
ClWfDictionary::ClWfDictionary() = default;
ClWfDictionary::~ClWfDictionary() = default;

bool ClWfDictionary::Open(const std::string& affPath, const std::string& dicPath)
{
    std::string setName = ClWfAffixRules::ReadSetName(affPath);
    if (setName.empty())
        setName = "ISO8859-1";  // hunspell's own default, which the kit cannot read
    if (!ClWfCodec::ForSetName(setName, &m_codec))
        return false;
    if (!ReadLines(dicPath))
        return false;
    m_hunspell = std::make_unique<Hunspell>(affPath.c_str(), dicPath.c_str());
    return true;
}

bool ClWfDictionary::ReadLines(const std::string& dicPath)
{
    std::ifstream in(dicPath, std::ios::binary);
    if (!in)
        return false;
    std::string raw, line, word, flags;
    bool first = true;
    while (std::getline(in, raw)) {
        // Cuts off fields after the word and the CR of a CRLF line; with none of these, end is
        // npos and the whole line is taken.
        const size_t end = raw.find_first_of(" \t\r");
        const std::string_view entry = std::string_view(raw).substr(0, end);
        if (first) {
            first = false;
            // Only the first line can be the word count, so a number further down is kept as a
            // word.
            if (IsAllDigits(entry))
                continue;
        }
        if (entry.empty() || !m_codec.FromDict(entry, &line))
            continue;
        SplitLine(line, &word, &flags);
        // A word on several lines gets one element per line, "" for a line without flags.
        if (!word.empty())
            m_lines[word].push_back(flags);
    }
    return true;
}

std::vector<ClWfAnalysis> ClWfDictionary::Analyze(std::string_view word) const
{
    std::vector<ClWfAnalysis> out;
    std::string dictWord;
    if (word.empty() || !m_codec.ToDict(word, &dictWord))
        return out;
    AnalyzeAs(dictWord, &out);
    const char capital = CapitalOf(word[0]);
    if (out.empty() && capital != 0) {
        std::string capitalised(word);
        capitalised[0] = capital;
        if (m_codec.ToDict(capitalised, &dictWord))
            AnalyzeAs(dictWord, &out);
    }
    return out;
}

void ClWfDictionary::AnalyzeAs(const std::string& dictWord, std::vector<ClWfAnalysis>* out) const
{
    std::string lemma;
    for (const std::string& analysis : m_hunspell->analyze(dictWord)) {
        const char flag = FlagOfAnalysis(analysis);
        // Stems are asked for one analysis at a time, so that each stem is paired with the flag of
        // its own analysis.
        for (const std::string& stem : m_hunspell->stem(std::vector<std::string>{analysis})) {
            if (m_codec.FromDict(stem, &lemma) && !lemma.empty())
                out->push_back(ClWfAnalysis{lemma, flag});
        }
    }
}

const std::vector<std::string>* ClWfDictionary::FlagLines(std::string_view lemma) const
{
    // The lookup respects case, and the pointer returned refers into m_lines, so it must not
    // outlive the dictionary.
    const auto it = m_lines.find(std::string(lemma));
    return it == m_lines.end() ? nullptr : &it->second;
}
