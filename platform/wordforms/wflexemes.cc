/*
 * Finds the lexemes of a word and, the other way round, the forms of a lexeme. Both searches ask
 * the function-word list first. WfFindLexemes then goes on to the dictionaries whatever the list
 * gave, while WfFormsOfLexeme stops there if the list has forms. Both take the class of a
 * dictionary word from WfClassOfFlag and WfClassesOfLine, which keeps their (lemma, pos) pairs in
 * step.
 */
#include "platform/wordforms/wflexemes.h"

#include <algorithm>

#include "platform/wordforms/wfaffixrules.h"
#include "platform/wordforms/wfcodec.h"
#include "platform/wordforms/wfdictionary.h"
#include "platform/wordforms/wffunctionwords.h"
#include "platform/wordforms/wflexid.h"
#include "platform/wordforms/wfwordclass.h"

namespace {

void AddLexeme(std::string_view lemma, WFPOS pos, std::vector<ClWfLexeme>* lexemes)
{
    if (lemma.empty() || lemma.size() >= static_cast<size_t>(WF_TEXT_SIZE))
        return;
    const uint32_t id = WfLexemeId(lemma, pos);
    // The id is made from the lowered lemma, so lemmas that differ only in case count as one
    // lexeme, and the first one added keeps its spelling.
    for (const ClWfLexeme& known : *lexemes) {
        if (known.m_id == id)
            return;
    }
    lexemes->push_back(ClWfLexeme{std::string(lemma), pos, id});
}

// Keeps the order of first appearance and compares bytes exactly, so forms that differ in case
// both stay.
void AddOnce(std::string form, std::vector<std::string>* forms)
{
    if (std::find(forms->begin(), forms->end(), form) == forms->end())
        forms->push_back(std::move(form));
}

}  // namespace

std::vector<ClWfLexeme> WfFindLexemes(std::string_view word, const std::vector<const ClWfDictionary*>& dictionaries)
{
    std::vector<ClWfLexeme> lexemes;
    const std::string lowered = WfLowered(word);
    const std::vector<ClWfFunctionLexeme> functionLexemes = WfFunctionLexemesOfForm(lowered);
    for (const ClWfFunctionLexeme& lexeme : functionLexemes)
        AddLexeme(lexeme.m_lemma, lexeme.m_pos, &lexemes);

    for (const ClWfDictionary* dictionary : dictionaries) {
        for (const ClWfAnalysis& analysis : dictionary->Analyze(word)) {
            const std::string loweredLemma = WfLowered(analysis.m_lemma);
            const std::vector<WFPOS> closed = WfFunctionClassesOfLemma(loweredLemma);
            // The closed classes replace whatever the reading's flag or the lemma's lines would
            // give.
            if (!closed.empty()) {
                for (const WFPOS pos : closed)
                    AddLexeme(analysis.m_lemma, pos, &lexemes);
                continue;
            }
            if (analysis.m_flag != 0) {
                AddLexeme(analysis.m_lemma, WfClassOfFlag(analysis.m_lemma, analysis.m_flag), &lexemes);
                continue;
            }
            // Were "его" listed without flags, its ending would give WFPOS_OTHER beside the
            // function lexeme already added.
            if (!functionLexemes.empty() && loweredLemma == lowered)
                continue;  // the dictionary's own listing of a function form
            std::vector<WFPOS> classes;
            if (const std::vector<std::string>* lines = dictionary->FlagLines(analysis.m_lemma)) {
                for (const std::string& flags : *lines)
                    WfClassesOfLine(analysis.m_lemma, flags, &classes);
            } else {
                // With no line for the lemma, the empty flags make WfClassesOfLine decide by the
                // ending.
                WfClassesOfLine(analysis.m_lemma, std::string_view(), &classes);
            }
            for (const WFPOS pos : classes)
                AddLexeme(analysis.m_lemma, pos, &lexemes);
        }
    }
    return lexemes;
}

std::vector<std::string> WfFormsOfLexeme(std::string_view lemma, WFPOS pos,
                                         const std::vector<const ClWfDictionary*>& dictionaries,
                                         const ClWfAffixRules& rules)
{
    std::vector<std::string> forms = WfFunctionForms(WfLowered(lemma), pos);
    if (!forms.empty())
        return forms;
    for (const ClWfDictionary* dictionary : dictionaries) {
        const std::vector<std::string>* lines = dictionary->FlagLines(lemma);
        if (lines == nullptr)
            continue;
        for (const std::string& flags : *lines) {
            std::vector<WFPOS> classes;
            WfClassesOfLine(lemma, flags, &classes);
            // A line without flags can still pass through the class of its ending; the lemma is
            // then the only form it adds.
            if (std::find(classes.begin(), classes.end(), pos) == classes.end())
                continue;
            AddOnce(std::string(lemma), &forms);
            for (const char flag : flags) {
                // One line can mix classes. For "стать/NLRY" asked as WFPOS_NOUN only N is
                // expanded, since L, R and Y give WFPOS_VERB on a lemma in -ть.
                if (WfClassOfFlag(lemma, flag) != pos)
                    continue;
                std::vector<std::string> made;
                rules.Expand(lemma, flag, &made);
                for (std::string& form : made)
                    AddOnce(std::move(form), &forms);
            }
        }
    }
    return forms;
}
