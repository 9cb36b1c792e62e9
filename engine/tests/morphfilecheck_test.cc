// Opening the compiled word index with missing and damaged files. Each row
// changes one thing in a sound set of files (word a in documents 1 and 2,
// word b in document 1) and says what the index answers: the open's error,
// whether a is indexed, what a's stream does (its entries when sound, or
// that a step of it fails) and a's positions in each document. Damage
// never leads to a read outside the files and never to an answer made of
// what could be read: what the headers and the files say of each other
// (sizes, order, blocks inside "Morph.crd", the coarse index covering them,
// the lists covering "Morph.dls") fails the open; what only a query reads
// (a list's offsets, a block's positions) fails the stream that reads it.
// The files lie in the in-memory test environment, whose views hold the
// files' bytes alone, so the sanitizer build sees any read past them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/wordindex/morphfilecon.h"
#include "engine/wordindex/morphfileindex.h"
#include "engine/wordindex/morphfiles.h"
#include "platform/win/hresult.h"
#include "engine/tests/morphkit.h"
#include "platform/win/testenv.h"
#include "tools/wordindexwriter.h"

namespace {

using morphtest::Build;
using morphtest::ClFolderStore;
using Positions = std::vector<uint32_t>;

// What a's stream does: none was made, or a step of it failed, or its entries.
constexpr int32_t kNoStream = -1;
constexpr int32_t kStreamFails = -2;

struct Answer {
    DWORD open;
    bool indexed;
    int32_t stream;
    std::optional<Positions> first;  // none: not judged
    std::optional<Positions> second;
};

struct Case {
    const char* what;
    std::function<void(ClWordIndexFiles&)> damage;
    Answer answer;
};

ClWordIndexFiles SoundFiles()
{
    ClWordIndexSource source;
    source.m_words = {{"a", {0, 1}}, {"b", {0, 2}}};
    source.m_documents = {{1, 0, {{{0, 1}, {1, 2}}, {{0, 2}, {3}}}}, {2, 0, {{{0, 1}, {5}}}}};
    ClWordIndexFiles files;
    std::string why;
    EXPECT_EQ(WordIndexBuild(source, &files, &why), 0) << why;
    return files;
}

Positions PositionsOfA(MORPH_FILE_INDEX& index, uint32_t document)
{
    FULL_REF_BOOK_ID_ARR word;
    word.AddFullRefId(REF_BOOK_ID(sBOOK_ID{0, 1}), nullptr);
    FULL_REF_BOOK_ID_ARR_PTR group;
    group.Add(&word);
    FULL_REF_BOOK_ID_ARR3 groups;
    groups.Add(&group);
    A_COORD out;
    index.GetCoord(document, 0, &groups, &out, 6);
    return Positions(out.GetData(), out.GetData() + out.GetSize());
}

Answer Read(const std::string& folder)
{
    ClFolderStore store(folder);
    MORPH_FILE_INDEX index;
    Answer answer{index.OpenFiles(&store), false, kNoStream, Positions{}, Positions{}};
    index.SetPackForm(MORPH_PACK_FORM_2);
    answer.indexed = index.IsWordIndexed(REF_BOOK_ID(sBOOK_ID{0, 1}));
    std::unique_ptr<MORPH_FILE_CON> con(index.CreateWordCon(REF_BOOK_ID(sBOOK_ID{0, 1})));
    if (con) {
        answer.stream = con->GetCount();
        // Loading every entry's positions reads every block the stream names.
        int moved = con->Find(0, 0, 3);
        for (; moved == 0; moved = con->Find(0, 0, 1)) {
            con->LoadCoords();
            for (uint32_t p = con->GetNextCoord(0); p != 0xFFFFFFFF; p = con->GetNextCoord(p + 1)) {
            }
            con->FreeCoords();
        }
        if (moved < 0)
            answer.stream = kStreamFails;
    }
    answer.first = PositionsOfA(index, 1);
    answer.second = PositionsOfA(index, 2);
    return answer;
}

void Cut(std::vector<uint8_t>& file, size_t size) { file.resize(size); }
uint8_t* WrdA(ClWordIndexFiles& f) { return f.m_wrd.data() + kWrdHeader; }

TEST(MorphFileCheckTest, DamageFailsTheOpenOrTheStreamNeverAnswers)
{
    const Answer sound{0, true, 2, Positions{1, 2}, Positions{5}};
    const Answer empty{0, false, kNoStream, Positions{}, Positions{}};
    const Answer invalid{ERROR_FILE_INVALID, false, kNoStream, Positions{}, Positions{}};
    const Case cases[] = {
        {"sound", [](ClWordIndexFiles&) {}, sound},
        {"di2 without its shift", [](ClWordIndexFiles& f) { Cut(f.m_di2, 3); }, invalid},
        {"di2 shift of 32", [](ClWordIndexFiles& f) { LeStore16(f.m_di2.data() + 2, 32); }, invalid},
        {"di2 empty", [](ClWordIndexFiles& f) { Cut(f.m_di2, 0); }, empty},
        {"di1 empty", [](ClWordIndexFiles& f) { Cut(f.m_di1, 0); }, empty},
        {"wrd without its counts", [](ClWordIndexFiles& f) { Cut(f.m_wrd, 7); }, invalid},
        {"wrd empty", [](ClWordIndexFiles& f) { Cut(f.m_wrd, 0); }, invalid},
        {"wrd counting one entry more", [](ClWordIndexFiles& f) { LeStore32(f.m_wrd.data(), 3); }, invalid},
        {"wrd counts that wrap in 32 bits",
         [](ClWordIndexFiles& f) {
             LeStore32(f.m_wrd.data(), 0xFFFFFFFF);
             LeStore32(f.m_wrd.data() + 4, 3);
         },
         invalid},
        {"words out of order", [](ClWordIndexFiles& f) { LeStore32(WrdA(f) + 2, 5); }, invalid},
        {"list offset outside dls", [](ClWordIndexFiles& f) { LeStore32(WrdA(f) + 6, 0xFFFFFFF0); }, invalid},
        {"list count outside dls", [](ClWordIndexFiles& f) { LeStore32(WrdA(f) + 10, 0x40000000); }, invalid},
        {"list count one short", [](ClWordIndexFiles& f) { LeStore32(WrdA(f) + 10, 1); }, invalid},
        {"dls of partial entries", [](ClWordIndexFiles& f) { f.m_dls.push_back(0); }, invalid},
        {"di1 of partial entries", [](ClWordIndexFiles& f) { f.m_di1.push_back(0); }, invalid},
        {"documents out of order", [](ClWordIndexFiles& f) { LeStore32(f.m_di1.data() + 16, 1); }, invalid},
        {"di2 index outside di1", [](ClWordIndexFiles& f) { LeStore32(f.m_di2.data() + 4, 1000); }, invalid},
        {"di2 array too short", [](ClWordIndexFiles& f) { Cut(f.m_di2, 4); }, invalid},
        {"di1 end outside crd", [](ClWordIndexFiles& f) { LeStore32(f.m_di1.data() + 8, 0xFFFFFF00); }, invalid},
        {"di1 ends decreasing", [](ClWordIndexFiles& f) { LeStore32(f.m_di1.data() + 20, 1); }, invalid},
        {"crd cut short", [](ClWordIndexFiles& f) { Cut(f.m_crd, f.m_crd.size() - 1); }, invalid},
        // What only a query reads: the stream that reads it fails. (The
        // highlighter's positions are not judged: damaged blocks are left
        // out of them, and nothing outside the files is read.)
        {"block offset outside crd", [](ClWordIndexFiles& f) { LeStore32(f.m_dls.data(), 0xFFFFFF00); },
         {0, true, kStreamFails, std::nullopt, std::nullopt}},
        {"block offsets out of order", [](ClWordIndexFiles& f) { LeStore32(f.m_dls.data() + 4, 0); },
         {0, true, kStreamFails, std::nullopt, std::nullopt}},
        // A coarse index in order whose ranges name documents that do not
        // hold their offsets: the offsets it names wrongly do not resolve.
        {"di2 naming a later first document",
         [](ClWordIndexFiles& f) {
             for (size_t k = 4; k < f.m_di2.size(); k += 4)
                 LeStore32(f.m_di2.data() + k, 1);
         },
         {0, true, kStreamFails, std::nullopt, std::nullopt}},
        {"di2 naming an earlier last document",
         [](ClWordIndexFiles& f) {
             for (size_t k = 4; k < f.m_di2.size(); k += 4)
                 LeStore32(f.m_di2.data() + k, 0);
         },
         {0, true, kStreamFails, std::nullopt, std::nullopt}},
        {"block running past its document",
         [](ClWordIndexFiles& f) {
             // Document 2's block: seven 4-byte deltas announced, two bytes there.
             f.m_crd[LeLoad32(f.m_dls.data() + 4)] = 0x00;
             f.m_crd.push_back(0xFF);
         },
         {0, true, kStreamFails, Positions{1, 2}, std::nullopt}},
    };
    for (const Case& c : cases) {
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ASSERT_EQ(env.MakeDir("/idx"), 0);
        ClWordIndexFiles files = SoundFiles();
        c.damage(files);
        std::string why;
        ASSERT_EQ(WordIndexWriteFiles(files, "/idx", &why), 0) << why;
        const Answer got = Read("C:\\idx");
        EXPECT_EQ(got.open, c.answer.open) << c.what;
        EXPECT_EQ(got.indexed, c.answer.indexed) << c.what;
        EXPECT_EQ(got.stream, c.answer.stream) << c.what;
        if (c.answer.first) {
            EXPECT_EQ(got.first, c.answer.first) << c.what;
        }
        if (c.answer.second) {
            EXPECT_EQ(got.second, c.answer.second) << c.what;
        }
    }
}

// Word a's stream over the index built from source and changed by damage,
// in an in-memory test environment that lives as long as the stream.
class ClWordAStream {
public:
    ClWordAStream(const ClWordIndexSource& source, const std::function<void(ClWordIndexFiles&)>& damage)
        : m_scope(&m_env)
    {
        ClWordIndexFiles files;
        std::string why;
        if (m_env.MakeDir("/idx") != 0 || WordIndexBuild(source, &files, &why) != 0) {
            ADD_FAILURE() << "cannot build the index: " << why;
            return;
        }
        damage(files);
        if (WordIndexWriteFiles(files, "/idx", &why) != 0 || m_index.OpenFiles(&m_store) != 0) {
            ADD_FAILURE() << "cannot open the index: " << why;
            return;
        }
        m_index.SetPackForm(MORPH_PACK_FORM_2);
        m_con.reset(m_index.CreateWordCon(REF_BOOK_ID(sBOOK_ID{0, 1})));
    }

