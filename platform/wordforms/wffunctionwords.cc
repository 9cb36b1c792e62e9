/*
 * Answers from a fixed table which function words a form belongs to, which classes a lemma has and
 * which forms it takes. FormsOf unpacks one row; FormIndex runs it over the whole table once and
 * keeps a map from form to lexeme for WfFunctionLexemesOfForm, while the two lookups by lemma scan
 * the table directly. Matching is by exact bytes, so arguments must already be lowered and in the
 * same encoding as the literals. Those literals last as long as the program, which is why views of
 * them can be stored and returned.
 */
#include "platform/wordforms/wffunctionwords.h"

#include <algorithm>
#include <map>

namespace {

// One row is one lexeme, so a lemma with two classes has two rows: "что" stands once as a pronoun
// with its case forms and once as a conjunction with none. A new row must not repeat both lemma
// and class of another, because WfFunctionForms stops at the first match. A word without other
// forms takes "", not null, since FormsOf builds a string_view from the pointer.
struct FunctionWord {
    const char* m_lemma;
    WFPOS m_pos;
    const char* m_otherForms;  // blank-separated, the lemma left out
};

// Forms with "ё" are also listed with "е", as texts are often written.
constexpr FunctionWord kFunctionWords[] = {
    // Pronouns.
    {"я", WFPOS_PRONOUN, "меня мне мной мною"},
    {"ты", WFPOS_PRONOUN, "тебя тебе тобой тобою"},
    {"он", WFPOS_PRONOUN, "его него ему нему им ним нём нем"},
    {"она", WFPOS_PRONOUN, "её ее неё нее ей ней ею нею"},
    {"оно", WFPOS_PRONOUN, "его него ему нему им ним нём нем"},
    {"мы", WFPOS_PRONOUN, "нас нам нами"},
    {"вы", WFPOS_PRONOUN, "вас вам вами"},
    {"они", WFPOS_PRONOUN, "их них им ним ими ними"},
    {"себя", WFPOS_PRONOUN, "себе собой собою"},
    {"кто", WFPOS_PRONOUN, "кого кому кем ком"},
    {"что", WFPOS_PRONOUN, "чего чему чем чём"},
    {"никто", WFPOS_PRONOUN, "никого никому никем ником"},
    {"ничто", WFPOS_PRONOUN, "ничего ничему ничем ничём"},
    {"некого", WFPOS_PRONOUN, "некому некем"},
    {"нечего", WFPOS_PRONOUN, "нечему нечем"},
    // Prepositions.
    {"в", WFPOS_PREPOSITION, "во"},
    {"на", WFPOS_PREPOSITION, ""},
    {"с", WFPOS_PREPOSITION, "со"},
    {"к", WFPOS_PREPOSITION, "ко"},
    {"по", WFPOS_PREPOSITION, ""},
    {"о", WFPOS_PREPOSITION, "об обо"},
    {"от", WFPOS_PREPOSITION, "ото"},
    {"до", WFPOS_PREPOSITION, ""},
    {"из", WFPOS_PREPOSITION, "изо"},
    {"у", WFPOS_PREPOSITION, ""},
    {"за", WFPOS_PREPOSITION, ""},
    {"над", WFPOS_PREPOSITION, "надо"},
    {"под", WFPOS_PREPOSITION, "подо"},
    {"при", WFPOS_PREPOSITION, ""},
    {"про", WFPOS_PREPOSITION, ""},
    {"без", WFPOS_PREPOSITION, "безо"},
    {"для", WFPOS_PREPOSITION, ""},
    {"через", WFPOS_PREPOSITION, ""},
    {"сквозь", WFPOS_PREPOSITION, ""},
    {"между", WFPOS_PREPOSITION, ""},
    {"перед", WFPOS_PREPOSITION, "передо"},
    {"среди", WFPOS_PREPOSITION, ""},
    {"около", WFPOS_PREPOSITION, ""},
    {"вокруг", WFPOS_PREPOSITION, ""},
    {"после", WFPOS_PREPOSITION, ""},
    {"кроме", WFPOS_PREPOSITION, ""},
    {"ради", WFPOS_PREPOSITION, ""},
    {"вместо", WFPOS_PREPOSITION, ""},
    {"против", WFPOS_PREPOSITION, ""},
    {"вдоль", WFPOS_PREPOSITION, ""},
    {"возле", WFPOS_PREPOSITION, ""},
    {"мимо", WFPOS_PREPOSITION, ""},
    {"внутри", WFPOS_PREPOSITION, ""},
    {"вне", WFPOS_PREPOSITION, ""},
    {"сверх", WFPOS_PREPOSITION, ""},
    {"благодаря", WFPOS_PREPOSITION, ""},
    {"согласно", WFPOS_PREPOSITION, ""},
    {"вследствие", WFPOS_PREPOSITION, ""},
    {"насчёт", WFPOS_PREPOSITION, "насчет"},
    {"ввиду", WFPOS_PREPOSITION, ""},
    {"вопреки", WFPOS_PREPOSITION, ""},
    // Conjunctions.
    {"и", WFPOS_CONJUNCTION, ""},
    {"а", WFPOS_CONJUNCTION, ""},
    {"но", WFPOS_CONJUNCTION, ""},
    {"или", WFPOS_CONJUNCTION, ""},
    {"либо", WFPOS_CONJUNCTION, ""},
    {"да", WFPOS_CONJUNCTION, ""},
    {"что", WFPOS_CONJUNCTION, ""},
    {"чтобы", WFPOS_CONJUNCTION, "чтоб"},
    {"если", WFPOS_CONJUNCTION, ""},
    {"когда", WFPOS_CONJUNCTION, ""},
    {"как", WFPOS_CONJUNCTION, ""},
    {"хотя", WFPOS_CONJUNCTION, "хоть"},
    {"потому", WFPOS_CONJUNCTION, ""},
    {"зато", WFPOS_CONJUNCTION, ""},
    {"однако", WFPOS_CONJUNCTION, ""},
    {"тоже", WFPOS_CONJUNCTION, ""},
    {"также", WFPOS_CONJUNCTION, ""},
    {"ибо", WFPOS_CONJUNCTION, ""},
    {"пока", WFPOS_CONJUNCTION, ""},
    {"будто", WFPOS_CONJUNCTION, ""},
    {"словно", WFPOS_CONJUNCTION, ""},
    {"нежели", WFPOS_CONJUNCTION, ""},
    {"чем", WFPOS_CONJUNCTION, ""},
    {"причём", WFPOS_CONJUNCTION, "причем"},
    {"итак", WFPOS_CONJUNCTION, ""},
    // Particles.
    {"не", WFPOS_PARTICLE, ""},
    {"ни", WFPOS_PARTICLE, ""},
    {"ли", WFPOS_PARTICLE, "ль"},
    {"же", WFPOS_PARTICLE, "ж"},
    {"бы", WFPOS_PARTICLE, "б"},
    {"вот", WFPOS_PARTICLE, ""},
    {"вон", WFPOS_PARTICLE, ""},
    {"даже", WFPOS_PARTICLE, ""},
    {"лишь", WFPOS_PARTICLE, ""},
    {"только", WFPOS_PARTICLE, ""},
    {"уже", WFPOS_PARTICLE, ""},
    {"ещё", WFPOS_PARTICLE, "еще"},
    {"разве", WFPOS_PARTICLE, ""},
    {"неужели", WFPOS_PARTICLE, ""},
    {"именно", WFPOS_PARTICLE, ""},
    {"ведь", WFPOS_PARTICLE, ""},
    {"уж", WFPOS_PARTICLE, ""},
    {"нет", WFPOS_PARTICLE, ""},
    {"да", WFPOS_PARTICLE, ""},
    // Interjections.
    {"ах", WFPOS_INTERJECTION, ""},
    {"ох", WFPOS_INTERJECTION, ""},
    {"ой", WFPOS_INTERJECTION, ""},
    {"эх", WFPOS_INTERJECTION, ""},
    {"ух", WFPOS_INTERJECTION, ""},
    {"увы", WFPOS_INTERJECTION, ""},
    {"ура", WFPOS_INTERJECTION, ""},
    {"эй", WFPOS_INTERJECTION, ""},
    {"ага", WFPOS_INTERJECTION, ""},
    {"ого", WFPOS_INTERJECTION, ""},
    {"ну", WFPOS_INTERJECTION, ""},
    {"ай", WFPOS_INTERJECTION, ""},
    {"фу", WFPOS_INTERJECTION, ""},
    {"тьфу", WFPOS_INTERJECTION, ""},
    {"алло", WFPOS_INTERJECTION, ""},
    {"браво", WFPOS_INTERJECTION, ""},
    // Pronominal adjectives.
    {"мой", WFPOS_PRONOUN_ADJECTIVE, "моя моё мое мои моего моей моему моим моём моем мою моих моими моею"},
    {"твой", WFPOS_PRONOUN_ADJECTIVE, "твоя твоё твое твои твоего твоей твоему твоим твоём твоем твою твоих твоими твоею"},
    {"свой", WFPOS_PRONOUN_ADJECTIVE, "своя своё свое свои своего своей своему своим своём своем свою своих своими своею"},
    {"наш", WFPOS_PRONOUN_ADJECTIVE, "наша наше наши нашего нашей нашему нашим нашем нашу наших нашими нашею"},
    {"ваш", WFPOS_PRONOUN_ADJECTIVE, "ваша ваше ваши вашего вашей вашему вашим вашем вашу ваших вашими вашею"},
    {"этот", WFPOS_PRONOUN_ADJECTIVE, "эта это эти этого этой этому этим этом эту этих этими этою"},
    {"тот", WFPOS_PRONOUN_ADJECTIVE, "та то те того той тому тем том ту тех теми тою"},
    {"весь", WFPOS_PRONOUN_ADJECTIVE, "вся всё все всего всей всему всем всю всех всеми всею"},
    {"сам", WFPOS_PRONOUN_ADJECTIVE, "сама само сами самого самой самому самим самом саму самоё самих самими"},
    {"чей", WFPOS_PRONOUN_ADJECTIVE, "чья чьё чье чьи чьего чьей чьему чьим чьём чьем чью чьих чьими"},
    {"какой", WFPOS_PRONOUN_ADJECTIVE, "какая какое какие какого какой какому каким каком какую каких какими"},
    {"такой", WFPOS_PRONOUN_ADJECTIVE, "такая такое такие такого такой такому таким таком такую таких такими"},
    {"который", WFPOS_PRONOUN_ADJECTIVE, "которая которое которые которого которой которому которым котором которую которых которыми"},
    {"каждый", WFPOS_PRONOUN_ADJECTIVE, "каждая каждое каждые каждого каждой каждому каждым каждом каждую каждых каждыми"},
    {"всякий", WFPOS_PRONOUN_ADJECTIVE, "всякая всякое всякие всякого всякой всякому всяким всяком всякую всяких всякими"},
    // Pronominal adverbs.
    {"где", WFPOS_PRONOUN_ADVERB, ""},
    {"куда", WFPOS_PRONOUN_ADVERB, ""},
    {"откуда", WFPOS_PRONOUN_ADVERB, ""},
    {"когда", WFPOS_PRONOUN_ADVERB, ""},
    {"тогда", WFPOS_PRONOUN_ADVERB, ""},
    {"там", WFPOS_PRONOUN_ADVERB, ""},
    {"тут", WFPOS_PRONOUN_ADVERB, ""},
    {"здесь", WFPOS_PRONOUN_ADVERB, ""},
    {"туда", WFPOS_PRONOUN_ADVERB, ""},
    {"сюда", WFPOS_PRONOUN_ADVERB, ""},
    {"оттуда", WFPOS_PRONOUN_ADVERB, ""},
    {"отсюда", WFPOS_PRONOUN_ADVERB, ""},
    {"так", WFPOS_PRONOUN_ADVERB, ""},
    {"как", WFPOS_PRONOUN_ADVERB, ""},
    {"почему", WFPOS_PRONOUN_ADVERB, ""},
    {"зачем", WFPOS_PRONOUN_ADVERB, ""},
    {"отчего", WFPOS_PRONOUN_ADVERB, ""},
    {"всегда", WFPOS_PRONOUN_ADVERB, ""},
    {"никогда", WFPOS_PRONOUN_ADVERB, ""},
    {"иногда", WFPOS_PRONOUN_ADVERB, ""},
    {"нигде", WFPOS_PRONOUN_ADVERB, ""},
    {"никуда", WFPOS_PRONOUN_ADVERB, ""},
    {"везде", WFPOS_PRONOUN_ADVERB, ""},
    {"всюду", WFPOS_PRONOUN_ADVERB, ""},
};

std::vector<std::string_view> FormsOf(const FunctionWord& word)
{
    // The lemma goes in first, an order WfFunctionForms passes on to its callers, and from here on
    // it also takes part in the check for repeats.
    std::vector<std::string_view> forms{word.m_lemma};
    std::string_view rest = word.m_otherForms;
    while (!rest.empty()) {
        const size_t blank = rest.find(' ');
        // For "об обо" the first pass takes "об" and leaves "обо"; the second finds no blank, so
        // substr with npos takes all that is left.
        const std::string_view form = rest.substr(0, blank);
        // Skips the empty piece a doubled blank would give, and repeats. A repeated form would put
        // the same lexeme into the index twice, and a lookup would then return it twice.
        if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end())
            forms.push_back(form);
        // The case without a blank has to be handled apart: npos + 1 wraps to 0, so substr would
        // hand back the same text and the loop would not end.
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    return forms;
}

// Form -> the lexemes it belongs to, built once.
const std::multimap<std::string_view, ClWfFunctionLexeme>& FormIndex()
{
    // The lambda runs on the first call only; the language guarantees that concurrent first calls
    // wait for it, and the map is const afterwards.
    static const std::multimap<std::string_view, ClWfFunctionLexeme> index = [] {
        // A multimap, because lexemes share forms: "им" is entered under "он", "оно" and "они".
        // Equal keys keep the order of insertion, so results come in table order.
        std::multimap<std::string_view, ClWfFunctionLexeme> built;
        for (const FunctionWord& word : kFunctionWords) {
            // The vector from FormsOf is gone after the loop, but the keys stay valid because they
            // view the table's literals and not the vector.
            for (const std::string_view form : FormsOf(word))
                built.emplace(form, ClWfFunctionLexeme{word.m_lemma, word.m_pos});
        }
        return built;
    }();
    return index;
}

}  // namespace

