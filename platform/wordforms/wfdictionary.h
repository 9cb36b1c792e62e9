// One hunspell dictionary (an affix file and a word file) opened for the
// kit: hunspell finds the lemmas of a word; the word file's own lines give
// each lemma's affix flags, which hunspell does not hand out and which the
// part of speech and the forms of a lexeme are derived from.
//
// Text in and out is Windows-1251; the dictionary's encoding comes from the
// SET line of its affix file. Not thread-safe: the kit serialises calls.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/wordforms/wfcodec.h"

class Hunspell;

// One reading of a word: its lemma and the affix flag that makes the word
// from it (0 when the word is the lemma itself).
struct ClWfAnalysis {
    std::string m_lemma;
    char m_flag = 0;
};

class ClWfDictionary {
public:
    ClWfDictionary();
    ~ClWfDictionary();
    ClWfDictionary(const ClWfDictionary&) = delete;
    ClWfDictionary& operator=(const ClWfDictionary&) = delete;

    // Opens the pair. False when either file cannot be read or the affix
    // file names an encoding the kit cannot convert.
    [[nodiscard]] bool Open(const std::string& affPath, const std::string& dicPath);

    // The readings of a word as written; a word starting with a small letter
    // that has none is also tried with a capital (names: "москвы").
    std::vector<ClWfAnalysis> Analyze(std::string_view word) const;

    // The flags of each line of the word file that holds lemma exactly, or
    // null when none does.
    const std::vector<std::string>* FlagLines(std::string_view lemma) const;

    const ClWfCodec& GetCodec() const { return m_codec; }

private:
    [[nodiscard]] bool ReadLines(const std::string& dicPath);
    void AnalyzeAs(const std::string& dictWord, std::vector<ClWfAnalysis>* out) const;

    std::unique_ptr<Hunspell> m_hunspell;
    ClWfCodec m_codec;
    std::unordered_map<std::string, std::vector<std::string>> m_lines;  // lemma -> flags per line
};
