// The text search object over the query kit's word index (engine/tests/
// querykit.h: document 1 holds every word, document 10 "стол" at 1 and 50
// and "книга" at 3 and 100; here also document 12, whose field 1 holds "a"
// under the refinement 1, and document 14 holding "b" at two sub-positions
// of its field 0; document 16 holding "c" at two sub-positions of field 0,
// one of field 1 and two of the last field number, and document 17 holding
// it in field 0) with a base of documents 1, 5, 10, 12 and 14: each
// parse result with its code, stage, message, missing words and what the
// object then finds; the refinement in every position; the near filter's
// check; a find over the base that names the object delivering what the
// object does; the dump, the name and the archive form.
#include "storage/search/schtxtbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/sfccreate.h"
#include "common/model/coord.h"
#include "engine/tests/querykit.h"
#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"
#include "common/model/query.h"
#include "search/find.h"
#include "storage/objects/tavdoc.h"
#include "storage/tests/schkit.h"
#include "storage/tests/schtxtkit.h"

namespace {

class SchTxtBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_words.IsOpen());
        m_store = new schtest::ClScriptedAttrStore(
            {ClDocId(1, 0), ClDocId(5, 0), ClDocId(10, 0), ClDocId(12, 0), ClDocId(14, 0)});
        m_all = schtest::NewAllDocs(m_store);
    }
    void TearDown() override
    {
        if (m_object)
            m_object->InternalRelease();
        m_all->Release();
        m_store->Release();
        CleareError();
    }
    // A new object initialised with text; Init's result.
    HRESULT Make(const char* text, uint32_t refine = 0, uint32_t distance = 6)
    {
        if (m_object)
            m_object->InternalRelease();
        m_object = new ClSchTxtBase;
        return schtest::InitText(m_object, m_all, m_words, text, refine, distance);
    }
    ISchIterator* Iterator() { return static_cast<ISchIterator*>(m_object->GetInterface(&IID_ISchIterator)); }
    TavTextQuery* Query() { return static_cast<TavTextQuery*>(m_object->GetInterface(&IID_TavTextQuery)); }
    ISchPersist* Persist() { return static_cast<ISchPersist*>(m_object->GetInterface(&IID_ISchPersist)); }
    std::string Message()
    {
        const char* text = nullptr;
        EXPECT_EQ(Query()->GetMessageText(&text), S_OK);
        return text;
    }
    std::string Stage()
    {
        const char* text = nullptr;
        EXPECT_EQ(Query()->GetStageText(&text), S_OK);
        return text;
    }
    std::vector<std::string> Missing()
    {
        const CStringArray* words = reinterpret_cast<const CStringArray*>(1);
        EXPECT_EQ(Query()->GetMissingWords(&words), S_OK);
        std::vector<std::string> out;
        for (INT_PTR i = 0; words && i < words->GetSize(); ++i)
            out.emplace_back((*words)[i].GetString());
        return out;
    }
    // Every position GetNext delivers, from the start.
    std::vector<ClDocId> Walk()
    {
        std::vector<ClDocId> found;
        EXPECT_EQ(Iterator()->Reset(), S_OK);
        ClDocId pos;
        while (Iterator()->GetNext(&pos) == S_OK && !pos.IsUndef())
            found.push_back(pos);
        return found;
    }
    static std::vector<DWORD> Numbers(const std::vector<ClDocId>& ids)
    {
        std::vector<DWORD> numbers;
        for (const ClDocId& id : ids)
            numbers.push_back(id.GetArtId());
        return numbers;
    }

    querytest::ClQueryBase m_words{
        {{12, 0x00010001, {{{0, 1}, {4}}}},
         {14, 0, {{{0, 2}, {1}}}},
         {14, 1, {{{0, 2}, {2}}}},
         {16, 0, {{{0, 3}, {1}}}},
         {16, 3, {{{0, 3}, {2}}}},
         {16, 0x00010002, {{{0, 3}, {3}}}},
         {16, 0xFFFF0001, {{{0, 3}, {4}}}},
         {16, 0xFFFF0002, {{{0, 3}, {5}}}},
         {17, 0, {{{0, 3}, {1}}}}}};
    schtest::ClScriptedAttrStore* m_store = nullptr;
    IUnknown* m_all = nullptr;
    ClSchTxtBase* m_object = nullptr;
};

