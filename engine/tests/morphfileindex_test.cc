// The compiled word index read back from files the writer made: word
// lookups and document streams against a model of the written source,
// every stream mode, the positions of query words with near windows, and
// the open with missing and corrupt files. Corrupt files are made by
// changing one field of a sound set, each check in its own row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <tuple>

#include "engine/wordindex/morphfilecon.h"
#include "engine/wordindex/morphfileindex.h"
#include "engine/wordindex/morphfiles.h"
#include "engine/wordindex/morphnear.h"
#include "engine/query/searchconnect.h"
#include "platform/win/hresult.h"
#include "engine/tests/morphkit.h"
#include "recdb/tests/containerkit.h"
#include "tools/checkwordindex.h"
#include "tools/wordindexwriter.h"

namespace {

using morphtest::Build;
using morphtest::ClFolderStore;
using Positions = std::vector<uint32_t>;

class MorphFileIndexTest : public ::testing::Test {
protected:
    std::string Folder() const { return m_temp.Path().substr(0, m_temp.Path().size() - 1); }

    void Write(const ClWordIndexFiles& files)
    {
        std::string why;
        ASSERT_EQ(WordIndexWriteFiles(files, Folder(), &why), 0) << why;
    }
    void Remove(const char* name) { std::remove((m_temp.Path() + name).c_str()); }

    DWORD Open()
    {
        m_store = std::make_unique<ClFolderStore>(Folder());
        m_index = std::make_unique<MORPH_FILE_INDEX>();
        const DWORD err = m_index->OpenFiles(m_store.get());
        m_index->SetPackForm(MORPH_PACK_FORM_2);
        return err;
    }

    // Every (document, field, positions) of the word's stream.
    std::vector<std::tuple<uint32_t, uint32_t, Positions>> Stream(uint16_t high, uint32_t low)
    {
        std::vector<std::tuple<uint32_t, uint32_t, Positions>> out;
        std::unique_ptr<MORPH_FILE_CON> con(m_index->CreateWordCon(REF_BOOK_ID(sBOOK_ID{high, low})));
        if (!con)
            return out;
        for (int moved = con->GetCount() > 0 ? 0 : 1; moved == 0; moved = con->Find(0, 0, 1)) {
            ClDocId id;
            EXPECT_TRUE(con->GetDocId(id));
            con->LoadCoords();
            Positions positions;
            for (uint32_t p = con->GetNextCoord(0); p != 0xFFFFFFFF; p = con->GetNextCoord(p + 1))
                positions.push_back(p);
            con->FreeCoords();
            out.emplace_back(id.GetArtId(), id.GetFieldId(), positions);
        }
        return out;
    }

    // SeeksAgreeWithAWalkFromTheCursor over documents numbered stride apart.
    void SeeksAgreeWithAWalk(std::mt19937& random, uint32_t stride);

