// The lexemes of a word and the forms of a lexeme, over the kit's open
// dictionaries (main first, then the user's) and its function-word list.
//
// A word's lexemes, in this order and without two of one id:
//   1. the function lexemes of which the lowered word is a form;
//   2. for each hunspell reading (lemma, flag) of the word: the lemma's
//      closed classes when it is a function word; otherwise the class of the
//      flag's paradigm, or, when the word is the lemma itself, every class
//      of the lemma's own lines. A reading that is only the dictionary's
//      separate listing of a function form ("его" as a word) is dropped.
// A lemma with no Windows-1251 form or longer than WF_TEXT_SIZE - 1 bytes is
// left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wordforms/wfkit.h"

class ClWfAffixRules;
class ClWfDictionary;

struct ClWfLexeme {
    std::string m_lemma;  // Windows-1251, as the dictionary writes it
    WFPOS m_pos;
    uint32_t m_id;
};

std::vector<ClWfLexeme> WfFindLexemes(std::string_view word, const std::vector<const ClWfDictionary*>& dictionaries);

// Every form of (lemma, pos), the lemma first, without repeats: the forms of
// a function lexeme from the list; otherwise the lemma (when it is a word of
// that class itself) and what the paradigms of its flags that give that
// class make from it. Empty when no dictionary line gives such a lexeme.
std::vector<std::string> WfFormsOfLexeme(std::string_view lemma, WFPOS pos,
                                         const std::vector<const ClWfDictionary*>& dictionaries,
                                         const ClWfAffixRules& rules);