TEST_F(SchTxtBaseTest, ParseResults)
{
    const std::string deep = std::string(300, '(') + "a" + std::string(300, ')');
    const struct {
        std::string text;
        HRESULT hr;
        std::string stage;
        std::string message;  // "*": the parser's own, not empty
        std::vector<std::string> missing;
        std::vector<DWORD> found;  // {99}: no find
    } cases[] = {
        {"a", S_OK, "", "", {}, {1, 12}},
        {"стол книга", S_OK, "", "", {}, {1, 10}},
        {"zz", TAV_S_SCH_MEANINGLESS, ClSchTxtBase::kStage, "Поиск не имеет смысла", {"zz"}, {}},
        {"a | zz", TAV_S_SCH_MISSING, ClSchTxtBase::kStage, "В текстах отсутствует слово", {"zz"}, {1, 12}},
        {"a | zz | yy", TAV_S_SCH_MISSING, ClSchTxtBase::kStage, "В текстах отсутствуют некоторые слова",
         {"zz", "yy"}, {1, 12}},
        // The empty query runs over every document of the base.
        {"", TAV_S_SCH_EMPTY, ClSchTxtBase::kStage, "Пустой запрос", {}, {1, 5, 10, 12, 14}},
        {"tpl*", TAV_S_SCH_TOO_MANY, ClSchTxtBase::kStage, "*", {}, {1}},
        {"(a", TAV_E_SCH_BRACKET, ClSchTxtBase::kStage, "*", {}, {99}},
        {"a & & b", TAV_E_SCH_SYNTAX, ClSchTxtBase::kStage, "*", {}, {99}},
        {deep, TAV_E_SCH_INTERNAL, ClSchTxtBase::kStage, "Внутренняя ошибка", {}, {99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Make(c.text.c_str()), c.hr);
        HRESULT result = E_UNEXPECTED;
        EXPECT_EQ(Query()->GetParseResult(&result), S_OK);
        EXPECT_EQ(result, c.hr);
        EXPECT_EQ(Stage(), c.stage);
        if (c.message == "*")
            EXPECT_FALSE(Message().empty());
        else
            EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(Missing(), c.missing);
        ClFind* find = reinterpret_cast<ClFind*>(1);
        EXPECT_EQ(Iterator()->GetFind(&find), S_OK);
        if (c.found == std::vector<DWORD>{99}) {
            EXPECT_EQ(find, nullptr);
            ClDocId pos;
            EXPECT_EQ(Iterator()->GetNext(&pos), E_FAIL);
            EXPECT_EQ(Iterator()->GetNextOrEqual(&pos), E_FAIL);
            EXPECT_EQ(Iterator()->Reset(), E_FAIL);
        } else {
            ASSERT_NE(find, nullptr);
            EXPECT_TRUE(find->GetSubdocPrecision());
            std::vector<DWORD> numbers = Numbers(Walk());
            numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
            EXPECT_EQ(numbers, c.found);
        }
    }
    EXPECT_EQ(Query()->Reserved6(nullptr, nullptr), E_NOTIMPL);
}

TEST_F(SchTxtBaseTest, NullRecordKeepsNothing)
{
    m_object = new ClSchTxtBase;
    auto* init = static_cast<ISrvInitInstance*>(m_object->GetInterface(&IID_ISrvInitInstance));
    EXPECT_EQ(init->Init(nullptr, 0), E_FAIL);
    EXPECT_EQ(Message(), "Неправильно переданы параметры");
    EXPECT_EQ(Stage(), ClSchTxtBase::kStage);
    ClDocId pos;
    int answer = 0;
    EXPECT_EQ(Iterator()->GetNext(&pos), E_FAIL);
    EXPECT_EQ(Iterator()->Check(&pos, &answer), E_FAIL);
    char dump[64];
    ASSERT_EQ(Iterator()->Dump(dump, sizeof dump), S_OK);
    EXPECT_STREQ(dump, "IteratorExt, ???");
}

TEST_F(SchTxtBaseTest, RefinementInEveryPosition)
{
    // Only the value's low 16 bits count: "a" under the refinement 1 is in
    // document 12 alone, and so are the words missing beside it.
    for (const char* text : {"a", "a | zz"}) {
        Make(text, 0x70001);
        const std::vector<ClDocId> found = Walk();
        ASSERT_EQ(Numbers(found), (std::vector<DWORD>{12})) << text;
        EXPECT_EQ(found[0].GetFieldId(), 0x00010001u) << text;
    }
    // The given position's own sub-position is dropped before the step.
    ClDocId pos(12, 0x00010005);
    ASSERT_EQ(Iterator()->Reset(), S_OK);
    ASSERT_EQ(Iterator()->GetNextOrEqual(&pos), S_OK);
    EXPECT_EQ(pos.GetArtId(), 12u);
    EXPECT_EQ(pos.GetFieldId(), 0x00010001u);
}

TEST_F(SchTxtBaseTest, StreamMovesPastTheSubPositionsOfAField)
{
    // Document 14's two entries of field 0 are one position once the
    // refinement stands in their low 16 bits: it comes once, and a find
    // over the base takes the object as a stream that moves.
    ASSERT_EQ(Make("b"), S_OK);
    const std::vector<ClDocId> found = Walk();
    ASSERT_EQ(Numbers(found), (std::vector<DWORD>{1, 14}));
    EXPECT_EQ(found[1].GetFieldId(), 0u);
    ClFind outer(m_all, ClQuery(static_cast<IUnknown*>(m_object->GetInterface(&IID_IUnknown))));
    std::vector<DWORD> numbers;
    for (ClDocId id = outer.GetNext(); !id.IsUndef(); id = outer.GetNext())
        numbers.push_back(id.GetArtId());
    EXPECT_EQ(numbers, (std::vector<DWORD>{1, 14}));
    EXPECT_EQ(outer.GetError(), ClFindError::ERR_NONE);
}

TEST_F(SchTxtBaseTest, AFindOverTheObjectStepsItsQueryAsTheObjectDoes)
{
    // A find over the base that names the object steps the object's own
    // find directly: it must deliver what the object delivers, refinement
    // and near check included, and start over when asked from before
    // where it stands.
    const struct {
        const char* text;
        uint32_t refine;
        std::vector<std::pair<DWORD, DWORD>> found;
    } cases[] = {
        {"b", 0, {{1, 0}, {14, 0}}},
        {"a", 0x70001, {{12, 0x00010001}}},
        {"c", 0, {{1, 0}}},
        {"стол книга", 0, {{1, 0}, {10, 0}}},
        {"стол | книга", 0, {{1, 0}, {10, 0}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Make(c.text, c.refine), S_OK) << c.text;
        ClFind outer(m_all, ClQuery(static_cast<IUnknown*>(m_object->GetInterface(&IID_IUnknown))));
        std::vector<std::pair<DWORD, DWORD>> found;
        for (ClDocId id = outer.GetNext(); !id.IsUndef(); id = outer.GetNext())
            found.emplace_back(id.GetArtId(), id.GetFieldId());
        EXPECT_EQ(found, c.found) << c.text;
        EXPECT_EQ(outer.GetError(), ClFindError::ERR_NONE) << c.text;
        // Positional steps after a reset: forward to the last, then back
        // to the start.
        ASSERT_EQ(outer.Reset(), S_OK) << c.text;
        for (const auto& [document, field] : {c.found.back(), std::pair<DWORD, DWORD>{0, 0}}) {
            ClDocId pos(document, field);
            const bool fromStart = pos.IsUndef();
            ASSERT_EQ(outer.GetNextOrEqual(pos), S_OK) << c.text;
            EXPECT_EQ(std::make_pair(pos.GetArtId(), pos.GetFieldId()), fromStart ? c.found.front() : c.found.back())
                << c.text;
        }
    }
}

TEST_F(SchTxtBaseTest, ObjectStepsBackAfterAFindOverItSteppedItsFind)
{
    // The outer find moves the object's own find; a step of the object
    // itself from an earlier document then starts its find over, as after
    // steps of its own.
    ASSERT_EQ(Make("b"), S_OK);
    ClFind outer(m_all, ClQuery(static_cast<IUnknown*>(m_object->GetInterface(&IID_IUnknown))));
    ClDocId pos(14, 0);
    ASSERT_EQ(outer.GetNextOrEqual(pos), S_OK);
    ASSERT_EQ(pos.GetArtId(), 14u);
    for (bool orEqual : {true, false}) {
        ClDocId back(1, 0);
        if (!orEqual)
            back.SetArtId(0);
        ASSERT_EQ(orEqual ? Iterator()->GetNextOrEqual(&back) : Iterator()->GetNext(&back), S_OK);
        EXPECT_EQ(back.GetArtId(), 1u) << orEqual;
        ASSERT_EQ(outer.GetNextOrEqual(pos = ClDocId(14, 0)), S_OK);
        ASSERT_EQ(pos.GetArtId(), 14u);
    }
}

TEST_F(SchTxtBaseTest, TwoFindsOverTheObjectWalkItInTurn)
{
    // Each find steps the object's own find from where it stands: after
    // the other moved it on, a step from an earlier place misses nothing.
    ASSERT_EQ(Make("c"), S_OK);
    const ClQuery query(static_cast<IUnknown*>(m_object->GetInterface(&IID_IUnknown)));
    ClFind first(nullptr, query);
    ClFind second(nullptr, query);
    ClDocId pos;
    ASSERT_EQ(first.GetNext(pos), S_OK);
    ASSERT_EQ(pos, ClDocId(1, 0));
    ClDocId ahead(17, 0);
    ASSERT_EQ(second.GetNextOrEqual(ahead), S_OK);
    ASSERT_EQ(ahead, ClDocId(17, 0));
    ASSERT_EQ(first.GetNext(pos), S_OK);
    EXPECT_EQ(pos, ClDocId(16, 0));
    ClDocId same(16, 0);
    ASSERT_EQ(second.GetNextOrEqual(same), S_OK);
    EXPECT_EQ(same, ClDocId(16, 0));
}

TEST_F(SchTxtBaseTest, AFindOverTheObjectWalksTheQueryOfANewInit)
{
    // Initialised again while a find over the base walks it, the object
    // gives that walk the new query's documents from where it stood; with
    // a text that makes no find, the walk fails.
    ASSERT_EQ(Make("b"), S_OK);
    ClFind outer(m_all, ClQuery(static_cast<IUnknown*>(m_object->GetInterface(&IID_IUnknown))));
    ASSERT_EQ(outer.GetNext().GetArtId(), 1u);
    auto again = [&](const char* text) { return schtest::InitText(m_object, m_all, m_words, text, 0, 6); };
    ASSERT_EQ(again("стол книга"), S_OK);
    EXPECT_EQ(outer.GetNext().GetArtId(), 10u);
    ASSERT_EQ(again("(стол"), TAV_E_SCH_BRACKET);
    EXPECT_TRUE(outer.GetNext().IsUndef());
    EXPECT_EQ(outer.GetError(), ClFindError::ERR_OBJECT_FAILED);
}

TEST_F(SchTxtBaseTest, StreamGivesEachFieldOnceFromAnywhere)
{
    // Fields in order, each once whatever sub-positions it holds, the last
    // field number followed by the next document; asked from a field, the
    // next field that holds the word.
    ASSERT_EQ(Make("c"), S_OK);
    const std::vector<ClDocId> found = Walk();
    std::vector<std::pair<DWORD, DWORD>> ids;
    for (const ClDocId& id : found)
        ids.emplace_back(id.GetArtId(), id.GetFieldId());
    EXPECT_EQ(ids, (std::vector<std::pair<DWORD, DWORD>>{{1, 0}, {16, 0}, {16, 0x10000}, {16, 0xFFFF0000}, {17, 0}}));
    const struct {
        ClDocId from;
        ClDocId expected;
    } cases[] = {
        {ClDocId(16, 0), ClDocId(16, 0x10000)},
        {ClDocId(16, 0x00000003), ClDocId(16, 0x10000)},
        {ClDocId(16, 0x00020000), ClDocId(16, 0xFFFF0000)},
        {ClDocId(16, 0xFFFF0001), ClDocId(17, 0)},
        {ClDocId(17, 0), ClDocId()},
        {ClDocId(2, 0), ClDocId(16, 0)},
    };
    for (const auto& c : cases) {
        ClDocId pos = c.from;
        ASSERT_EQ(Iterator()->Reset(), S_OK);
        ASSERT_EQ(Iterator()->GetNext(&pos), S_OK) << c.from.GetArtId() << ":" << c.from.GetFieldId();
        EXPECT_EQ(pos.GetArtId(), c.expected.GetArtId()) << c.from.GetArtId() << ":" << c.from.GetFieldId();
        if (!c.expected.IsUndef()) {
            EXPECT_EQ(pos.GetFieldId(), c.expected.GetFieldId()) << c.from.GetArtId() << ":" << c.from.GetFieldId();
        }
    }
}

TEST_F(SchTxtBaseTest, CoordinatesOfADocument)
{
    // Document 10 holds "стол" at 1 and 50 and "книга" at 3 and 100.
    ASSERT_EQ(Make("стол | книга"), S_OK);
    const TAV_DOC_INIT record{ClDocId(10, 0), nullptr};
    TavCurObj* doc = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClTavDoc), nullptr, IID_TavCurObj, reinterpret_cast<void**>(&doc),
                             reinterpret_cast<LPBYTE>(const_cast<TAV_DOC_INIT*>(&record)), sizeof record),
              S_OK);
    A_COORD positions;
    ASSERT_EQ(m_object->GetCoordinates(doc, &positions), S_OK);
    std::vector<DWORD> found(positions.GetData(), positions.GetData() + positions.GetSize());
    EXPECT_EQ(found, (std::vector<DWORD>{1, 3, 50, 100}));
    EXPECT_EQ(m_object->GetCoordinates(nullptr, &positions), E_FAIL);
    auto* empty = new ClSchTxtBase;
    EXPECT_EQ(empty->GetCoordinates(doc, &positions), E_FAIL) << "no query text";
    empty->InternalRelease();
    doc->Release();
}