    containertest::TempFolder m_temp;
    std::unique_ptr<ClFolderStore> m_store;
    std::unique_ptr<MORPH_FILE_INDEX> m_index;
};

FULL_REF_BOOK_ID_ARR* Word(std::initializer_list<uint32_t> forms)
{
    auto* word = new FULL_REF_BOOK_ID_ARR;
    for (uint32_t low : forms)
        word->AddFullRefId(REF_BOOK_ID(sBOOK_ID{0, low}), nullptr);
    return word;
}

// Near groups of words, deleted with the holder.
struct ClGroups {
    ~ClGroups()
    {
        for (INT_PTR g = 0; g < m_groups.GetSize(); ++g) {
            for (INT_PTR w = 0; w < m_groups[g]->GetSize(); ++w)
                delete m_groups[g]->GetAt(w);
            delete m_groups[g];
        }
    }
    ClGroups& Group(std::initializer_list<FULL_REF_BOOK_ID_ARR*> words)
    {
        auto* group = new FULL_REF_BOOK_ID_ARR_PTR;
        for (FULL_REF_BOOK_ID_ARR* w : words)
            group->Add(w);
        m_groups.Add(group);
        return *this;
    }
    FULL_REF_BOOK_ID_ARR3 m_groups;
};

Positions Values(const A_COORD& coords) { return Positions(coords.GetData(), coords.GetData() + coords.GetSize()); }

TEST_F(MorphFileIndexTest, StreamsMatchTheWrittenSourceOnRandomIndexes)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    ClWordIndexSource source;
    const uint32_t words = 1 + random() % 40;
    for (uint32_t w = 1; w <= words; ++w)
        source.m_words.push_back({"w" + std::to_string(w), {static_cast<uint16_t>(w % 2), w}});
    std::map<std::pair<uint16_t, uint32_t>, std::vector<std::tuple<uint32_t, uint32_t, Positions>>> model;
    std::map<std::pair<uint32_t, uint32_t>, bool> used;
    // At least one block, as empty list files leave the whole index empty.
    for (int d = 1 + random() % 60; d > 0; --d) {
        const uint32_t document = 1 + random() % 30;
        const uint32_t field = random() % 3 == 0 ? 0 : (random() % 4) << 16;
        if (used[{document, field}])
            continue;
        used[{document, field}] = true;
        ClWordIndexDocument doc{document, field, {}};
        for (uint32_t w = 1; w <= words; ++w) {
            if (random() % 3 != 0 && !(w == words && doc.m_words.empty()))
                continue;
            Positions positions;
            for (int p = 1 + random() % 20; p > 0; --p)
                positions.push_back(random() % (random() % 2 ? 300 : 0x7FFFFFF0));
            doc.m_words.push_back({{static_cast<uint16_t>(w % 2), w}, positions});
            std::sort(positions.begin(), positions.end());
            positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
            model[{static_cast<uint16_t>(w % 2), w}].emplace_back(document, field, positions);
        }
        source.m_documents.push_back(doc);
    }
    Write(Build(source));
    std::vector<std::string> problems;
    EXPECT_TRUE(ClCheckWordIndex(Folder(), &problems)) << problems.front();
    ASSERT_EQ(Open(), 0u);
    for (uint32_t w = 1; w <= words; ++w) {
        const std::pair<uint16_t, uint32_t> id{static_cast<uint16_t>(w % 2), w};
        auto expected = model[id];
        std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            return std::pair(std::get<0>(a), std::get<1>(a)) < std::pair(std::get<0>(b), std::get<1>(b));
        });
        EXPECT_TRUE(m_index->IsWordIndexed(REF_BOOK_ID(sBOOK_ID{id.first, id.second})));
        EXPECT_EQ(Stream(id.first, id.second), expected) << "word " << w;
    }
    // The parts of an id are not confused.
    EXPECT_FALSE(m_index->IsWordIndexed(REF_BOOK_ID(sBOOK_ID{1, 2})));
    EXPECT_FALSE(m_index->IsWordIndexed(REF_BOOK_ID(sBOOK_ID{0, words + 1})));
    EXPECT_EQ(m_index->CreateWordCon(REF_BOOK_ID(sBOOK_ID{0, words + 1})), nullptr);
}

// The near check loads the streams standing on a document together: each
// gives the positions it gives loaded alone, read in turns and skipped
// over as the check reads them, asked after the load or inside its read,
// across the packed groups of seven, and a stream listed twice loads once.
TEST_F(MorphFileIndexTest, StreamsLoadedTogetherGiveThePositionsEachGivesAlone)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    ClWordIndexSource source;
    constexpr uint32_t kWords = 4;
    for (uint32_t w = 1; w <= kWords; ++w)
        source.m_words.push_back({"w" + std::to_string(w), {0, w}});
    for (uint32_t document = 1; document <= 12; ++document) {
        ClWordIndexDocument doc{document, 0, {}};
        for (uint32_t w = 1; w <= kWords; ++w) {
            if (random() % 4 == 0 && !(w == kWords && doc.m_words.empty()))
                continue;
            Positions positions;
            for (uint32_t p = 1 + random() % 20; p > 0; --p)
                positions.push_back(random() % 200);
            doc.m_words.push_back({{0, w}, positions});
        }
        source.m_documents.push_back(doc);
    }
    Write(Build(source));
    ASSERT_EQ(Open(), 0u);
    std::map<std::pair<uint32_t, uint32_t>, Positions> alone;  // (word, document)
    for (uint32_t w = 1; w <= kWords; ++w) {
        for (const auto& [document, field, positions] : Stream(0, w))
            alone[{w, document}] = positions;
    }
    std::vector<std::unique_ptr<MORPH_FILE_CON>> cons;
    for (uint32_t w = 1; w <= kWords; ++w)
        cons.emplace_back(m_index->CreateWordCon(REF_BOOK_ID(sBOOK_ID{0, w})));
    for (const bool inRead : {false, true}) {
        SCOPED_TRACE(inRead ? "asked inside the read" : "asked after the load");
        for (uint32_t document = 1; document <= 12; ++document) {
            std::vector<MORPH_FILE_CON*> standing;
            std::vector<uint32_t> words;
            for (uint32_t w = 1; w <= kWords; ++w) {
                if (cons[w - 1] && cons[w - 1]->Find(document, 0, 7) == 0) {
                    standing.push_back(cons[w - 1].get());
                    words.push_back(w);
                }
            }
            ASSERT_FALSE(standing.empty());
            // In turns, each reader asking above its last position, at times
            // by more than one.
            std::vector<Positions> got;
            auto ask = [&] {
                got.assign(standing.size(), {});
                std::vector<uint32_t> least(standing.size(), 0);
                auto next = [&](size_t k, uint32_t x) {
                    return inRead ? standing[k]->CoordsInRead().NotBelow(x) : standing[k]->GetNextCoord(x);
                };
                for (bool more = true; more;) {
                    more = false;
                    for (size_t k = 0; k < standing.size(); ++k) {
                        const uint32_t p = next(k, least[k]);
                        if (p == 0xFFFFFFFF)
                            continue;
                        if (p == least[k] || random() % 2 == 0)
                            got[k].push_back(p);
                        else
                            got[k].push_back(next(k, p));
                        least[k] = got[k].back() + 1;
                        more = true;
                    }
                }
            };
            std::vector<MORPH_FILE_CON*> loads = standing;
            loads.push_back(standing.front());
            if (inRead) {
                ASSERT_TRUE(MORPH_FILE_CON::LoadCoordsTogether(loads.data(), loads.size(), ask));
            } else {
                MORPH_FILE_CON::LoadCoordsTogether(loads.data(), loads.size());
                ask();
            }
            for (size_t k = 0; k < standing.size(); ++k) {
                standing[k]->FreeCoords();
                EXPECT_EQ(got[k], (alone[{words[k], document}])) << "word " << words[k] << ", document " << document;
                EXPECT_EQ(standing[k]->Reset(), 1);
            }
        }
    }
}

