// The kit's lexemes of Russian words, from the Debian hunspell-ru
// dictionary through the built module "Zezo_wf.so" loaded by file name:
// noun case and plural forms, verb forms (reflexive ones too), adjectives,
// participles, an ambiguous form with two lemmas, names written in small
// letters, function words reported with their closed class, and unknown,
// hyphenated and malformed words giving "no lexeme". Each entry's id is the
// id of its lemma and class, with high part 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "platform/wordforms/tests/kitmodule.h"

namespace {

using Lexeme = std::pair<std::string, int>;

class KitLexemes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        unsetenv("ORV_HUNSPELL_DICT");
        s_kit = new ClTestKitModule("Zezo_wf.so");
        ASSERT_TRUE(s_kit->IsLoaded());
        ASSERT_EQ(s_kit->m_init(&s_handle), WF_OK);
        ASSERT_EQ(s_kit->m_openMdt(s_handle, "/usr/share/hunspell/ru_RU.dic"), WF_OK);
    }
    static void TearDownTestSuite()
    {
        s_kit->m_terminate(s_handle);
        delete s_kit;
        s_kit = nullptr;
    }

    static std::set<Lexeme> Lexemes(const char* word, int* rc)
    {
        const auto [code, found] = TestLexemes(*s_kit, s_handle, word);
        *rc = code;
        std::set<Lexeme> set;
        for (const ClTestLexeme& l : found)
            set.emplace(l.m_lemma, l.m_pos);
        return set;
    }

    static ClTestKitModule* s_kit;
    static int s_handle;
};

ClTestKitModule* KitLexemes::s_kit = nullptr;
int KitLexemes::s_handle = 0;

struct LexemeCase {
    const char* m_word;
    std::set<Lexeme> m_lexemes;
};

const LexemeCase kLexemeCases[] = {
    // Nouns: plural, cases, names in small letters or capitals.
    {"столы", {{"стол", WFPOS_NOUN}}},
    {"столов", {{"стол", WFPOS_NOUN}}},
    {"Москвы", {{"Москва", WFPOS_NOUN}}},
    {"москвы", {{"Москва", WFPOS_NOUN}}},
    {"кино", {{"кино", WFPOS_OTHER}}},
    // One form, two lexemes; the same in capitals.
    {"стали", {{"сталь", WFPOS_NOUN}, {"стать", WFPOS_VERB}}},
    {"СТАЛИ", {{"сталь", WFPOS_NOUN}, {"стать", WFPOS_VERB}}},
    {"мыла", {{"мыло", WFPOS_NOUN}, {"мыть", WFPOS_VERB}}},
    // The infinitive that is also a noun.
    {"стать", {{"стать", WFPOS_NOUN}, {"стать", WFPOS_VERB}}},
    // Verbs, reflexive ones included.
    {"моется", {{"мыться", WFPOS_VERB}}},
    {"мылся", {{"мыться", WFPOS_VERB}}},
    {"мыться", {{"мыться", WFPOS_VERB}}},
    // Adjectives (the adverb-like short form too) and participles.
    {"красного", {{"красный", WFPOS_ADJECTIVE}}},
    {"красиво", {{"красивый", WFPOS_ADJECTIVE}}},
    {"бегущий", {{"бегущий", WFPOS_PARTICIPLE}}},
    {"учащиеся", {{"учащийся", WFPOS_PARTICIPLE}}},
    // Function words come back with their closed class.
    {"во", {{"в", WFPOS_PREPOSITION}}},
    {"его", {{"он", WFPOS_PRONOUN}, {"оно", WFPOS_PRONOUN}}},
    {"что", {{"что", WFPOS_PRONOUN}, {"что", WFPOS_CONJUNCTION}}},
    {"не", {{"не", WFPOS_PARTICLE}}},
    {"ой", {{"ой", WFPOS_INTERJECTION}}},
    {"мой", {{"мой", WFPOS_PRONOUN_ADJECTIVE}, {"мыть", WFPOS_VERB}}},
    {"которого", {{"который", WFPOS_PRONOUN_ADJECTIVE}}},
    {"где", {{"где", WFPOS_PRONOUN_ADVERB}}},
};

TEST_F(KitLexemes, WordsGiveTheirLemmasAndClasses)
{
    // The second pass meets words the kit has analysed before.
    for (const char* pass : {"first pass", "second pass"}) {
        SCOPED_TRACE(pass);
        for (const LexemeCase& c : kLexemeCases) {
            SCOPED_TRACE(TestIconv(c.m_word, "CP1251", "UTF-8"));
            int rc = -1;
            EXPECT_EQ(Lexemes(c.m_word, &rc), c.m_lexemes);
            EXPECT_EQ(rc, WF_OK);
        }
    }
}

TEST_F(KitLexemes, WordsWithoutLexemeGiveNoEntries)
{
    const std::string longest(WF_TEXT_SIZE - 1, 'а');
    const std::string tooLong(WF_TEXT_SIZE, 'а');
    const std::pair<const char*, int> cases[] = {
        {"зюзюкать", WF_NO_LEXEME},  // unknown
        {"кто-то", WF_NO_LEXEME},    // hyphenated
        {"по-русски", WF_NO_LEXEME},
        {"", WF_NOT_A_WORD},
        {"2005", WF_NOT_A_WORD},
        {"стол1", WF_NOT_A_WORD},
        {"ст ол", WF_NOT_A_WORD},
        {"\x98", WF_NOT_A_WORD},  // unassigned in Windows-1251
        {longest.c_str(), WF_NO_LEXEME},  // still handed to the dictionary
        {tooLong.c_str(), WF_NOT_A_WORD},
    };
    for (const auto& [word, expected] : cases) {
        SCOPED_TRACE(TestIconv(word, "CP1251", "UTF-8"));
        ClTestEntries entries;
        unsigned short count = WF_MAX_ENTRIES;
        EXPECT_EQ(s_kit->LexForm(s_handle, word, &count, entries.Get()), expected);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(KitLexemes, EntriesCarryTheIdOfLemmaAndClassWithHighPartZero)
{
    // "стали" and "сталь" share the lexeme (сталь, noun); "стать" as a noun
    // and as a verb are two lexemes with two ids.
    const auto [rc1, fromForm] = TestLexemes(*s_kit, s_handle, "стали");
    const auto [rc2, fromLemma] = TestLexemes(*s_kit, s_handle, "сталь");
    const auto [rc3, stat] = TestLexemes(*s_kit, s_handle, "стать");
    ASSERT_EQ(rc1 | rc2 | rc3, WF_OK);
    ASSERT_EQ(fromLemma.size(), 1u);
    ASSERT_EQ(stat.size(), 2u);
    auto noun = std::find_if(fromForm.begin(), fromForm.end(), [](auto& l) { return l.m_lemma == "сталь"; });
    ASSERT_NE(noun, fromForm.end());
    EXPECT_EQ(noun->m_id, fromLemma[0].m_id);
    EXPECT_NE(stat[0].m_id, stat[1].m_id);
    for (const auto* list : {&fromForm, &fromLemma, &stat}) {
        for (const ClTestLexeme& l : *list) {
            EXPECT_NE(l.m_id, 0u);
            EXPECT_EQ(l.m_idHigh, 0u);
        }
    }
}

}  // namespace
