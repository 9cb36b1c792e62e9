// The query text over a small word index (engine/tests/querykit.h): a table
// of typed texts with their results, messages, trees and word lists, strict
// and not; the query of word iterators it converts to; the caps on nesting
// and on operands, reached at once by texts far beyond them; the positions
// of a query's words in a document; the archive form; and the message about
// missing words, built from the test program's own string resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/sfccreate.h"
#include "engine/query/fndquerytext.h"
#include "engine/query/fndwordobj.h"
#include "engine/query/schiword.h"
#include "search/find.h"
#include "engine/tests/querykit.h"
#include "platform/framework/memfile.h"

namespace {

querytest::ClQueryBase& Base()
{
    static querytest::ClQueryBase base;
    return base;
}

// A readable tree: words by their text ("!" before an exact one),
// "and(..)", "or(..)", "near(..)", "true", "false", "empty".
std::string ShowQuery(const ClFndLogicNode* node)
{
    if (node == nullptr)
        return "null";
    if (node->IsLeaf()) {
        const auto* word = static_cast<const ClFndWordObj*>(node->GetObj());
        return (word->IsExact() ? "!" : "") + Base().Word(word->GetId().GetLowId());
    }
    switch (node->GetOp()) {
    case ClFndLogicNode::OP_AND:
        return "and(" + ShowQuery(node->GetOp1()) + "," + ShowQuery(node->GetOp2()) + ")";
    case ClFndLogicNode::OP_OR:
        return "or(" + ShowQuery(node->GetOp1()) + "," + ShowQuery(node->GetOp2()) + ")";
    case ClFndLogicNode::OP_PLUS:
        return "near(" + ShowQuery(node->GetOp1()) + "," + ShowQuery(node->GetOp2()) + ")";
    default:
        return node->GetState() > 0 ? "true" : node->GetState() < 0 ? "false" : "empty";
    }
}

// The same for a converted query: "w" for each word iterator.
std::string ShowQuery(const ClQuery* query)
{
    if (query == nullptr)
        return "null";
    switch (query->GetType()) {
    case FND_OP_AND:
        return "and(" + ShowQuery(query->GetOp1()) + "," + ShowQuery(query->GetOp2()) + ")";
    case FND_OP_OR:
        return "or(" + ShowQuery(query->GetOp1()) + "," + ShowQuery(query->GetOp2()) + ")";
    case FND_OP_TRUE:
        return "true";
    case FND_OP_FALSE:
        return "false";
    default:
        if (IUnknown* object = query->GetBase()) {
            object->Release();
            return "w";
        }
        return "empty";
    }
}

std::vector<std::string> List(const CStringArray& list)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.push_back(list[i].GetString());
    return out;
}

class FndQueryTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Base().IsOpen());
        m_query.SetDB(Base().m_dict, Base().m_store);
        m_query.m_dwDistance = 6;
    }
    EnFndParseRC Parse(const std::string& text, bool strict = true)
    {
        m_query.m_strQuery = text.c_str();
        return m_query.Parse(strict);
    }

    ClFndQueryText m_query;
};

using Words = std::vector<std::string>;