// A stream of one word over (3,0) (5,0) (5,0x10000) (7,0) (7,0x20000).
class MorphFileConTest : public MorphFileIndexTest {
protected:
    void SetUp() override
    {
        ClWordIndexSource source;
        source.m_words = {{"a", {0, 1}}, {"b", {0, 2}}};
        for (auto [document, field] : {std::pair<uint32_t, uint32_t>{3, 0}, {5, 0}, {5, 0x10000}, {7, 0}, {7, 0x20000}})
            source.m_documents.push_back({document, field, {{{0, 1}, {document}}}});
        Write(Build(source));
        ASSERT_EQ(Open(), 0u);
        m_con.reset(m_index->CreateWordCon(REF_BOOK_ID(sBOOK_ID{0, 1})));
        ASSERT_NE(m_con, nullptr);
        ASSERT_EQ(m_con->GetCount(), 5);
    }
    std::unique_ptr<MORPH_FILE_CON> m_con;
};

TEST_F(MorphFileConTest, FindModesMoveTheCursor)
{
    struct Case {
        int32_t from;
        uint32_t document;
        uint32_t field;
        int16_t mode;
        int result;
        int32_t cursor;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0, 1},           {4, 0, 0, 1, 1, 4},         {2, 0, 0, 2, 0, 1},
        {0, 0, 0, 2, 1, 0},           {3, 0, 0, 3, 0, 0},         {1, 0, 0, 4, 0, 4},
        {0, 5, 0x10000, 7, 0, 2},     {0, 5, 0x20000, 7, 1, 0},   {4, 3, 0, 7, 0, 0},
        {0, 5, 0, 8, 0, 1},           {0, 6, 0, 8, 0, 3},         {0, 9, 0, 8, 1, 0},
        // A part of 5 above its entries: 5's whole-document entry after the cursor.
        {0, 5, 0x20000, 8, 0, 1},
        // The cursor already on 5's whole-document entry: the next document.
        {1, 5, 0x20000, 8, 0, 3},     {0, 5, 0, 9, 0, 2},         {3, 7, 0x20000, 9, 1, 3},
        {0, 0, 0, 5, -1, 0},          {0, 0, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        m_con->Find(0, 0, 3);
        for (int32_t i = 0; i < c.from; ++i)
            m_con->Find(0, 0, 1);
        EXPECT_EQ(m_con->Find(c.document, c.field, c.mode), c.result) << "mode " << c.mode << " doc " << c.document;
        EXPECT_EQ(m_con->GetCursor(), c.cursor) << "mode " << c.mode << " doc " << c.document;
    }
    ClDocId id;
    m_con->Find(7, 0x20000, 7);
    ASSERT_TRUE(m_con->GetDocId(id));
    EXPECT_EQ(id.GetArtId(), 7u);
    EXPECT_EQ(id.GetFieldId(), 0x20000u);
    EXPECT_EQ(m_con->Reset(), 1);
    EXPECT_EQ(m_con->GetCursor(), 0);
}

