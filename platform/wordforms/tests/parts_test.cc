// The kit's inner parts, linked directly: the KOI8-R codec against the
// host's iconv for every byte; affix conditions (sets, negated sets, any
// byte, malformed conditions refused) and the forms a rule makes; and the
// class of a lemma under each kind of flag of the hunspell-ru dictionary,
// including words without flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wordforms/tests/kitmodule.h"
#include "platform/wordforms/wfaffixrules.h"
#include "platform/wordforms/wfcodec.h"
#include "platform/wordforms/wfwordclass.h"

namespace {

TEST(WfCodec, Koi8rAgreesWithIconvForEveryByte)
{
    ClWfCodec koi8;
    ASSERT_TRUE(ClWfCodec::ForSetName("koi8-r", &koi8));
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string expected = TestIconv(TestIconv(one, "KOI8-R", "UTF-8"), "UTF-8", "CP1251");
        std::string ansi;
        const bool converted = koi8.FromDict(one, &ansi);
        // Letters and ASCII convert; box-drawing and signs are no word text.
        const bool letter = byte < 0x80 || byte >= 0xC0 || byte == 0xA3 || byte == 0xB3;
        EXPECT_EQ(converted, letter) << byte;
        if (!converted)
            continue;
        EXPECT_EQ(ansi, expected) << byte;
        std::string back;
        ASSERT_TRUE(koi8.ToDict(ansi, &back)) << byte;
        EXPECT_EQ(back, one) << byte;
    }
}

TEST(WfCodec, CharactersWithoutCounterpartAreRefused)
{
    ClWfCodec utf8, koi8;
    ASSERT_TRUE(ClWfCodec::ForSetName("UTF-8", &utf8));
    ASSERT_TRUE(ClWfCodec::ForSetName("KOI8-R", &koi8));
    EXPECT_FALSE(ClWfCodec::ForSetName("ISO8859-5", &koi8));
    std::string out;
    EXPECT_FALSE(utf8.FromDict("\xC3\xA9", &out));      // é has no Windows-1251 byte
    EXPECT_FALSE(utf8.FromDict("\xD0", &out));          // truncated sequence
    EXPECT_FALSE(koi8.ToDict("\xB9", &out));            // № has no KOI8-R letter
    EXPECT_FALSE(utf8.ToDict("\x98", &out));            // unassigned in Windows-1251
}

TEST(WfAffixRules, ConditionsAndForms)
{
    ClWfAffixRules rules;
    ASSERT_TRUE(rules.TestAddRule('S', "ый", "о", "[^н]ый"));
    ASSERT_TRUE(rules.TestAddRule('S', "ый", "а", "ый"));
    ASSERT_TRUE(rules.TestAddRule('K', "", "ы", "[^ьй]"));
    ASSERT_TRUE(rules.TestAddRule('K', "", "ов", "."));
    ASSERT_TRUE(rules.TestAddRule('N', "ь", "и", "ь"));
    EXPECT_FALSE(rules.TestAddRule('X', "", "а", "[аб"));
    EXPECT_FALSE(rules.TestAddRule('X', "", "а", "а]"));

    const struct {
        const char* m_word;
        char m_flag;
        std::vector<std::string> m_forms;
    } cases[] = {
        {"красивый", 'S', {"красиво", "красива"}},
        {"красный", 'S', {"красна"}},  // [^н] refuses the н before ый
        {"стол", 'K', {"столы", "столов"}},
        {"край", 'K', {"крайов"}},     // [^ьй] refuses, "." takes any ending
        {"сталь", 'N', {"стали"}},
        {"стол", 'N', {}},
        {"ь", 'N', {}},                 // a rule never strips the whole word
        {"стол", 'X', {}},              // the refused rules were not kept
    };
    for (const auto& c : cases) {
        std::vector<std::string> forms;
        rules.Expand(c.m_word, c.m_flag, &forms);
        EXPECT_EQ(forms, c.m_forms) << TestIconv(c.m_word, "CP1251", "UTF-8") << " " << c.m_flag;
    }
}

TEST(WfWordClass, ClassOfLemmaUnderFlag)
{
    const struct {
        const char* m_lemma;
        char m_flag;
        WFPOS m_pos;
    } cases[] = {
        {"стать", 'L', WFPOS_VERB},       {"стать", 'N', WFPOS_NOUN},
        {"мыться", 'M', WFPOS_VERB},      {"беречь", 'Y', WFPOS_VERB},
        {"нести", 'R', WFPOS_VERB},       {"радость", 'F', WFPOS_NOUN},
        {"красный", 'A', WFPOS_ADJECTIVE}, {"красный", 'E', WFPOS_ADJECTIVE},
        {"мамин", 'A', WFPOS_ADJECTIVE},  {"тень", 'E', WFPOS_NOUN},
        {"бегущий", 'A', WFPOS_PARTICIPLE}, {"учащийся", 'A', WFPOS_PARTICIPLE},
        {"читавший", 'A', WFPOS_PARTICIPLE}, {"стол", 'K', WFPOS_NOUN},
        {"Стол", 'L', WFPOS_NOUN},        {"СТАТЬ", 'L', WFPOS_VERB},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WfClassOfFlag(c.m_lemma, c.m_flag), c.m_pos) << TestIconv(c.m_lemma, "CP1251", "UTF-8") << " " << c.m_flag;
}

TEST(WfWordClass, ClassesOfADictionaryLine)
{
    const struct {
        const char* m_lemma;
        const char* m_flags;
        std::vector<WFPOS> m_classes;
    } cases[] = {
        {"стать", "NLRY", {WFPOS_NOUN, WFPOS_VERB}},
        {"красный", "AES", {WFPOS_ADJECTIVE}},
        {"мыть", "BLMP", {WFPOS_VERB}},
        // Without flags the ending decides.
        {"придется", "", {WFPOS_VERB}},
        {"большой", "", {WFPOS_ADJECTIVE}},
        {"бегущий", "", {WFPOS_PARTICIPLE}},
        {"кино", "", {WFPOS_OTHER}},
    };
    for (const auto& c : cases) {
        std::vector<WFPOS> classes;
        WfClassesOfLine(c.m_lemma, c.m_flags, &classes);
        EXPECT_EQ(classes, c.m_classes) << TestIconv(c.m_lemma, "CP1251", "UTF-8");
    }
}

}  // namespace
