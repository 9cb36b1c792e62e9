/*
 * Derives parts of speech from a lemma's ending and its affix flags. Both public functions lower
 * the lemma first, because the endings are listed in small letters, and then share
 * ClassOfFlagLowered, which tries verb, then adjective, and falls back to noun. The ending decides
 * alone only for a line without flags.
 */
#include "platform/wordforms/wfwordclass.h"

#include <algorithm>
#include <string>

#include "platform/wordforms/wfcodec.h"

namespace {

constexpr std::string_view kVerbFlags = "BDLMPQRTUVWY";
constexpr std::string_view kAdjectiveFlags = "AXZ";
constexpr std::string_view kAdjectiveOnAdjectiveEndingFlags = "ESG";

bool EndsWithAny(std::string_view word, std::initializer_list<std::string_view> endings)
{
    for (const std::string_view ending : endings) {
        // The word must be longer than the ending, so "ти" by itself has no verb ending.
        if (word.size() > ending.size() && word.substr(word.size() - ending.size()) == ending)
            return true;
    }
    return false;
}

bool HasVerbEnding(std::string_view lowered)
{
    return EndsWithAny(lowered, {"ть", "ти", "чь", "ться", "тись", "чься"});
}

bool HasAdjectiveEnding(std::string_view lowered)
{
    return EndsWithAny(lowered, {"ый", "ий", "ой", "ыйся", "ийся"});
}

WFPOS AdjectiveOrParticiple(std::string_view lowered)
{
    // "бегущий" ends in -щий and is a participle; "хороший" has -ший without в or д before it and
    // stays an adjective.
    return EndsWithAny(lowered, {"щий", "щийся", "вший", "вшийся", "дший", "дшийся"}) ? WFPOS_PARTICIPLE
                                                                                     : WFPOS_ADJECTIVE;
}

bool In(std::string_view flags, char flag)
{
    return flags.find(flag) != std::string_view::npos;
}

WFPOS ClassOfFlagLowered(std::string_view lowered, char flag)
{
    // A verb flag on a lemma without an infinitive ending falls through to noun, as no verb flag
    // is also an adjective flag.
    if (In(kVerbFlags, flag) && HasVerbEnding(lowered))
        return WFPOS_VERB;
    if (In(kAdjectiveFlags, flag) || (In(kAdjectiveOnAdjectiveEndingFlags, flag) && HasAdjectiveEnding(lowered)))
        return AdjectiveOrParticiple(lowered);
    return WFPOS_NOUN;
}

void AddOnce(WFPOS pos, std::vector<WFPOS>* classes)
{
    if (std::find(classes->begin(), classes->end(), pos) == classes->end())
        classes->push_back(pos);
}

}  // namespace

WFPOS WfClassOfFlag(std::string_view lemma, char flag)
{
    return ClassOfFlagLowered(WfLowered(lemma), flag);
}

void WfClassesOfLine(std::string_view lemma, std::string_view flags, std::vector<WFPOS>* classes)
{
    const std::string lowered = WfLowered(lemma);
    // For "стать/NLRY", N adds noun and L adds verb; R and Y repeat verb and add nothing.
    for (const char flag : flags)
        AddOnce(ClassOfFlagLowered(lowered, flag), classes);
    if (!flags.empty())
        return;
    // A bare -ся or -сь is enough here, whereas a flagged word needs a full infinitive ending.
    if (HasVerbEnding(lowered) || EndsWithAny(lowered, {"ся", "сь"}))
        AddOnce(WFPOS_VERB, classes);
    else if (HasAdjectiveEnding(lowered))
        AddOnce(AdjectiveOrParticiple(lowered), classes);
    else
        AddOnce(WFPOS_OTHER, classes);
}