    MORPH_FILE_CON* Get() const { return m_con.get(); }

private:
    ClTestEnv m_env;
    ClTestEnvScope m_scope;
    ClFolderStore m_store{"C:\\idx"};
    MORPH_FILE_INDEX m_index;
    std::unique_ptr<MORPH_FILE_CON> m_con;
};

// A list whose offsets fall back where two of its blocks meet: the stream
// fails when it reaches that place, whichever side it decoded first, and
// answers every entry before it.
TEST(MorphFileCheckTest, ListFallingBackWhereBlocksMeetFailsTheStream)
{
    constexpr uint32_t kDocuments = 2 * MORPH_FILE_CON::kBlock;
    constexpr uint32_t kMeet = MORPH_FILE_CON::kBlock;  // the second block's first element
    struct Row {
        const char* what;
        std::function<std::vector<int>(MORPH_FILE_CON&)> steps;  // each step's answer
        std::vector<int> answers;
    };
    const Row rows[] = {
        {"a walk from the first block into the second",
         [](MORPH_FILE_CON& con) {
             std::vector<int> got{con.Find(0, 0, 3)};
             for (uint32_t j = 0; j < kMeet; ++j)
                 got.push_back(con.Find(0, 0, 1));
             return got;
         },
         // The first kMeet steps reach the first block's elements.
         [] {
             std::vector<int> answers(kMeet, 0);
             answers.push_back(-1);
             return answers;
         }()},
        {"a walk after each entry from the first block into the second",
         [](MORPH_FILE_CON& con) {
             std::vector<int> got{con.Find(0, 0, 3)};
             for (uint32_t j = 0; j < kMeet; ++j) {
                 ClDocId at;
                 got.push_back(con.GetDocId(at) ? con.Find(at.GetArtId(), at.GetFieldId(), 9) : -2);
             }
             return got;
         },
         [] {
             std::vector<int> answers(kMeet, 0);
             answers.push_back(-1);
             return answers;
         }()},
        {"a hop from the decoded first block into the second",
         [](MORPH_FILE_CON& con) { return std::vector<int>{con.Find(0, 0, 3), con.Find(kMeet + 3, 0, 8)}; },
         {0, -1}},
        {"a seek into the second block, then steps back into the first",
         [](MORPH_FILE_CON& con) {
             // Documents are numbered from 1: element j is document j + 1.
             return std::vector<int>{con.Find(kMeet + 2, 0, 8), con.Find(0, 0, 2), con.Find(0, 0, 2)};
         },
         {0, 0, -1}},
    };
    ClWordIndexSource source;
    source.m_words = {{"a", {0, 1}}};
    for (uint32_t document = 1; document <= kDocuments; ++document)
        source.m_documents.push_back({document, 0, {{{0, 1}, {document}}}});
    for (const Row& row : rows) {
        // The last element of the first block takes the offset of the
        // second block's first.
        ClWordAStream con(source, [](ClWordIndexFiles& files) {
            LeStore32(files.m_dls.data() + 4 * (kMeet - 1), LeLoad32(files.m_dls.data() + 4 * kMeet));
        });
        ASSERT_NE(con.Get(), nullptr) << row.what;
        EXPECT_EQ(row.steps(*con.Get()), row.answers) << row.what;
    }
}

// A block whose third position falls back: its positions are read only as
// far as they are asked for, so a check answered by the first two reads
// none of the damage and the stream goes on; one that reads on meets it,
// has no position there, and the stream's next step fails. Loaded alone or
// together with other streams, the same.
TEST(MorphFileCheckTest, BlockDamagedFurtherOnFailsOnlyTheReadThatMeetsIt)
{
    struct Row {
        const char* what;
        uint32_t ask;                    // the second position asked for
        std::vector<uint32_t> answers;   // the two positions, then the next step's answer
    };
    const Row rows[] = {
        {"answered before the damage", 2, {1, 2, 0}},
        {"reading on to the damage", 3, {1, 0xFFFFFFFF, static_cast<uint32_t>(-1)}},
    };
    ClWordIndexSource source;
    source.m_words = {{"a", {0, 1}}};
    source.m_documents = {{1, 0, {{{0, 1}, {1, 2, 3}}}}, {2, 0, {{{0, 1}, {5}}}}};
    for (const Row& row : rows) {
        for (const bool together : {false, true}) {
            ClWordAStream stream(source, [](ClWordIndexFiles& files) {
                // Document 1's block: the marker byte, then the deltas 1, 1, 1;
                // the last becomes 0.
                const uint32_t block = LeLoad32(files.m_dls.data());
                EXPECT_EQ(files.m_crd[block + 3], 1);
                files.m_crd[block + 3] = 0;
            });
            MORPH_FILE_CON* con = stream.Get();
            ASSERT_NE(con, nullptr) << row.what;
            ASSERT_EQ(con->Find(0, 0, 3), 0) << row.what;
            if (together)
                MORPH_FILE_CON::LoadCoordsTogether(&con, 1);
            else
                con->LoadCoords();
            std::vector<uint32_t> got{con->GetNextCoord(0), con->GetNextCoord(row.ask)};
            con->FreeCoords();
            got.push_back(static_cast<uint32_t>(con->Find(0, 0, 1)));
            EXPECT_EQ(got, row.answers) << row.what << (together ? ", loaded together" : ", loaded alone");
        }
    }
}

TEST(MorphFileCheckTest, MissingFiles)
{
    struct Row {
        const char* missing;
        Answer answer;
    };
    const Row rows[] = {
        {kMorphDi2Name, {0, false, kNoStream, Positions{}, Positions{}}},
        {kMorphDi1Name, {0, false, kNoStream, Positions{}, Positions{}}},
        {kMorphWrdName, {ERROR_FILE_NOT_FOUND, false, kNoStream, Positions{}, Positions{}}},
        {kMorphDlsName, {ERROR_FILE_NOT_FOUND, false, kNoStream, Positions{}, Positions{}}},
        {kMorphCrdName, {ERROR_FILE_NOT_FOUND, false, kNoStream, Positions{}, Positions{}}},
    };
    for (const Row& row : rows) {
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ASSERT_EQ(env.MakeDir("/idx"), 0);
        std::string why;
        ASSERT_EQ(WordIndexWriteFiles(SoundFiles(), "/idx", &why), 0) << why;
        ASSERT_EQ(env.RemoveFile(std::string("/idx/") + row.missing), 0);
        const Answer got = Read("C:\\idx");
        EXPECT_EQ(got.open, row.answer.open) << row.missing;
        EXPECT_EQ(got.indexed, row.answer.indexed) << row.missing;
        EXPECT_EQ(got.stream, row.answer.stream) << row.missing;
        EXPECT_EQ(got.first, row.answer.first) << row.missing;
    }
}

}  // namespace
