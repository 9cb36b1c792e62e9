// The part of speech of a dictionary lemma, derived from its ending and the
// affix flags of the hunspell-ru dictionary, whose flags carry these
// paradigms:
//   verb paradigms       B D L M P Q R T U V W Y  (on infinitives)
//   adjective paradigms  A X Z always; E S G on lemmas ending in ый/ий/ой
//   noun paradigms       every other flag, and E S G elsewhere
// A flag can serve two classes ("стать/NLRY" declines as the noun стать
// with N and conjugates as the verb with L R Y), so the class belongs to the
// pair (lemma, flag). Adjectives ending as active participles (-щий,
// -вший, -дший, with or without -ся) are participles. Words without flags
// take their class from their ending alone: verb endings and -ся/-сь give
// a verb, adjective endings an adjective or participle, anything else
// WFPOS_OTHER. Function words are not decided here (wffunctionwords.h).
//
// Text is Windows-1251; case does not matter.
#pragma once

#include <string_view>
#include <vector>

#include "platform/wordforms/wfkit.h"

// The class of the forms that the paradigm of flag makes from lemma.
WFPOS WfClassOfFlag(std::string_view lemma, char flag);

// The classes of the lemma itself as a word, from one dictionary line's
// flags: each distinct class its flags give, or the ending's class when it
// has none. Appended to classes without repeats.
void WfClassesOfLine(std::string_view lemma, std::string_view flags, std::vector<WFPOS>* classes);
