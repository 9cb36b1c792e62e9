// A page's words are read as a query text reads the same characters. A
// table of texts goes through both sides: the page side (the HTML parser's
// word and the parts the index keeps of it, all at the word's number) and
// the query side (the words a query text looks up after its compound
// rewriting). Then a base compiled from a page of those texts: each text,
// and each plain word a query reads from it, finds the page at the joined
// word's position, the one word the highlighter marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/query/fndquerylex.h"
#include "recdb/tests/containerkit.h"
#include "tools/htmlbase/baseverify.h"
#include "tools/htmlbase/pagewords.h"
#include "tools/tests/htmlbasekit.h"

namespace fs = std::filesystem;

namespace {

using Words = std::set<std::string>;

struct ClSplitCase {
    std::string m_text;
    Words m_page;
    Words m_query;
};

// Texts of one parser word each (Windows-1251), with distinct words.
const std::vector<ClSplitCase>& Cases()
{
    static const std::vector<ClSplitCase> cases = {
        {"Объекты/Изображения", {"Объекты", "Изображения"}, {"Объекты", "Изображения"}},
        {"кошка/собака/птица", {"кошка", "собака", "птица"}, {"кошка", "собака", "птица"}},
        // Two forms of one word: one position of its lexeme.
        {"слой/слоя", {"слой", "слоя"}, {"слой", "слоя"}},
        {"FILE_NAME", {"FILE", "NAME"}, {"FILE", "NAME"}},
        {"user@host", {"user", "host"}, {"user", "host"}},
        {"ширина=высота", {"ширина", "высота"}, {"ширина", "высота"}},
        // A compound of letter parts stands for itself or its parts.
        {"альфа-слоя", {"альфа-слоя", "альфа", "слоя"}, {"альфа-слоя", "альфа", "слоя"}},
        {"гамма-бета/дельта", {"гамма-бета", "гамма", "бета", "дельта"}, {"гамма-бета", "гамма", "бета", "дельта"}},
        // A digit, or a part of one letter: the compound alone.
        {"12-34", {"12-34"}, {"12-34"}},
        {"я-тест", {"я-тест"}, {"я-тест"}},
        // A soft hyphen joins without a trace.
        {"пере\xAD" "ход", {"переход"}, {"переход"}},
        {"д'Артаньян", {"д'Артаньян"}, {"д'Артаньян"}},
        // What a query reads as operators is still a page's words.
        {"И/ИЛИ", {"И", "ИЛИ"}, {}},
    };
    return cases;
}

// The words of a query text, as its parser looks them up.
Words QueryWords(const std::string& text)
{
    const std::string rewritten = FndRewriteHyphens(text);
    Words words;
    for (size_t pos = 0;;) {
        const ClFndQueryToken token = FndReadToken(rewritten, pos, rewritten.size());
        if (token.m_kind == ClFndQueryToken::END)
            break;
        if (token.m_kind == ClFndQueryToken::WORD)
            words.insert(token.m_word);
        pos = token.m_next;
    }
    return words;
}

std::string PageOf(const std::vector<std::string>& texts)
{
    std::string page = "<html><head><title>Слова</title></head><body>\n";
    for (const std::string& text : texts)
        page += "<p>" + text + "</p>\n";
    return page + "</body></html>\n";
}

// The page's words by number, in number order.
std::map<uint32_t, Words> WordsByNumber(const std::string& page)
{
    std::vector<ClPageWord> words;
    std::string why;
    EXPECT_TRUE(ClReadPageWords(page, &words, &why)) << why;
    std::map<uint32_t, Words> numbers;
    for (const ClPageWord& word : words) {
        if (!word.m_inTitle)
            numbers[word.m_number].insert(word.m_text);
    }
    return numbers;
}

TEST(PageWords, ReadAsAQueryReadsTheSameCharacters)
{
    for (const ClSplitCase& c : Cases()) {
        SCOPED_TRACE(c.m_text);
        const std::map<uint32_t, Words> numbers = WordsByNumber(PageOf({c.m_text}));
        ASSERT_EQ(numbers.size(), 1u) << "one parser word, its parts at its number";
        EXPECT_EQ(numbers.begin()->second, c.m_page);
        EXPECT_EQ(QueryWords(c.m_text), c.m_query);
    }
    // Parts are listed once.
    EXPECT_EQ(ClPageWordParts("слой/слой"), std::vector<std::string>{"слой"});
    EXPECT_TRUE(ClPageWordParts("").empty());
}

TEST(PageWords, ACompiledPageIsFoundAtTheJoinedWordsPosition)
{
    containertest::TempFolder source;
    std::vector<std::string> texts;
    for (const ClSplitCase& c : Cases())
        texts.push_back(c.m_text);
    std::ofstream(source.Path() + "words.html", std::ios::binary) << PageOf(texts);
    htmlbasetest::ClTestCompile compile;
    ASSERT_EQ(compile.Run({{"Words", source.Path(), source.Path()}}, 1, ""), ClCompileResult::kDone);
    ClCompiledBase base;
    ASSERT_TRUE(base.Open(compile.IniPath(), htmlbasetest::ClTestCompile::Section()));
    const ClDocId page(1, 0);  // the one page, as the base keeps it

    // The numbers the parser gives the words of the base's copy.
    std::string copy;
    for (const auto& entry : fs::recursive_directory_iterator(compile.Target() + "/Files")) {
        if (entry.path().filename() == "words.html")
            copy = htmlbasetest::ReadHostFile(entry.path().string());
    }
    const std::map<uint32_t, Words> numbers = WordsByNumber(copy);
    ASSERT_EQ(numbers.size(), Cases().size());
    auto number = numbers.begin();
    for (const ClSplitCase& c : Cases()) {
        SCOPED_TRACE(c.m_text);
        const uint32_t at = (number++)->first;
        std::vector<std::string> texts;
        if (!c.m_query.empty())
            texts.push_back(c.m_text);
        for (const std::string& word : c.m_query) {
            if (word.find('-') == std::string::npos)
                texts.push_back(word);
        }
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            const std::vector<uint32_t> positions = base.Positions(text, page);
            EXPECT_NE(std::find(positions.begin(), positions.end(), at), positions.end());
        }
    }
}

}  // namespace
