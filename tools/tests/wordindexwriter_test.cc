// The word index writer: the exact bytes of a small word list, the counts
// of the words file, what it refuses, and the command's input text. Reading
// the files back is the engine's tests' business.
#include <gtest/gtest.h>

#include <cerrno>

#include "engine/wordindex/morphfiles.h"
#include "tools/wordindexwriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Compares what the writer builds in memory with bytes put together by hand, and checks what the
// build and the input parser refuse. Entry spells out one word list record: a byte for the id's
// high part, four little-endian bytes for the low part, a count of leading bytes shared with the
// word before, the remaining text and a closing zero. Entry(0, 8, 2, "c") is thus 8 bytes and
// means "abc" after "ab".
Bytes Entry(uint8_t high, uint32_t low, uint8_t shared, const std::string& rest)
{
    Bytes b{high, 0, 0, 0, 0, shared};
    LeStore32(b.data() + 1, low);
    b.insert(b.end(), rest.begin(), rest.end());
    b.push_back(0);
    return b;
}

TEST(WordIndexWriterTest, WordListIsFrontCodedInByteOrderWithTheLiteralWordFirst)
{
    ClWordIndexSource source;
    // Given out of order and with ("ab", (0, 7)) twice; the build must sort the words and keep the
    // repeated one once, leaving four.
    source.m_words = {{"b", {0, 9}}, {"abc", {0, 8}}, {"ab", {0, 7}}, {"ab", {1, 3}}, {"ab", {0, 7}}};
    ClWordIndexFiles files;
    std::string why;
    ASSERT_EQ(WordIndexBuild(source, &files, &why), 0) << why;

    Bytes data = Entry(0, 0, 0, "");  // the filler at offset 0
    // The same text under two ids shares both its bytes, so the second "ab" has no text of its
    // own. The entries take 9, 7, 8 and 8 bytes and end at 16, 23, 31 and 39.
    for (const Bytes& e : {Entry(1, 3, 0, "ab"), Entry(0, 7, 2, ""), Entry(0, 8, 2, "c"), Entry(0, 9, 0, "b")})
        data.insert(data.end(), e.begin(), e.end());
    // The size is asserted first because the next line steps over the whole block table.
    ASSERT_EQ(files.m_voc.size(), kVocBlockTableSize + data.size());
    EXPECT_EQ(Bytes(files.m_voc.begin() + kVocBlockTableSize, files.m_voc.end()), data);
    struct Block {
        uint32_t block;
        uint32_t end;
    };
    // Ends count from the start of the word data. A block without words repeats the end of the one
    // before it: 7 up to "ab", 31 between "ab" and "b", 39 from "b" to the last block.
    for (const Block& b : {Block{0, 7}, Block{VocBlockOf('a', 'b') - 1, 7}, Block{VocBlockOf('a', 'b'), 31},
                           Block{VocBlockOf('b', 0) - 1, 31}, Block{VocBlockOf('b', 0), 39}, Block{65535, 39}})
        EXPECT_EQ(VocBlockEnd(files.m_voc.data(), b.block), b.end) << "block " << b.block;

    // The first count covers the three ids with high part 0 and the second the one with high part
    // 1, which is stored after them as entry 3.
    ASSERT_EQ(files.m_wrd.size(), kWrdHeader + 4 * kWrdEntrySize);
    EXPECT_EQ(WrdFirstCount(files.m_wrd.data()), 3u);
    EXPECT_EQ(WrdSecondCount(files.m_wrd.data()), 1u);
    EXPECT_EQ(WrdEntryHigh(WrdEntry(files.m_wrd.data(), 3)), 1u);
    EXPECT_TRUE(files.m_di1.empty());
    EXPECT_TRUE(files.m_crd.empty());
}

TEST(WordIndexWriterTest, RefusesWhatTheReaderCouldNotFind)
{
    struct Case {
        const char* what;
        ClWordIndexSource source;
    };
    // A word's text is closed by a zero and its high part is one byte, hence no zeros inside and
    // nothing above 255. The string with a zero needs its length given, or it would end at "a".
    const Case cases[] = {
        {"empty text", {{{"", {0, 1}}}, {}}},
        {"256 bytes", {{{std::string(256, 'x'), {0, 1}}}, {}}},
        {"zero byte", {{{std::string("a\0b", 3), {0, 1}}}, {}}},
        {"high part 256", {{{"a", {256, 1}}}, {}}},
        {"document twice", {{{"a", {0, 1}}}, {{4, 0, {}}, {4, 0, {}}}}},
        {"unknown word", {{{"a", {0, 1}}}, {{4, 0, {{{0, 2}, {1}}}}}}},
    };
    for (const Case& c : cases) {
        ClWordIndexFiles files;
        std::string why;
        EXPECT_EQ(WordIndexBuild(c.source, &files, &why), EINVAL) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // The largest values still accepted: 255 bytes of text and a high part of 255.
    ClWordIndexSource longest{{{std::string(255, 'x'), {255, 1}}}, {}};
    ClWordIndexFiles files;
    std::string why;
    EXPECT_EQ(WordIndexBuild(longest, &files, &why), 0) << why;
}

TEST(WordIndexWriterTest, ParsesTheCommandInput)
{
    ClWordIndexSource source;
    std::string why;
    // The text of a W line runs to the end of the line, spaces included and the carriage return
    // dropped. Positions keep their given order, and a P line may have none. Word (0, 9) is on no
    // W line: the parser lets that pass, and it is WordIndexBuild that refuses unlisted words.
    ASSERT_EQ(WordIndexParseSource("# words\nW 1 3 two words\r\n\nD 7 65536\nP 1 3 4 2\nP 0 9\n", &source, &why), 0)
        << why;
    ASSERT_EQ(source.m_words.size(), 1u);
    EXPECT_EQ(source.m_words[0].m_text, "two words");
    EXPECT_EQ(source.m_words[0].m_id, (ClWordIndexId{1, 3}));
    ASSERT_EQ(source.m_documents.size(), 1u);
    EXPECT_EQ(source.m_documents[0].m_document, 7u);
    EXPECT_EQ(source.m_documents[0].m_field, 65536u);
    ASSERT_EQ(source.m_documents[0].m_words.size(), 2u);
    EXPECT_EQ(source.m_documents[0].m_words[0].m_positions, (std::vector<uint32_t>{4, 2}));
    EXPECT_TRUE(source.m_documents[0].m_words[1].m_positions.empty());

    // In turn: a P line before any D line, a word without text, too few and too many numbers, a
    // high part out of range, an unknown letter and a negative position.
    for (const char* bad : {"P 0 1 2\n", "W 0 1\n", "D 1\n", "D 1 2 3\n", "W 70000 1 a\n", "X\n", "D 1 0\nP 0 1 -4\n"})
        EXPECT_EQ(WordIndexParseSource(bad, &source, &why), EINVAL) << bad;
    EXPECT_EQ(WordIndexParseSource("W 0 1 a\nD 1 x\n", &source, &why), EINVAL);
    EXPECT_NE(why.find("line 2"), std::string::npos) << why;
}

}  // namespace