TEST_F(FndQueryTextTest, TextsParseIntoTreesWithTheirResultsAndLists)
{
    struct Case {
        const char* text;
        bool strict;
        EnFndParseRC rc;
        const char* message;
        const char* tree;
        Words notFound;
        Words unresolved;
    };
    const Case cases[] = {
        {"", true, FND_PARSE_EMPTY, "", "empty", {}, {}},
        {", ;", true, FND_PARSE_OK, "", "empty", {}, {}},
        {"()", true, FND_PARSE_OK, "", "empty", {}, {}},
        {"a", true, FND_PARSE_OK, "", "a", {}, {}},
        {"a b | c & d", true, FND_PARSE_OK, "", "and(or(near(a,b),c),d)", {}, {}},
        {"a & b | c", true, FND_PARSE_OK, "", "and(a,or(b,c))", {}, {}},
        {"a & b & c", true, FND_PARSE_OK, "", "and(and(a,b),c)", {}, {}},
        {"(a & b) c", true, FND_PARSE_OK, "", "near(and(a,b),c)", {}, {}},
        {"a ()", true, FND_PARSE_OK, "", "a", {}, {}},
        {"a ИЛИ b И c", true, FND_PARSE_OK, "", "and(or(a,b),c)", {}, {}},
        {"a или b", true, FND_PARSE_OK, "", "near(near(a,или),b)", {}, {}},
        {"A OR b AND C", true, FND_PARSE_OK, "", "and(or(a,b),c)", {}, {}},
        {"a &", true, FND_PARSE_SYNTAX, "Выражение не может заканчиваться оператором", "null", {}, {}},
        {"(a |)", true, FND_PARSE_SYNTAX, "Выражение не может заканчиваться оператором", "null", {}, {}},
        {"& a", true, FND_PARSE_SYNTAX, "Ошибка в расстановке операций", "null", {}, {}},
        {"a & | b", true, FND_PARSE_SYNTAX, "Ошибка в расстановке операций", "null", {}, {}},
        {"(a b", true, FND_PARSE_BRACKET, "Отсутствует закрывающая скобка", "null", {}, {}},
        {"a)", true, FND_PARSE_BRACKET, "Лишняя закрывающая скобка", "null", {}, {}},
        {"a & )", true, FND_PARSE_BRACKET, "Лишняя закрывающая скобка", "null", {}, {}},
        {"ab*c", true, FND_PARSE_SYNTAX, "Ошибка в задании слова 'ab*c'", "null", {"ab*c"}, {}},
        {"a ab*c", false, FND_PARSE_SYNTAX, "Ошибка в задании слова 'ab*c'", "null", {"ab*c"}, {}},
        {"стол-книга", true, FND_PARSE_OK, "", "near(стол,книга)", {}, {}},
        {"!стол-книга", true, FND_PARSE_OK, "", "near(!стол,!книга)", {}, {}},
        {"ab-cd-ef", true, FND_PARSE_MEANINGLESS, "", "false", {"ab", "cd", "ef"}, {}},
        {"ab-cd-ef a", false, FND_PARSE_NOT_FOUND, "", "a", {"ab", "cd", "ef"}, {}},
        // A word with a '-' that the text keeps whole is looked up as it
        // stands and, missing, listed as any word is.
        {"x-1", true, FND_PARSE_OK, "", "x-1", {}, {}},
        {"2-3", true, FND_PARSE_MEANINGLESS, "", "false", {"2-3"}, {}},
        {"a-bc", false, FND_PARSE_MEANINGLESS, "", "empty", {"a-bc"}, {}},
        {"a 2-3", false, FND_PARSE_NOT_FOUND, "", "a", {"2-3"}, {}},
        {"ab- a", true, FND_PARSE_MEANINGLESS, "", "false", {"ab-"}, {}},
        {"ab--", true, FND_PARSE_MEANINGLESS, "", "false", {"ab"}, {}},
        {"ст\xADол", true, FND_PARSE_OK, "", "стол", {}, {}},
        {"! a", true, FND_PARSE_OK, "", "a", {}, {}},
        {"!a", true, FND_PARSE_OK, "", "!a", {}, {}},
        {"'стол'", true, FND_PARSE_OK, "", "стол", {}, {}},
        {"a zz", true, FND_PARSE_MEANINGLESS, "", "false", {"zz"}, {}},
        {"a zz", false, FND_PARSE_NOT_FOUND, "", "a", {"zz"}, {}},
        {"a | zz", true, FND_PARSE_NOT_FOUND, "", "a", {"zz"}, {}},
        {"zz ZZ a zZ yy", false, FND_PARSE_NOT_FOUND, "", "a", {"zz", "yy"}, {}},
        {"zz", false, FND_PARSE_MEANINGLESS, "", "empty", {"zz"}, {}},
        {"* - * a", true, FND_PARSE_OK, "", "a", {}, {"*", "-", "*"}},
        {"e", true, FND_PARSE_OK, "", "or(e,near(c,d))", {}, {}},
        {"!e", true, FND_PARSE_OK, "", "!e", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.strict ? " strict" : ""));
        EXPECT_EQ(Parse(c.text, c.strict), c.rc);
        EXPECT_STREQ(m_query.m_strErrMsg.GetString(), c.message);
        EXPECT_EQ(ShowQuery(m_query.TestTree()), c.tree);
        EXPECT_EQ(List(m_query.m_arrNotFound), c.notFound);
        EXPECT_EQ(List(m_query.m_arrUnresolved), c.unresolved);
    }
}

