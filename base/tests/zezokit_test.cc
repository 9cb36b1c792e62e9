// ClZezo over the real word-form kit built with the system, loaded from
// KitCom's own folder (the build's bin) for each kind: lemmas and classes of
// a few Russian words end to end, the two lexemes of "стали", function
// words refused with status 1, reflexive verbs, unknown and hyphenated words
// without lexemes, ids equal for every form of a lexeme, and the forms of
// kind 3 with the reflexive verbs of a verb.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/zezotestkit.h"
#include "base/zezo.h"

namespace {

using Lexemes = std::set<std::pair<std::string, int>>;

const unsigned char kDictionary[] = "/usr/share/hunspell/ru_RU.dic";

struct WordCase {
    const char* word;
    int status;
    Lexemes lexemes;
};

const WordCase kWords[] = {
    {"столы", 0, {{"стол", WFPOS_NOUN}}},
    {"Москвы", 0, {{"Москва", WFPOS_NOUN}}},
    {"стали", 0, {{"сталь", WFPOS_NOUN}, {"стать", WFPOS_VERB}}},
    {"красного", 0, {{"красный", WFPOS_ADJECTIVE}}},
    {"мылся", 0, {{"мыться", WFPOS_VERB}}},
    {"моется", 0, {{"мыться", WFPOS_VERB}}},
    {"учащиеся", 0, {{"учащийся", WFPOS_PARTICIPLE}}},
    // Function words, alone or beside another lexeme, refuse the word.
    {"во", 1, {}},
    {"что", 1, {}},
    {"мой", 1, {}},
    {"я", 1, {}},
    // No lexeme.
    {"зюзюкать", 0, {}},
    {"кто-то", 0, {}},
};

class ZezoRealKit : public testing::TestWithParam<int> {};

TEST_P(ZezoRealKit, WordsGiveTheirCleanedLexemes) {
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(GetParam(), kDictionary, nullptr, nullptr, 0), 0);
    for (const WordCase& c : kWords) {
        SCOPED_TRACE(c.word);
        _LexForms* forms = zezo.LexForm(c.word);
        EXPECT_EQ(forms->status, c.status);
        Lexemes got;
        for (int i = 0; i < forms->count; ++i) {
            got.insert({forms->entries[i].text, forms->entries[i].pos});
            EXPECT_NE(forms->entries[i].id, 0u);
            EXPECT_EQ(forms->entries[i].idHigh, 0u);
        }
        EXPECT_EQ(got, c.lexemes);
    }
}

TEST_P(ZezoRealKit, EveryFormOfALexemeHasOneId) {
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(GetParam(), kDictionary, nullptr, nullptr, 0), 0);
    std::set<DWORD> ids;
    for (const char* word : {"стол", "столы", "столов", "СТОЛАМИ"}) {
        _LexForms* forms = zezo.LexForm(word);
        ASSERT_EQ(forms->count, 1) << word;
        ids.insert(forms->entries[0].id);
    }
    EXPECT_EQ(ids.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZezoRealKit, testing::Values(1, 2, 3));

TEST(ZezoRealKitForms, VerbFormsIncludeItsReflexiveVerb) {
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(3, kDictionary, nullptr, nullptr, 0), 0);
    const std::vector<std::string> forms = zezotest::SplitForms(zezo.AllForms("мыла"));
    for (const char* form : {"мыло", "мылом", "мыть", "моет", "мыться", "мылся"})
        EXPECT_NE(std::find(forms.begin(), forms.end(), form), forms.end()) << form;
    EXPECT_EQ(zezotest::SplitForms(zezo.AllForms("зюзюкать")), std::vector<std::string>{"зюзюкать"});
}

}  // namespace
