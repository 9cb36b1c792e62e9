// The word index checker: files the writer made are sound, and each row
// damages one thing and names the line the checker must report for it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/wordindex/morphfiles.h"
#include "recdb/tests/containerkit.h"
#include "tools/checkwordindex.h"
#include "tools/tests/checkerkit.h"
#include "tools/wordindexwriter.h"

namespace {

// Builds a tiny word index in memory, writes it to a temporary folder and runs the checker over
// it. SoundFiles makes the same six byte arrays on each call, a row's damage function changes one
// of them, and Check writes them out and returns the checker's lines with the folder cut off. Each
// row starts from a fresh build, so damages never add up. The last test takes the same path
// through the two command line programs and looks at their exit codes alone.
ClWordIndexFiles SoundFiles()
{
    ClWordIndexSource source;
    source.m_words = {{"ab", {0, 1}}, {"abc", {1, 2}}, {"b", {0, 3}}};
    // Word (0, 1) occurs in two documents, so its list in Morph.dls has a second offset for a row
    // to zero. Positions need not come sorted: 4, 2 is accepted.
    source.m_documents = {{1, 0, {{{0, 1}, {4, 2}}, {{1, 2}, {3}}}}, {2, 0x10000, {{{0, 1}, {9}}}},
                          {5, 0, {{{0, 3}, {1, 2, 3, 4, 5, 6, 7, 8}}}}};
    ClWordIndexFiles files;
    std::string why;
    // EXPECT and not ASSERT, here and in Check: gtest's ASSERT macros return without a value,
    // which does not compile in a function that returns one.
    EXPECT_EQ(WordIndexBuild(source, &files, &why), 0) << why;
    return files;
}

std::vector<std::string> Check(const ClWordIndexFiles& files)
{
    containertest::TempFolder temp;
    // Path() ends in a separator; it is dropped here so that the prefix cut off below is exactly
    // the folder plus one character.
    const std::string folder = temp.Path().substr(0, temp.Path().size() - 1);
    std::string why;
    EXPECT_EQ(WordIndexWriteFiles(files, folder, &why), 0) << why;
    std::vector<std::string> problems;
    const bool sound = ClCheckWordIndex(folder, &problems);
    // The checker answers twice, by its result and by its list, and the two must agree for damaged
    // files as well as sound ones.
    EXPECT_EQ(sound, problems.empty());
    for (std::string& p : problems)
        p = p.substr(folder.size() + 1);
    return problems;
}

TEST(WordIndexCheckTest, WrittenFilesAreSound) { EXPECT_EQ(Check(SoundFiles()), std::vector<std::string>{}); }

TEST(WordIndexCheckTest, EachDamageIsReported)
{
    using Files = ClWordIndexFiles;
    const uint32_t ab = VocBlockOf('a', 'b');
    // The last Morph.voc offsets count from the entry of "ab", the first after the 7-byte filler.
    // Byte 1 starts the low part of its id, so 99 makes it (0, 99); byte 5 counts the letters
    // shared with the word before, and 3 has nothing to refer to; byte 7 is its second letter, so
    // "ab" turns into "ax", which belongs to another block. Morph.wrd is sorted by id: raising
    // entry 0 from (0, 1) to (0, 7) puts it above entry 1, (0, 3).
    const struct {
        std::function<void(Files&)> damage;
        std::string problem;
    } cases[] = {
        {[](Files& f) { f.m_wrd.pop_back(); }, "Morph.wrd: size does not match its counts"},
        {[](Files& f) { LeStore32(f.m_wrd.data() + kWrdHeader + 2, 7); }, "Morph.wrd: entry 1 not above the one before"},
        {[](Files& f) { LeStore32(f.m_wrd.data() + kWrdHeader + 10, 1000); }, "Morph.wrd: entry 0: list outside Morph.dls"},
        {[](Files& f) { f.m_di1.pop_back(); }, "Morph.di1: not whole entries"},
        {[](Files& f) { LeStore32(f.m_di1.data() + 4, 3); }, "Morph.di1: entry 1 not above the one before"},
        {[](Files& f) { LeStore32(f.m_di1.data() + 8, 0xFFFF); }, "Morph.di1: entry 0: blocks outside Morph.crd"},
        {[](Files& f) { LeStore16(f.m_di2.data() + 2, 40); }, "Morph.di2: no header or a shift of 32 or more"},
        {[](Files& f) { f.m_di2.resize(kDi2Header + 4); }, "Morph.di2: index array does not cover Morph.crd"},
        {[](Files& f) { LeStore32(f.m_di2.data() + kDi2Header, 9); }, "Morph.di2: index 0 outside Morph.di1 or descending"},
        {[](Files& f) { LeStore32(f.m_dls.data() + 4, 0); }, "Morph.dls: word 0,1: offsets not ascending"},
        {[](Files& f) { f.m_crd[0] = 0xFF; }, "Morph.crd: word 0,1: block 0 empty, cut or not ascending"},
        {[](Files& f) { f.m_voc.resize(100); }, "Morph.voc: shorter than the block table"},
        {[](Files& f) { f.m_voc[kVocBlockTableSize] = 1; }, "Morph.voc: no filler entry at offset 0"},
        {[&](Files& f) { VocSetBlockEnd(f.m_voc.data(), ab, 0x10000); }, "Morph.voc: block " + std::to_string(ab) + " ends outside the word data"},
        {[&](Files& f) { f.m_voc[kVocBlockTableSize + kVocFillerSize + 5] = 3; },
         "Morph.voc: block " + std::to_string(ab) + " offset 7: entry not decodable"},
        {[&](Files& f) { f.m_voc[kVocBlockTableSize + kVocFillerSize + 7] = 'x'; },
         "Morph.voc: block " + std::to_string(ab) + " offset 7: word in the wrong block"},
        {[&](Files& f) { f.m_voc[kVocBlockTableSize + kVocFillerSize + 1] = 99; },
         "Morph.voc: block " + std::to_string(ab) + " offset 7: id not in Morph.wrd"},
        {[](Files& f) { f.m_voc.push_back(0); }, "Morph.voc: bytes after the last block"},
    };
    for (const auto& c : cases) {
        Files files = SoundFiles();
        c.damage(files);
        const std::vector<std::string> problems = Check(files);
        // One damage can break several rules, so the expected line may stand anywhere in the list;
        // it must match whole.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << c.problem << "\nreported:\n"
            << (problems.empty() ? std::string() : problems.front());
    }
}

// The writer's command on a small input, then the checker's on its folder.
TEST(WordIndexCheckTest, CommandsWriteAndCheckAFolder)
{
    containertest::TempFolder temp;
    const std::string folder = temp.Path().substr(0, temp.Path().size() - 1);
    const std::string input = temp.Path() + "words.txt";
    // The unnamed stream is closed at the end of the statement, so the program started next reads
    // a complete file. Each P line belongs to the D line above it.
    std::ofstream(input) << "W 0 1 ab\nW 1 2 \xE4\xEE\xEC\nD 3 0\nP 0 1 5 1\nP 1 2 2\nD 4 65536\nP 1 2 9\n";
    const int made = checkertest::RunToolProgram("orvwordindex", {input, folder});
    if (made == -1)
        GTEST_SKIP() << "orvwordindex is not built beside the tests";
    EXPECT_EQ(made, 0);
    EXPECT_EQ(checkertest::RunToolProgram("orvdbcheck", {folder}), 0);
    // A P line before any D line is refused input and gives 1, while a missing folder argument
    // gives 2.
    std::ofstream(input) << "P 0 1 5\n";
    EXPECT_EQ(checkertest::RunToolProgram("orvwordindex", {input, folder}), 1);
    EXPECT_EQ(checkertest::RunToolProgram("orvwordindex", {input}), 2);
    containertest::WriteHostFile(temp.Path() + "Morph.voc", {1, 2, 3});
    EXPECT_EQ(checkertest::RunToolProgram("orvdbcheck", {folder}), 1);
}

}  // namespace