// A short step goes on from the cursor through the decoded block to the
// first entry not below the key, as Find would; it leaves to Find a key
// whose document it passes without answering when equal entries count
// (that document's whole-document entry stands for it), a cursor not
// below the key, and a key past the block. Past a position (mode 9) no
// entry stands for another, and the step answers.
TEST_F(MorphFileConTest, ShortStepsAnswerAsFindOrLeaveTheCursor)
{
    struct Case {
        int32_t from;
        uint32_t document;
        uint32_t field;
        bool orEqual;
        int32_t cursor;  // -1: no answer
    };
    const Case cases[] = {
        {0, 5, 0, true, 1},        {0, 6, 0, true, 3},  {0, 7, 0x10000, true, 4}, {1, 5, 1, true, 2},
        {0, 5, 0x20000, true, -1}, {2, 5, 0, true, -1}, {0, 8, 0, true, -1},       {4, 9, 0, true, -1},
        {0, 5, 0x20000, false, 3}, {1, 5, 0x10001, false, 3}, {2, 5, 0, false, -1}, {0, 8, 0, false, -1},
    };
    for (const Case& c : cases) {
        m_con->Find(0, 0, 3);
        for (int32_t i = 0; i < c.from; ++i)
            m_con->Find(0, 0, 1);
        const MORPH_CON_ENTRY* e = m_con->StepTo(uint64_t{c.document} << 32 | c.field, c.orEqual);
        const std::string where = "from " + std::to_string(c.from) + " doc " + std::to_string(c.document) +
                                  (c.orEqual ? " or equal" : " after");
        if (c.cursor < 0) {
            EXPECT_EQ(e, nullptr) << where;
            EXPECT_EQ(m_con->GetCursor(), c.from) << where;
            continue;
        }
        ASSERT_NE(e, nullptr) << where;
        EXPECT_EQ(m_con->GetCursor(), c.cursor) << where;
        ClDocId id;
        ASSERT_TRUE(m_con->GetDocId(id));
        EXPECT_EQ(id.GetArtId(), e->m_document) << where;
        EXPECT_EQ(id.GetFieldId(), e->m_field) << where;
    }
}