TEST_F(FndQueryTextTest, TemplatesStandForAtMostAHundredWords)
{
    const char* const warning = "'tpl*' - слишком много подходящих слов; используется 100 первых";
    struct Case {
        const char* text;
        bool strict;
        EnFndParseRC rc;
        const char* message;
    };
    const Case cases[] = {
        {"tpl*", true, FND_PARSE_TOO_MANY, warning},
        {"a tpl*", false, FND_PARSE_TOO_MANY, warning},
        {"tpl00*", true, FND_PARSE_OK, ""},
        {"tpl* zz", true, FND_PARSE_MEANINGLESS, ""},
        {"tpl* zz", false, FND_PARSE_NOT_FOUND, ""},
        // An error after the warning is the parse's answer.
        {"tpl* &", true, FND_PARSE_SYNTAX, "Выражение не может заканчиваться оператором"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.strict ? " strict" : ""));
        EXPECT_EQ(Parse(c.text, c.strict), c.rc);
        EXPECT_STREQ(m_query.m_strErrMsg.GetString(), c.message);
    }
    ASSERT_EQ(Parse("tpl*"), FND_PARSE_TOO_MANY);
    std::vector<std::string> words;
    for (INT_PTR i = 0; i < m_query.m_arrLeaves.GetSize(); ++i)
        words.push_back(Base().Word(m_query.m_arrLeaves[i]->GetId().GetLowId()));
    std::vector<std::string> first100;
    for (int i = 0; i < 100; ++i)
        first100.push_back("tpl" + std::string(i < 10 ? "00" : "0") + std::to_string(i));
    EXPECT_EQ(words, first100);
}

