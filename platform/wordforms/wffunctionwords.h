// The kit's own list of Russian function words: pronouns, prepositions,
// conjunctions, particles, interjections, pronominal adjectives and
// pronominal adverbs, each lemma with its closed class (WFPOS 4, 5, 9, 11,
// 12, 13 or 14) and the forms it takes. The dictionary either lists these
// forms as words of their own or derives them like any adjective; this list
// gives them their lemma and class. A form may belong to several lemmas
// ("что" is a pronoun and a conjunction, "им" a form of "он" and of "они").
//
// All text is Windows-1251, small letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/wordforms/wfkit.h"

struct ClWfFunctionLexeme {
    std::string_view m_lemma;
    WFPOS m_pos;
};

// The lexemes of which a lowered word is a form (empty when none).
std::vector<ClWfFunctionLexeme> WfFunctionLexemesOfForm(std::string_view loweredForm);

// The closed classes of a lowered lemma (empty when it is no function word).
std::vector<WFPOS> WfFunctionClassesOfLemma(std::string_view loweredLemma);

// Every form of the function lexeme (lemma, pos), the lemma first; empty
// when there is no such lexeme.
std::vector<std::string> WfFunctionForms(std::string_view loweredLemma, WFPOS pos);
