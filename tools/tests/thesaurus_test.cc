// The texts synonyms are compiled from. A thesaurus (first line "UTF-8"):
// head words with their meaning lines, synonyms of one or more words with
// their remarks dropped, and what does not fit the format skipped. A
// synonym list: one entry a line, comments, remarks, a synonym of several
// words; a line that is no entry refuses the list; the sample base's list
// reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/htmlbase/thesaurus.h"
#include "tools/tests/htmlbasekit.h"
#include "tools/tests/u8text.h"

namespace {

using Synonyms = std::vector<std::vector<std::string>>;

TEST(ReadThesaurus, EntriesAndTheirSynonyms)
{
    const std::string text = U8(
        u8"\uFEFFUTF-8\n"
        u8"книга|2\n"
        u8"(сущ.)|том|издание (книжн.)\n"
        u8"(сущ.)|записная книжка\n"
        u8"два слова|1\n"       // a head of two words is no word
        u8"(сущ.)|x\n"
        u8"море|x\n"            // a count that is no number
        u8"пусто|1\n"
        u8"(сущ.)|(только помета)\n"
        u8"дом|5\n"             // fewer lines than counted
        u8"(сущ.)|здание\r\n");
    std::vector<ClThesaurusEntry> entries;
    std::string why;
    ASSERT_TRUE(ClReadThesaurus(text, &entries, &why)) << why;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_word, "книга");
    EXPECT_EQ(entries[0].m_synonyms, (Synonyms{{"том"}, {"издание"}, {"записная", "книжка"}}));
    EXPECT_EQ(entries[1].m_word, "дом");
    EXPECT_EQ(entries[1].m_synonyms, (Synonyms{{"здание"}}));
}

TEST(ReadThesaurus, ASynonymListOneEntryALine)
{
    const std::string text = U8(
        u8"\uFEFF# комментарий: не запись\n"
        u8"\n"
        u8"изображение: картинка, рисунок (в справке)\r\n"
        u8"панель: панель инструментов,, (только помета)\n"
        u8"  окно (помета) :диалог  \n"
        u8"пусто:\n"
        u8"изображение: снимок\n");
    std::vector<ClThesaurusEntry> entries;
    std::string why;
    ASSERT_TRUE(ClReadThesaurus(text, &entries, &why)) << why;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].m_word, "изображение");
    EXPECT_EQ(entries[0].m_synonyms, (Synonyms{{"картинка"}, {"рисунок"}}));
    EXPECT_EQ(entries[1].m_word, "панель");
    EXPECT_EQ(entries[1].m_synonyms, (Synonyms{{"панель", "инструментов"}}));
    EXPECT_EQ(entries[2].m_word, "окно");
    EXPECT_EQ(entries[2].m_synonyms, (Synonyms{{"диалог"}}));
    EXPECT_EQ(entries[3].m_word, "изображение") << "a word's second entry is an entry of its own";

    ASSERT_TRUE(ClReadThesaurus("", &entries, &why));
    EXPECT_TRUE(entries.empty());
}

// A line of a list that is no entry refuses the whole list, naming the
// line; a thesaurus in another encoding than UTF-8 reads as such a list.
TEST(ReadThesaurus, ALineThatIsNoEntryRefusesTheList)
{
    const struct {
        std::string m_text;
        const char* m_line;
    } cases[] = {
        {U8(u8"KOI8-R\nкнига|1\n(сущ.)|том\n"), "строка 1 "},
        {U8(u8"книга|1\n(сущ.)|том\n"), "строка 1 "},
        {U8(u8"# список\nкнига: том\nдва слова: пара\n"), "строка 3 "},
        {U8(u8"книга: том\nкнига том\n"), "строка 2 "},
        {U8(u8"книга: том\n: том\n"), "строка 2 "},
    };
    for (const auto& c : cases) {
        std::vector<ClThesaurusEntry> entries;
        std::string why;
        EXPECT_FALSE(ClReadThesaurus(c.m_text, &entries, &why)) << c.m_text;
        EXPECT_EQ(why.rfind(c.m_line, 0), 0u) << why;
        EXPECT_TRUE(entries.empty()) << c.m_text;
    }
}

// The sample base's synonym list (scripts/run compiles the sample base
// with it) reads whole.
TEST(ReadThesaurus, TheSampleBasesListReads)
{
    const std::string text = htmlbasetest::ReadHostFile(htmlbasetest::SampleSynonymsPath());
    std::vector<ClThesaurusEntry> entries;
    std::string why;
    ASSERT_TRUE(ClReadThesaurus(text, &entries, &why)) << why;
    EXPECT_FALSE(entries.empty());
}

TEST(ReadThesaurus, WordsWithoutAWindows1251FormAreLeftOut)
{
    std::vector<ClThesaurusEntry> entries;
    std::string why;
    // A Greek synonym and a Japanese head word, in UTF-8.
    const std::string text = U8(u8"UTF-8\nкнига|1\n(сущ.)|") + "\xCE\xB2\xCE\xB9\xCE\xB2\xCE\xBB\xCE\xAF\xCE\xBF" +
                             U8(u8"|том\n") + "\xE6\x97\xA5\xE6\x9C\xAC" + U8(u8"|1\n(x)|том\n");
    ASSERT_TRUE(ClReadThesaurus(text, &entries, &why));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_synonyms, (Synonyms{{"том"}}));
}

}  // namespace