// A short step off a block goes on into the next block, decoded as Find
// would decode it (whole for a walk, else its last element asked first),
// from the block's last entry or from a scan that ran off the block; a step
// whose answer lies past the next block, and a seek (equal entries
// counting) that passes an entry of the key's document without answering
// it, are left to Find.
TEST_F(MorphFileIndexTest, ShortStepsGoOnIntoTheNextBlock)
{
    // Document d is element d - 1: the first block ends with document K,
    // the next one holds K + 1 to 2K, a third one the rest.
    constexpr uint32_t K = MORPH_FILE_CON::kBlock;
    ClWordIndexSource source;
    source.m_words = {{"a", {0, 1}}};
    for (uint32_t document = 1; document <= 2 * K + 8; ++document)
        source.m_documents.push_back({document, 0, {{{0, 1}, {document}}}});
    Write(Build(source));
    ASSERT_EQ(Open(), 0u);
    struct Case {
        uint32_t from;  // the cursor's document (entry from - 1)
        uint32_t document;
        uint32_t field;
        bool orEqual;
        bool decoded;    // the next block decoded first
        int32_t cursor;  // -1: no answer
    };
    const int32_t k = static_cast<int32_t>(K);
    const Case cases[] = {
        {K, K, 1, false, false, k},              {K, K, 1, true, false, -1},
        {K, K + 1, 0, false, false, k},          {K, K + 1, 0, false, true, k},
        {K, K + 4, 0, false, false, k + 3},      {K, K + 4, 0, false, true, k + 3},
        {K, 2 * K + 8, 0, false, true, -1},      {K, K + 1, 0, true, true, k},
        {K, K + 1, 0, true, false, k},           {K, K + 4, 1, true, false, -1},
        {K, 2 * K + 1, 0, true, false, -1},      {K, 2 * K + 1, 0, false, false, -1},
        {K - 6, K + 4, 0, true, false, k + 3},   {K - 6, K + 1, 0, false, false, k},
        {K - 6, K, 1, true, false, -1},          {K - 6, K - 1, 0, true, false, k - 2},
        {K - 6, 2 * K + 8, 0, true, true, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MORPH_FILE_CON> con(m_index->CreateWordCon(REF_BOOK_ID(sBOOK_ID{0, 1})));
        ASSERT_NE(con, nullptr);
        if (c.decoded) {
            ASSERT_EQ(con->Find(K + 1, 0, 7), 0);
        }
        ASSERT_EQ(con->Find(c.from, 0, 7), 0);
        const int32_t start = con->GetCursor();
        const MORPH_CON_ENTRY* e = con->StepTo(uint64_t{c.document} << 32 | c.field, c.orEqual);
        const std::string where = "from " + std::to_string(c.from) + " doc " + std::to_string(c.document) +
                                  (c.orEqual ? " or equal" : " after") + (c.decoded ? " decoded" : "");
        EXPECT_EQ(e != nullptr, c.cursor >= 0) << where;
        EXPECT_EQ(con->GetCursor(), c.cursor >= 0 ? c.cursor : start) << where;
        if (e) {
            EXPECT_EQ(e->m_document, static_cast<uint32_t>(c.cursor + 1)) << where;
        }
    }
}

// A short step off a block into a block whose list damage the decode
// meets fails the stream as Find's seek would: the step answers nothing and
// Find then answers -1, for a hop, a walk and a scan that ran off its
// block. Damage past the block the step lands in stays unmet.
TEST_F(MorphFileIndexTest, ShortStepsIntoADamagedBlockFailTheStream)
{
    // Document d is element d - 1, as in the test above.
    constexpr uint32_t K = MORPH_FILE_CON::kBlock;
    ClWordIndexSource source;
    source.m_words = {{"a", {0, 1}}};
    for (uint32_t document = 1; document <= 2 * K + 8; ++document)
        source.m_documents.push_back({document, 0, {{{0, 1}, {document}}}});
    const ClWordIndexFiles sound = Build(source);
    struct Case {
        uint32_t damaged;  // the element that repeats the offset before it
        uint32_t from;     // the cursor's document (entry from - 1)
        uint32_t document;
        uint32_t field;
        bool orEqual;    // a step to the position, else past it
        int32_t cursor;  // -1: the stream fails
    };
    const int32_t k = static_cast<int32_t>(K);
    const Case cases[] = {
        {K + 4, K, K + 9, 0, true, -1},      {K + 4, K, K + 9, 0, false, -1},
        {K + 4, K, K, 1, false, -1},         {K + 4, K - 6, K + 9, 0, true, -1},
        {2 * K + 3, K, K + 9, 0, true, k + 8}, {2 * K + 3, K, K + 4, 0, false, k + 4},
    };
    for (const Case& c : cases) {
        const std::string where = "damaged " + std::to_string(c.damaged) + " from " + std::to_string(c.from) +
                                  " doc " + std::to_string(c.document) + (c.orEqual ? " or equal" : " after");
        ClWordIndexFiles files = sound;
        uint8_t* list = files.m_dls.data() + WrdEntryList(WrdEntry(files.m_wrd.data(), 0));
        LeStore32(list + 4 * c.damaged, LeLoad32(list + 4 * (c.damaged - 1)));
        Write(files);
        ASSERT_EQ(Open(), 0u) << where;
        std::unique_ptr<MORPH_FILE_CON> con(m_index->CreateWordCon(REF_BOOK_ID(sBOOK_ID{0, 1})));
        ASSERT_NE(con, nullptr) << where;
        ASSERT_EQ(con->Find(c.from, 0, 7), 0) << where;
        const uint64_t key = uint64_t{c.document} << 32 | c.field;
        const MORPH_CON_ENTRY* e = con->StepTo(c.orEqual ? key : key + 1, c.orEqual);
        if (c.cursor < 0) {
            EXPECT_EQ(e, nullptr) << where;
            EXPECT_EQ(con->Find(c.document, c.field, c.orEqual ? 8 : 9), -1) << where;
            continue;
        }
        ASSERT_NE(e, nullptr) << where;
        EXPECT_EQ(con->GetCursor(), c.cursor) << where;
        EXPECT_EQ(e->m_document, static_cast<uint32_t>(c.cursor + 1)) << where;
    }
}

TEST_F(MorphFileConTest, AStreamOfAWordWithoutDocumentsHasNoEntries)
{
    std::unique_ptr<MORPH_FILE_CON> empty(m_index->CreateWordCon(REF_BOOK_ID(sBOOK_ID{0, 2})));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetCount(), 0);
    struct Case {
        int16_t mode;
        int result;
    };
    for (const Case& c : std::initializer_list<Case>{{1, 1}, {2, 1}, {7, 1}, {8, 1}, {9, 1}, {3, 0}, {5, -1}, {6, -1}, {10, -1}})
        EXPECT_EQ(empty->Find(1, 0, c.mode), c.result) << "mode " << c.mode;
    EXPECT_EQ(empty->Find(1, 0, 4), 0);
    EXPECT_EQ(empty->GetCursor(), -1);
    ClDocId id;
    EXPECT_FALSE(empty->GetDocId(id));
    EXPECT_EQ(empty->GetCoordHandle(), 0xFFFFFFFFu);
    empty->LoadCoords();
    EXPECT_EQ(empty->GetNextCoord(0), 0xFFFFFFFFu);
}

