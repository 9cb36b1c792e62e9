// The suffix rules of a hunspell affix file, kept in Windows-1251, used to
// write out every form of a lexeme. Each rule "SFX flag strip append
// condition" turns a word that ends in strip and whose ending matches the
// condition into the word without strip, with append. A condition is a
// sequence of single bytes, "." (any byte) and bracket sets ("[абв]",
// "[^н]") matched against the last bytes of the word. "0" stands for an
// empty strip or append; as in hunspell, a rule never strips a whole word;
// a "/flags" continuation on the append is ignored
// (the dictionaries we read have none). Prefix rules are not kept.
//
// A rule whose condition cannot be parsed, or whose text has no
// Windows-1251 form, is left out; the rest of the file still counts.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

class ClWfCodec;

class ClWfAffixRules {
public:
    // Reads the rules of an affix file whose lines are in the codec's
    // encoding. False when the file cannot be read.
    [[nodiscard]] bool Load(const std::string& affPath, const ClWfCodec& codec);

    // The SET value of an affix file (the dictionary's encoding), "" when the
    // file has none or cannot be read.
    static std::string ReadSetName(const std::string& affPath);

    // Appends to forms every word that the rules of flag make from word.
    void Expand(std::string_view word, char flag, std::vector<std::string>* forms) const;

    // One parsed line, for the tests: adds a rule in Windows-1251.
    [[nodiscard]] bool TestAddRule(char flag, std::string_view strip, std::string_view append,
                                   std::string_view condition);

private:
    struct Rule {
        std::string m_strip;
        std::string m_append;
        std::vector<std::bitset<256>> m_condition;
    };

    [[nodiscard]] bool AddRule(char flag, std::string_view strip, std::string_view append,
                               std::string_view condition);
    static bool ParseCondition(std::string_view text, std::vector<std::bitset<256>>* out);
    static bool Matches(const Rule& rule, std::string_view word);

    std::vector<Rule> m_rules[256];  // by flag byte
};