TEST_F(FndQueryTextTest, TheQueryHoldsAWordIteratorPerLeaf)
{
    struct Case {
        const char* text;
        bool strict;
        const char* query;
        bool near;
    };
    const Case cases[] = {
        // An or with a group among its alternatives goes after two plain
        // operands or more of its run of ands, which keep their order and
        // shape, and its groups are walked as one word each; against one
        // it stays as typed.
        {"a b | c & d", true, "and(or(and(w,w),w),w)", true},
        {"e & a", true, "and(or(w,and(w,w)),w)", true},
        {"e & a & b", true, "and(and(w,w),or(w,w))", true},
        {"a & (c d | e) & b & d c", true, "and(and(and(w,w),and(w,w)),or(w,or(w,w)))", true},
        {"(a b | c) & (d | e)", true, "and(or(and(w,w),w),or(w,or(w,and(w,w))))", true},
        {"a & (b & c) & d", true, "and(and(w,and(w,w)),w)", false},
        {"a & b | c", true, "and(w,or(w,w))", false},
        // A run of words is a chain; a run with a group among them stays
        // balanced.
        {"a | b | c | d", true, "or(or(or(w,w),w),w)", false},
        {"a | b | c d", true, "or(w,or(w,and(w,w)))", true},
        {"a zz", true, "false", false},
        {"a zz", false, "w", false},
        {", ;", true, "empty", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parse(c.text, c.strict);
        EXPECT_EQ(ShowQuery(&m_query.m_Query), c.query);
        EXPECT_EQ(m_query.IsNear(), c.near);
    }
}

// Words found through the dictionary, but without a store to stream their
// documents: no iterator can be made, and each leaf becomes false.
TEST_F(FndQueryTextTest, ALeafWithoutAnIteratorIsFalse)
{
    m_query.SetDB(Base().m_dict, nullptr);
    EXPECT_EQ(Parse("a | b"), FND_PARSE_OK);
    EXPECT_EQ(ShowQuery(&m_query.m_Query), "or(false,false)");
    CleareError();
}

TEST_F(FndQueryTextTest, TheNearFilterTestsTheDistanceOfTheParsedQuery)
{
    struct Case {
        const char* text;
        uint32_t document;
        uint32_t distance;
        int passes;
    };
    const Case cases[] = {
        {"стол книга", 10, 6, 1},
        {"стол книга", 10, 0, 0},
        {"стол & книга", 10, 0, 1},
        {"(стол книга) | a", 10, 0, 0},
        {"стол книга", 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Parse(c.text), FND_PARSE_OK);
        const ClDocId id(c.document, 0);
        EXPECT_EQ(m_query.m_NearFilter.Check(&id, c.distance) != 0, c.passes != 0);
    }
}

// Only a query with nearness is ever checked against its near filter, so
// only such a query builds one; any other leaves it empty, and an empty
// filter passes every document.
TEST_F(FndQueryTextTest, OnlyAQueryWithNearnessBuildsItsNearFilter)
{
    const struct {
        const char* text;
        bool near;
    } cases[] = {
        {"стол", false},
        {"стол & книга", false},
        {"стол | книга", false},
        {"стол книга", true},
        {"(стол книга) | a", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Parse(c.text), FND_PARSE_OK);
        EXPECT_EQ(m_query.IsNear(), c.near);
        EXPECT_EQ(m_query.m_NearFilter.GetTree().IsEmpty() != 0, !c.near);
    }
    // A near query parsed after a plain one, and the other way round.
    ASSERT_EQ(Parse("стол"), FND_PARSE_OK);
    const ClDocId id(10, 0);
    EXPECT_NE(m_query.m_NearFilter.Check(&id, 0), 0);
    ASSERT_EQ(Parse("стол книга"), FND_PARSE_OK);
    EXPECT_EQ(m_query.m_NearFilter.Check(&id, 0), 0);
    ASSERT_EQ(Parse("стол"), FND_PARSE_OK);
    EXPECT_NE(m_query.m_NearFilter.Check(&id, 0), 0);
}

TEST_F(FndQueryTextTest, ResetAndEmptyForgetTheParse)
{
    m_query.m_dwRefine = 1;
    ASSERT_EQ(Parse("a zz"), FND_PARSE_MEANINGLESS);
    m_query.Reset();
    EXPECT_EQ(m_query.TestTree(), nullptr);
    EXPECT_EQ(m_query.m_arrLeaves.GetSize(), 0);
    EXPECT_EQ(m_query.m_arrNotFound.GetSize(), 0);
    EXPECT_TRUE(m_query.m_Query.IsEmpty());
    EXPECT_FALSE(m_query.IsNear());
    EXPECT_FALSE(m_query.IsEmpty());
    // A refinement alone is a query: the empty text is not reported empty.
    EXPECT_EQ(Parse(""), FND_PARSE_OK);
    m_query.Empty();
    EXPECT_TRUE(m_query.IsEmpty());
    EXPECT_EQ(m_query.m_dwRefine, 0u);
}

TEST_F(FndQueryTextTest, WithoutADictionaryNoWordIsFound)
{
    ClFndQueryText query;
    query.m_strQuery = "a b";
    EXPECT_EQ(query.Parse(true), FND_PARSE_MEANINGLESS);
    EXPECT_EQ(List(query.m_arrNotFound), (Words{"a", "b"}));
}

// Texts far past the caps are answered with the internal error at once;
// texts at the caps still parse.
TEST_F(FndQueryTextTest, NestingAndOperandsAreCapped)
{
    const auto nested = [](int depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); };
    const auto flat = [](int words, const char* glue) {
        std::string text = "a";
        for (int i = 1; i < words; ++i)
            text += glue + std::string(i % 2 ? "b" : "a");
        return text;
    };
    // Near groups of and-pairs multiply out when the distance tests are
    // built: twenty of them would give 2^20 groups.
    const auto pairs = [](int count) {
        std::string text;
        for (int i = 0; i < 2 * count; i += 2)
            text += "(tpl0" + std::to_string(10 + i) + " & tpl0" + std::to_string(11 + i) + ") ";
        return text;
    };
    struct Case {
        std::string text;
        EnFndParseRC rc;
        const char* message = "";
    };
    const Case cases[] = {
        {nested(ClFndQueryText::kMaxNesting), FND_PARSE_OK},
        {nested(ClFndQueryText::kMaxNesting + 1), FND_PARSE_INTERNAL},
        {nested(100000), FND_PARSE_INTERNAL},
        {std::string(100000, '(') + "a", FND_PARSE_BRACKET, "Отсутствует закрывающая скобка"},
        {flat(ClFndQueryText::kMaxOperands, " "), FND_PARSE_OK},
        {flat(ClFndQueryText::kMaxOperands + 1, " "), FND_PARSE_INTERNAL},
        {flat(100000, " "), FND_PARSE_INTERNAL},
        {flat(100000, " & "), FND_PARSE_INTERNAL},
        {flat(100000, " | "), FND_PARSE_INTERNAL},
        {pairs(20), FND_PARSE_INTERNAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20) + "... (" + std::to_string(c.text.size()) + " characters)");
        EXPECT_EQ(Parse(c.text), c.rc);
        EXPECT_STREQ(m_query.m_strErrMsg.GetString(), c.message);
    }
}