// The stream's modes as a walk over the entries from the cursor reads them:
// the model the galloping stream must agree with.
struct ClStreamModel {
    struct Entry {
        uint32_t document;
        uint32_t field;
    };
    static int Order(const Entry& e, uint32_t document, uint32_t field)
    {
        if (e.document != document)
            return e.document < document ? -1 : 1;
        return e.field == field ? 0 : e.field < field ? -1 : 1;
    }
    int Find(uint32_t document, uint32_t field, int16_t mode)
    {
        const auto count = static_cast<int32_t>(entries.size());
        const int32_t from = cursor < 0 ? 0 : cursor;
        if (mode == 7) {
            for (int32_t i = 0; i < count; ++i)
                if (Order(entries[i], document, field) == 0)
                    return cursor = i, 0;
            return 1;
        }
        if (mode == 9) {
            for (int32_t i = from; i < count; ++i)
                if (Order(entries[i], document, field) > 0)
                    return cursor = i, 0;
            return 1;
        }
        // Mode 8: the document's first entry at or above the field, else its
        // first whole-document entry after the cursor, else what follows.
        int32_t whole = -1;
        int32_t i = from;
        for (; i < count; ++i) {
            if (entries[i].document < document)
                continue;
            if (entries[i].document > document)
                break;
            if (entries[i].field >= field)
                return cursor = i, 0;
            if (i > from && whole < 0 && (entries[i].field >> 16) == 0)
                whole = i;
        }
        if (whole >= 0)
            return cursor = whole, 0;
        if (i < count)
            return cursor = i, 0;
        return 1;
    }
    std::vector<Entry> entries;
    int32_t cursor = 0;
};

// Seeks forward and back, over lists of several blocks, from cursors
// anywhere, far and a few documents on: the stream answers as a walk from
// the cursor would, and GetDocId gives the entry the walk stands on. Half
// the steps with modes 8 and 9 are first offered to StepTo, which must
// either answer as Find would or leave the cursor for Find. Documents
// numbered one after another seek through the index's table from
// documents to their entries; numbered far apart, without one.
TEST_F(MorphFileIndexTest, SeeksAgreeWithAWalkFromTheCursor)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (const uint32_t stride : {1u, 1u << 20})
        SeeksAgreeWithAWalk(random, stride);
}

void MorphFileIndexTest::SeeksAgreeWithAWalk(std::mt19937& random, uint32_t stride)
{
    SCOPED_TRACE("documents " + std::to_string(stride) + " apart");
    ClWordIndexSource source;
    source.m_words = {{"a", {0, 1}}, {"b", {0, 2}}};
    ClStreamModel model;
    const uint32_t documents = 50 + random() % (8 * MORPH_FILE_CON::kBlock);
    for (uint32_t document = 1; document <= documents; ++document) {
        // Whole-document entries (field numbers 0) and parts, some of them
        // without the word.
        for (uint32_t field : {0u, 1u, 0x10000u, 0x20001u}) {
            if (random() % 3 == 0)
                continue;
            const bool word = random() % 4 != 0;
            source.m_documents.push_back({document * stride, field, {{{0, word ? 1u : 2u}, {document}}}});
            if (word)
                model.entries.push_back({document * stride, field});
        }
    }
    Write(Build(source));
    ASSERT_EQ(Open(), 0u);
    EXPECT_EQ(m_index->DocumentTableBytes() > 0, stride == 1);
    std::unique_ptr<MORPH_FILE_CON> con(m_index->CreateWordCon(REF_BOOK_ID(sBOOK_ID{0, 1})));
    ASSERT_NE(con, nullptr);
    ASSERT_EQ(con->GetCount(), static_cast<int32_t>(model.entries.size()));
    const int16_t modes[] = {7, 8, 8, 8, 9, 9, 1, 2, 3};
    for (int step = 0; step < 3000; ++step) {
        const int16_t mode = modes[random() % std::size(modes)];
        // Half the seeks hop a few documents on from the cursor's, as a
        // search's walks and skips do: within its block or into the next;
        // a quarter ask from the cursor's own entry, as a walk does.
        const int kind = static_cast<int>(random() % 4);
        const ClStreamModel::Entry at = model.entries[model.cursor];
        const uint32_t document = kind == 0 ? at.document
                                  : kind == 1 ? random() % (documents + 2) * stride
                                              : at.document + random() % 8 * stride;
        const uint32_t field = kind == 0 ? at.field
                                         : std::initializer_list<uint32_t>{0, 1, 2, 0x10000, 0x10001, 0x20000,
                                                                           0x20001, 0x30000}.begin()[random() % 8];
        int expected = 0;
        if (mode == 1 || mode == 2 || mode == 3) {
            const auto count = static_cast<int32_t>(model.entries.size());
            if (mode == 3)
                model.cursor = 0;
            else if (mode == 1 ? model.cursor + 1 >= count : model.cursor <= 0)
                expected = 1;
            else
                model.cursor += mode == 1 ? 1 : -1;
        } else {
            expected = model.Find(document, field, mode);
        }
        const uint64_t key = uint64_t{document} << 32 | field;
        const bool stepped = (mode == 8 || mode == 9) && random() % 2 && con->StepTo(mode == 9 ? key + 1 : key, mode == 8);
        ASSERT_EQ(stepped ? 0 : con->Find(document, field, mode), expected) << "step " << step << " mode " << mode;
        ASSERT_EQ(con->GetCursor(), model.cursor) << "step " << step << " mode " << mode;
        ClDocId id;
        ASSERT_TRUE(con->GetDocId(id));
        EXPECT_EQ(id.GetArtId(), model.entries[model.cursor].document);
        EXPECT_EQ(id.GetFieldId(), model.entries[model.cursor].field);
        if (random() % 16 == 0) {
            EXPECT_EQ(con->Reset(), 1);
            model.cursor = 0;
        }
    }
}