TEST_F(SchTxtBaseTest, CheckGoesThroughTheNearFilter)
{
    ClDocId pos(10, 0);
    int answer = 0;
    ASSERT_EQ(Make("стол | книга"), S_OK);
    EXPECT_EQ(Iterator()->Check(&pos, &answer), E_NOTIMPL) << "no nearness: the streams decide";
    // Side by side: document 10 holds the two words 2 apart, document 5
    // holds neither.
    const struct {
        uint32_t distance;
        DWORD document;
        int answer;
    } cases[] = {{6, 10, SCH_MATCH}, {6, 1, SCH_MATCH}, {6, 5, SCH_NO_MATCH}};
    for (const auto& c : cases) {
        ASSERT_EQ(Make("стол книга", 0, c.distance), S_OK);
        pos = ClDocId(c.document, 0);
        ASSERT_EQ(Iterator()->Check(&pos, &answer), S_OK);
        EXPECT_EQ(answer, c.answer) << c.distance << " " << c.document;
    }
}

TEST_F(SchTxtBaseTest, DumpNameAndArchive)
{
    const struct {
        uint32_t refine;
        const char* dump;
    } cases[] = {{0, "IteratorExt, Text \"стол книга\""}, {1, "IteratorExt, Head \"стол книга\""}};
    for (const auto& c : cases) {
        ASSERT_EQ(Make("стол книга", c.refine), S_OK);
        char dump[64];
        ASSERT_EQ(Iterator()->Dump(dump, sizeof dump), S_OK);
        EXPECT_STREQ(dump, c.dump);
    }
    char cut[12];
    ASSERT_EQ(Iterator()->Dump(cut, sizeof cut), S_OK);
    EXPECT_STREQ(cut, "IteratorExt");
    const char* name = nullptr;
    ASSERT_EQ(Persist()->GetName(&name), S_OK);
    EXPECT_STREQ(name, "стол книга");

    // The archive form is the text's string form, then the refinement.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ASSERT_EQ(Persist()->Serialize(&ar), S_OK);
        ar.Close();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    std::vector<uint8_t> expected{10};
    expected.insert(expected.end(), name, name + 10);
    expected.insert(expected.end(), {1, 0, 0, 0});
    EXPECT_EQ(bytes, expected);
    // Loaded into another object; a cut form is refused.
    ASSERT_EQ(Make("a"), S_OK);
    {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        EXPECT_EQ(Persist()->Serialize(&ar), S_OK);
    }
    ASSERT_EQ(Persist()->GetName(&name), S_OK);
    EXPECT_STREQ(name, "стол книга");
    {
        CMemFile in(bytes.data(), 5);
        CArchive ar(&in, CArchive::load);
        EXPECT_EQ(Persist()->Serialize(&ar), E_FAIL);
    }
}

}  // namespace

