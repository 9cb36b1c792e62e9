// Word entries and glossaries: what copying an entry keeps, and
// compression by word and by id over small glossaries (merged coordinates,
// entries without an id kept apart, entries marked not actual dropped).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/wordindex/artgloss.h"

namespace {

// One entry to add: high and low form its id, 0:0 meaning none. Fill takes the first position with
// at(0), which throws on an empty list, so give at least one.
struct Word {
    const char* text;
    WORD high;
    DWORD low;
    std::vector<DWORD> positions;
};

void Fill(ART_GLOSS* gloss, const std::vector<Word>& words)
{
    for (const Word& w : words) {
        // AddNewWord answers the new number of entries, so the entry just added is one below it: 1
        // for an empty glossary, hence index 0.
        const INT_PTR index = gloss->AddNewWord(w.text, w.positions.at(0)) - 1;
        MORPH_INFO& info = gloss->GetMorphInfo(index);
        info.SetIdl(w.high, w.low);
        // Starts at 1 because the first position went in with the word.
        for (size_t i = 1; i < w.positions.size(); ++i)
            info.AddCoordinate(w.positions[i]);
    }
}

// "text high:low [positions]" per entry, positions sorted: the order the
// merged positions come in is not fixed for equal entries.
std::vector<std::string> Show(ART_GLOSS& gloss)
{
    std::vector<std::string> shown;
    for (INT_PTR i = 0; i < gloss.GetSize(); ++i) {
        MORPH_INFO& info = gloss.GetMorphInfo(i);
        // Sorts a copy, so showing a glossary does not change it.
        std::vector<DWORD> positions(info.rGetArrayCoord().GetData(),
                                     info.rGetArrayCoord().GetData() + info.GetSizeCoordArr());
        std::sort(positions.begin(), positions.end());
        std::string s = std::string(info.GetWord().GetString()) + " " + std::to_string(info.GetIdl().GetHightId()) +
                        ":" + std::to_string(info.GetIdl().GetLowId());
        for (DWORD p : positions)
            s += " " + std::to_string(p);
        shown.push_back(s);
    }
    return shown;
}

TEST(ArtGloss, CompressesByWordAndById)
{
    // The two "dom" entries with id 0:5 merge into positions 1 3 9, while "dom" 1:5 stays apart
    // for its high part. The word in Windows-1251 shares id 0:5 but is never merged with "dom",
    // not even by id. Eight entries thus become six by word and seven by id, where the two "b"
    // without an id also stay apart.
    const std::vector<Word> words = {
        {"les", 0, 2, {4}}, {"dom", 0, 5, {3}}, {"dom", 0, 5, {9, 1}}, {"\xE4\xEE\xEC", 0, 5, {2}},
        {"a", 0, 0, {7}},   {"b", 0, 0, {8}},   {"b", 0, 0, {6}},      {"dom", 1, 5, {5}},
    };
    const struct {
        const char* what;
        COMPRESS_TYPE type;
        // By word, byte E4 (228) sorts after "les"; compared as signed it would be negative and
        // come first. By id the high part counts before the low one: 0:2, 0:5, 1:5.
        std::vector<std::string> result;
    } cases[] = {
        {"by word: equal word and id merge; bytes compare unsigned",
         COMPRESS_BY_WORD,
         {"a 0:0 7", "b 0:0 6 8", "dom 0:5 1 3 9", "dom 1:5 5", "les 0:2 4", "\xE4\xEE\xEC 0:5 2"}},
        {"by id: entries without an id stay apart",
         COMPRESS_BY_IDL,
         {"a 0:0 7", "b 0:0 6", "b 0:0 8", "les 0:2 4", "dom 0:5 1 3 9", "\xE4\xEE\xEC 0:5 2", "dom 1:5 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ART_GLOSS gloss;
        Fill(&gloss, words);
        EXPECT_EQ(gloss.CompressArray(c.type), static_cast<INT_PTR>(c.result.size()));
        std::vector<std::string> shown = Show(gloss);
        if (c.type == COMPRESS_BY_IDL)
            std::sort(shown.begin(), shown.begin() + 3);  // the two empty-id "b" may come either way
        EXPECT_EQ(shown, c.result);
    }
}

TEST(ArtGloss, CompressionDropsEntriesMarkedNotActual)
{
    ART_GLOSS gloss;
    Fill(&gloss, {{"dom", 0, 5, {3}}, {"les", 0, 2, {4}}});
    gloss.GetMorphInfo(1).SetFlgNotActual();
    EXPECT_EQ(gloss.CompressArray(COMPRESS_BY_WORD), 1);
    EXPECT_EQ(Show(gloss), std::vector<std::string>{"dom 0:5 3"});

    // One entry is left as it is, even marked; an unknown type changes nothing.
    gloss.GetMorphInfo(0).SetFlgNotActual();
    EXPECT_EQ(gloss.CompressArray(COMPRESS_BY_WORD), 1);
    // A second entry is needed to get past the case of a single one. The type 2 is then refused
    // with -1, and both entries stay, the marked one included.
    Fill(&gloss, {{"dom", 0, 5, {8}}});
    EXPECT_EQ(gloss.CompressArray(static_cast<COMPRESS_TYPE>(2)), -1);
    EXPECT_EQ(gloss.GetSize(), 2);
}

TEST(ArtGloss, EntriesCopyDeeplyAndAssignmentKeepsTheFlag)
{
    MORPH_INFO source;
    source = "\xC4\xEE\xEC";  // Windows-1251 capital letter first
    source.SetIdl(7);
    source.SetPartOfSpeech(WFPOS_NOUN);
    source.AddCoordinate(3);
    source.SetFlgNotActual();

    MORPH_INFO target;
    target = source;
    // Added after the assignment: the target still has one coordinate below, so the two do not
    // share their array.
    source.AddCoordinate(4);
    EXPECT_FALSE(target.IsNotActual());
    EXPECT_EQ(target.GetSizeCoordArr(), 1);
    EXPECT_EQ(target.GetPartOfSpeech(), WFPOS_NOUN);
    // SetIdl with one number sets the low part and leaves the high part 0.
    EXPECT_EQ(target.GetIdl(), REF_BOOK_ID(sBOOK_ID{0, 7}));
    EXPECT_EQ(target.CompareWord(source), 0);

    target.LowerWord();
    EXPECT_STREQ(target.GetWord().GetString(), "\xE4\xEE\xEC");
    // The comparison minds case: after lowering, the target starts with E4 and the source with C4,
    // so the target is the greater, and the reverse call gives -1.
    EXPECT_EQ(target.CompareWord(source), 1);
    EXPECT_EQ(source.CompareWord(&target), -1);

    ART_GLOSS gloss;
    // New words start from the template, so the part of speech set here shows up in the entry "x"
    // added below.
    gloss.GetTemplate().SetPartOfSpeech(WFPOS_VERB);
    ART_GLOSS other;
    Fill(&other, {{"a", 0, 1, {1}}, {"b", 0, 2, {2}}});
    EXPECT_EQ(gloss.AddNewWord("x", 9), 1);
    EXPECT_EQ(gloss.GetMorphInfo(0).GetPartOfSpeech(), WFPOS_VERB);
    EXPECT_EQ(gloss.Append(other), 1);
    EXPECT_EQ(Show(gloss), (std::vector<std::string>{"x 0:0 9", "a 0:1 1", "b 0:2 2"}));
}

}  // namespace