// A store whose word streams come from an opened index.
class ClIndexStore : public ClFolderStore {
public:
    ClIndexStore(const std::string& folder, MORPH_FILE_INDEX* index) : ClFolderStore(folder), m_index(index) {}
    SEARCH_CON* CreateSearchCon(const REF_BOOK_ID& id, void*) override { return m_index->CreateWordCon(id); }

private:
    MORPH_FILE_INDEX* m_index;
};

// Connections over the stream, asked positions forward and back with and
// without a filter field, agree with the connection that rewinds its
// stream for every position before its current one and searches from the
// first entry: what they skip is only the rewind. A quarter of the steps
// walk on from the current position or from the end of its field, as the
// search's operators do; now and then the connection is bound
// to a new stream of the word, whose cursor stands at its first entry while
// the connection keeps its position, so that a walk's step must not take
// the stream's next entry for the answer.
TEST_F(MorphFileIndexTest, ConnectionsAgreeWithRewindingEveryTime)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    ClWordIndexSource source;
    source.m_words = {{"a", {0, 1}}};
    ClStreamModel model;
    const uint32_t documents = 20 + random() % (6 * MORPH_FILE_CON::kBlock);
    for (uint32_t document = 1; document <= documents; ++document) {
        for (uint32_t field : {0u, 1u, 0x10000u, 0x10001u}) {
            if (random() % 2 == 0)
                continue;
            source.m_documents.push_back({document, field, {{{0, 1}, {document}}}});
            model.entries.push_back({document, field});
        }
    }
    Write(Build(source));
    ASSERT_EQ(Open(), 0u);
    ClIndexStore store(Folder(), m_index.get());
    for (uint32_t filter : {0u, 1u}) {
        SEARCH_CONECTION con;
        ASSERT_EQ(con.CreateCon(&store, REF_BOOK_ID(sBOOK_ID{0, 1}), filter, nullptr), 1);
        ClDocId current;
        model.cursor = 0;
        for (int step = 0; step < 3000; ++step) {
            if (random() % 64 == 0) {
                ASSERT_EQ(con.CreateCon(&store, REF_BOOK_ID(sBOOK_ID{0, 1}), filter, nullptr), 1);
                model.cursor = 0;
            }
            const bool walk = random() % 4 == 0;
            const uint16_t mode = walk || random() % 2 ? SEARCH_CONECTION::kNext : SEARCH_CONECTION::kNextOrEqual;
            // Mostly near the current position, as the near check asks.
            const uint32_t near = current.GetArtId() + random() % 5;
            const uint32_t document = random() % 3 ? (near > 2 ? near - 2 : 0) : random() % (documents + 2);
            const ClDocId pos = walk ? ClDocId(current.GetArtId(), current.GetFieldId() | (random() % 2 ? 0xFFFF : 0))
                                     : ClDocId(document, std::initializer_list<uint32_t>{0, 1, 0x10000, 0x10001,
                                                                                         0x20000}.begin()[random() % 5]);
            // The rewinding connection, over the model.
            int expected = 0;
            if (pos < current) {
                current = ClDocId(0, 0);
                model.cursor = 0;
            }
            if (pos == current && pos != ClDocId(0, 0) && mode == SEARCH_CONECTION::kNextOrEqual) {
                expected = 0;
            } else {
                int r = model.Find(pos.GetArtId(), pos.GetFieldId(), static_cast<int16_t>(mode));
                for (; r == 0; r = model.Find(current.GetArtId(), current.GetFieldId(), 9)) {
                    current = ClDocId(model.entries[model.cursor].document, model.entries[model.cursor].field);
                    if (filter == 0 || filter == (current.GetFieldId() & 0xFFFF))
                        break;
                }
                expected = r;
            }
            ASSERT_EQ(con.FindArticle(&pos, mode), expected) << "step " << step << " filter " << filter;
            ASSERT_EQ(con.GetCurrentId(), current) << "step " << step << " filter " << filter;
        }
    }
}