std::vector<uint32_t> PositionsOf(const A_COORD& coords)
{
    std::vector<uint32_t> out;
    for (INT_PTR i = 0; i < coords.GetSize(); ++i)
        out.push_back(coords[i]);
    return out;
}

TEST_F(FndQueryTextTest, CoordinatesOfTheQueryWordsInADocument)
{
    using P = std::vector<uint32_t>;
    struct Case {
        const char* text;
        uint32_t document;
        int result;
        P positions;
    };
    const Case cases[] = {
        {"стол книга", 10, 1, {1, 3}},
        {"стол & книга", 10, 1, {1, 3, 50, 100}},
        {"стол | книга", 10, 1, {1, 3, 50, 100}},
        {"книга", 10, 1, {3, 100}},
        {"стол книга", 1, 1, {6, 7}},
        {"zz стол", 10, 1, {1, 50}},
        {"стол &", 10, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_query.m_strQuery = c.text;
        A_COORD coords;
        coords.AddCoordinate(77);
        EXPECT_EQ(m_query.GetCoordinates(ClDocId(c.document, 0), &coords, 1), c.result);
        coords.Compress();
        EXPECT_EQ(PositionsOf(coords), c.positions);
        EXPECT_EQ(_GetError(), 0);
    }
}

TEST_F(FndQueryTextTest, CoordinatesRefusedWithoutADocumentOrAnArray)
{
    m_query.m_strQuery = "стол";
    A_COORD coords;
    coords.AddCoordinate(77);
    EXPECT_EQ(m_query.GetCoordinates(ClDocId(0, 0), &coords, 1), 0);
    EXPECT_EQ(PositionsOf(coords), std::vector<uint32_t>{77});
    EXPECT_EQ(m_query.GetCoordinates(ClDocId(10, 0), nullptr, 1), 0);
    // Without re-parsing, the tree of the last parse is used.
    ASSERT_EQ(m_query.Parse(false), FND_PARSE_OK);
    m_query.m_strQuery = "книга";
    EXPECT_EQ(m_query.GetCoordinates(ClDocId(10, 0), &coords, 0), 1);
    EXPECT_EQ(PositionsOf(coords), (std::vector<uint32_t>{1, 50}));
    // Every word missing: nothing to find, and nothing to show.
    m_query.m_strQuery = "zz yy";
    ASSERT_EQ(m_query.Parse(false), FND_PARSE_MEANINGLESS);
    EXPECT_EQ(m_query.GetCoordinates(ClDocId(10, 0), &coords, 0), 1);
    EXPECT_EQ(PositionsOf(coords), std::vector<uint32_t>{});
    // The same re-parsed: a query that cannot find anything answers 0.
    EXPECT_EQ(m_query.GetCoordinates(ClDocId(10, 0), &coords, 1), 0);
}

// End to end: the query finds its documents through the search
// evaluation (over the word "all" as the base), the near filter keeps those
// whose words stand close enough, and the positions to highlight follow.
TEST_F(FndQueryTextTest, ATypedQueryFindsDocumentsAndThePositionsToShow)
{
    ClFndWordObj all(REF_BOOK_ID(sBOOK_ID{0, 9}), Base().m_store, 0, false);
    IUnknown* base = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClSchIWord), nullptr, IID_IUnknown, reinterpret_cast<void**>(&base),
                             reinterpret_cast<LPBYTE>(&all), 0),
              S_OK);
    using Docs = std::vector<uint32_t>;
    using P = std::vector<uint32_t>;
    struct Case {
        const char* text;
        Docs found;
        Docs passed;  // by the near filter at distance 6
        int shown;    // the answer for positions in document 10
        P positions;
    };
    const Case cases[] = {
        {"стол книга", {1, 10}, {1, 10}, 1, {1, 3}},
        {"a | книга", {1, 10}, {1, 10}, 1, {3, 100}},
        {"a & книга", {1}, {1}, 1, {3, 100}},
        {"стол a", {1}, {1}, 1, {}},
        // Strict, the missing word made the whole query false.
        {"zz стол", {}, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parse(c.text);
        ClFind find(base, m_query.m_Query);
        std::unique_ptr<ClDocIdArr> found(find.Find(nullptr));
        ASSERT_NE(found, nullptr);
        Docs documents;
        Docs passed;
        for (INT_PTR i = 0; i < found->GetSize(); ++i) {
            const ClDocId id = (*found)[i];
            documents.push_back(id.GetArtId());
            if (m_query.m_NearFilter.Check(&id, m_query.m_dwDistance))
                passed.push_back(id.GetArtId());
        }
        EXPECT_EQ(documents, c.found);
        EXPECT_EQ(passed, c.passed);
        A_COORD coords;
        EXPECT_EQ(m_query.GetCoordinates(ClDocId(10, 0), &coords, 0), c.shown);
        coords.Compress();
        EXPECT_EQ(PositionsOf(coords), c.positions);
    }
    base->Release();
}

