// The thesaurus text: its first line, head words with their meaning lines,
// synonyms of one or more words with their remarks dropped, and what does
// not fit the format skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/htmlbase/thesaurus.h"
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

TEST(ReadThesaurus, TheFirstLineNamesUtf8)
{
    for (const std::string& text : {std::string(), U8(u8"KOI8-R\nкнига|1\n(сущ.)|том\n"), U8(u8"книга|1\n")}) {
        std::vector<ClThesaurusEntry> entries;
        std::string why;
        EXPECT_FALSE(ClReadThesaurus(text, &entries, &why)) << text;
        EXPECT_FALSE(why.empty());
    }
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