class MorphCoordTest : public MorphFileIndexTest {
protected:
    void SetUp() override
    {
        ClWordIndexSource source;
        source.m_words = {{"a", {0, 1}}, {"b", {0, 2}}, {"c", {0, 3}}, {"d", {0, 4}}};
        source.m_documents = {{9, 0, {{{0, 1}, {3, 10}}, {{0, 2}, {10, 20}}, {{0, 3}, {1, 50}}, {{0, 4}, {4}}}},
                              {8, 0, {{{0, 1}, {77}}}}};
        Write(Build(source));
        ASSERT_EQ(Open(), 0u);
    }
    Positions Coord(ClGroups& groups, uint32_t distance, uint32_t document = 9)
    {
        A_COORD out;
        out.Add(12345);
        EXPECT_EQ(m_index->GetCoord(document, 0, &groups.m_groups, &out, distance), &out);
        return Values(out);
    }
};

TEST_F(MorphCoordTest, PositionsOfFormsAndNearWords)
{
    ClGroups forms;
    forms.Group({Word({1, 2, 99})});
    EXPECT_EQ(Coord(forms, 6), (Positions{3, 10, 20}));
    ClGroups near6;
    near6.Group({Word({3}), Word({4})});
    EXPECT_EQ(Coord(near6, 6), (Positions{1, 4}));
    ClGroups near0;
    near0.Group({Word({3}), Word({4})});
    EXPECT_EQ(Coord(near0, 0), Positions{});
    ClGroups two;
    two.Group({Word({1})}).Group({Word({4})});
    EXPECT_EQ(Coord(two, 6), (Positions{3, 4, 10}));
    ClGroups absent;
    absent.Group({Word({1})});
    EXPECT_EQ(Coord(absent, 6, 7), Positions{});

    ClGroups none;
    A_COORD out;
    out.Add(5);
    EXPECT_EQ(m_index->GetCoord(9, 0, &none.m_groups, &out, 6), nullptr);
    EXPECT_EQ(Values(out), Positions{5});
    std::unique_ptr<A_COORD> made(m_index->GetCoord(8, 0, &forms.m_groups, nullptr, 6));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Values(*made), Positions{77});
}

// Every position taken stands with the group's other words within the
// window, and every position with the others closer than the window is
// taken.
TEST(MorphNearTest, WindowsAgreeWithABruteForceModelOnRandomPositions)
{
    EXPECT_EQ(MorphNearWindow(2, 6), 9u);
    EXPECT_EQ(MorphNearWindow(3, 12), 20u);
    EXPECT_EQ(MorphNearWindow(3, 40), 20u);
    EXPECT_EQ(MorphNearWindow(2, 0), 1u);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 2000; ++round) {
        std::vector<Positions> lists(1 + random() % 3);
        for (Positions& list : lists) {
            for (int n = 1 + random() % 5; n > 0; --n)
                list.push_back(1 + random() % 40);
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        }
        const uint32_t distance = random() % 14;
        const uint32_t w = MorphNearWindow(lists.size(), distance);
        Positions taken;
        MorphNearPositions(lists, distance, &taken);
        std::sort(taken.begin(), taken.end());
        taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
        // within[s]: the positions of choices (one per word) spanning at most s.
        auto within = [&](uint32_t span) {
            Positions out;
            std::vector<size_t> pick(lists.size(), 0);
            for (;;) {
                uint32_t lo = 0xFFFFFFFF, hi = 0;
                for (size_t j = 0; j < lists.size(); ++j) {
                    lo = std::min(lo, lists[j][pick[j]]);
                    hi = std::max(hi, lists[j][pick[j]]);
                }
                if (hi - lo <= span)
                    for (size_t j = 0; j < lists.size(); ++j)
                        out.push_back(lists[j][pick[j]]);
                size_t j = 0;
                while (j < lists.size() && ++pick[j] == lists[j].size())
                    pick[j++] = 0;
                if (j == lists.size())
                    break;
            }
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
            return out;
        };
        const Positions loose = within(w);
        EXPECT_TRUE(std::includes(loose.begin(), loose.end(), taken.begin(), taken.end())) << "round " << round;
        if (w > 0) {
            const Positions tight = within(w - 1);
            EXPECT_TRUE(std::includes(taken.begin(), taken.end(), tight.begin(), tight.end())) << "round " << round;
        }
    }
}

TEST(MorphNearTest, PositionsAboveTwoToTheThirtyFirstEndTheWalk)
{
    auto taken = [](const std::vector<Positions>& lists) {
        Positions out;
        MorphNearPositions(lists, 6, &out);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    EXPECT_EQ(taken({{0x90000000u}, {0x90000001u}}), (Positions{0x90000000u, 0x90000001u}));
    EXPECT_EQ(taken({{0xFFFFFFF0u, 0xFFFFFFFEu}, {0xFFFFFFF8u}}), (Positions{0xFFFFFFF0u, 0xFFFFFFF8u, 0xFFFFFFFEu}));
}

}  // namespace