TEST_F(FndQueryTextTest, TheArchiveHoldsTheTextAndTheRefinement)
{
    CMemFile file;
    {
        ClFndQueryText written;
        written.m_strQuery = "стол";
        written.m_dwRefine = 1;
        written.m_dwDistance = 9;
        CArchive ar(&file, CArchive::store);
        written.SerializeObj(ar);
        ar.Close();
    }
    file.SeekToBegin();
    ClFndQueryText read;
    read.m_dwDistance = 4;
    CArchive ar(&file, CArchive::load);
    read.SerializeObj(ar);
    EXPECT_FALSE(ar.IsFailed());
    EXPECT_STREQ(read.m_strQuery.GetString(), "стол");
    EXPECT_EQ(read.m_dwRefine, 1u);
    EXPECT_EQ(read.m_dwDistance, 4u);
}

// engine/tests/res/strings.txt: 1 "Не найдены слова: %s", 2 an empty text.
TEST(FndQueryTextMessageTest, MissingWordsJoinTheMessage)
{
    CStringArray words;
    CString message = "Поиск";
    EXPECT_EQ(ClFndQueryText::GetParseErrMsg(1, message, words), 0);
    EXPECT_STREQ(message.GetString(), "Поиск");

    words.Add("a");
    words.Add("b");
    EXPECT_EQ(ClFndQueryText::GetParseErrMsg(1, message, words), 1);
    EXPECT_STREQ(message.GetString(), "Поиск\nНе найдены слова: a, b");

    CString fresh;
    EXPECT_EQ(ClFndQueryText::GetParseErrMsg(1, fresh, words), 1);
    EXPECT_STREQ(fresh.GetString(), "Не найдены слова: a, b");

    for (UINT emptyFormat : {2u, 3u}) {
        CString kept = "Поиск";
        EXPECT_EQ(ClFndQueryText::GetParseErrMsg(emptyFormat, kept, words), 0) << emptyFormat;
        EXPECT_STREQ(kept.GetString(), "Поиск");
    }
}

}  // namespace