std::vector<ClWfFunctionLexeme> WfFunctionLexemesOfForm(std::string_view loweredForm)
{
    std::vector<ClWfFunctionLexeme> lexemes;
    // An unknown form gives an empty range, so the loop adds nothing and the result is empty. For
    // "чем" there are two entries: the pronoun "что", of which it is a form, and the conjunction
    // "чем".
    const auto range = FormIndex().equal_range(loweredForm);
    for (auto it = range.first; it != range.second; ++it)
        lexemes.push_back(it->second);
    return lexemes;
}

std::vector<WFPOS> WfFunctionClassesOfLemma(std::string_view loweredLemma)
{
    std::vector<WFPOS> classes;
    for (const FunctionWord& word : kFunctionWords) {
        // Compares characters, not pointers, as one side is a string_view. Only lemmas are looked
        // at, so "меня" gives nothing although it is a form of "я"; "когда" gives conjunction and
        // then pronominal adverb, in table order.
        if (word.m_lemma == loweredLemma)
            classes.push_back(word.m_pos);
    }
    return classes;
}

std::vector<std::string> WfFunctionForms(std::string_view loweredLemma, WFPOS pos)
{
    for (const FunctionWord& word : kFunctionWords) {
        // Both must match, as the lemma alone can be ambiguous: "что" as a pronoun gives "что",
        // "чего", "чему", "чем" and "чём", as a conjunction just "что".
        if (word.m_lemma == loweredLemma && word.m_pos == pos) {
            const std::vector<std::string_view> forms = FormsOf(word);
            // Copies the views into strings that the caller owns.
            return std::vector<std::string>(forms.begin(), forms.end());
        }
    }
    // Reached only when no row matches. A lexeme that does not change still returns its lemma, so
    // an empty result clearly means that the pair is not in the table.
    return {};
}
