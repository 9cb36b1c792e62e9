// The text search control. Over the engine's fixture base, opened without
// its word index: the control cannot be initialised, and then answers
// without a dictionary and without a last query; its priority; the
// highlight data it refuses and accepts; the current objects it cannot
// highlight. Over a base compiled by the base compiler from the fixture
// pages, opened by a storage object: a query text made into a search object
// that the find object runs, the warnings of a missing word, the words'
// classes, and a found document read through the control's highlighting
// stream with the marks exactly around the words the HTML parser numbers
// at the positions of the query's words; a page with the word in a heading
// and in its text, marked in both with the forms' highlight data and only
// in the heading when the data asks for the headings; words joined by "/"
// found by either word and marked whole.
#include "storage/objects/tavtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/htmlparser.h"
#include "classlib/services/inidata.h"
#include "classlib/services/sfccreate.h"
#include "common/model/coord.h"
#include "common/model/hilightdata.h"
#include "common/model/query.h"
#include "common/model/texthilight.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/win/lebytes.h"
#include "storage/search/schtxtbase.h"
#include "storage/objects/tavfile.h"
#include "storage/objects/tavfind.h"
#include "storage/objects/tavstorage.h"
#include "storage/tests/tavattribkit.h"
#include "storage/tests/tavobjectkit.h"
#include "storage/tests/textbasekit.h"
#include "tools/htmlbase/baseconfig.h"
#include "tools/tests/htmlbasekit.h"

namespace {

namespace fs = std::filesystem;

// Highlight data of the text control: flag, text and NUL, then the distance
// (distance < 0: none).
ClHilightData Hilight(LONG id, uint32_t refine, const std::string& text, int distance = -1)
{
    std::vector<uint8_t> bytes(4);
    LeStore32(bytes.data(), refine);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    if (distance >= 0) {
        bytes.resize(bytes.size() + 4);
        LeStore32(bytes.data() + bytes.size() - 4, static_cast<uint32_t>(distance));
    }
    ClHilightData data;
    data.SetData(id, bytes.data(), bytes.size());
    return data;
}

using TavTextFixtureTest = attribtest::TavAttribTest;

TEST_F(TavTextFixtureTest, WithoutTheWordIndex)
{
    AddAttr("Text", "TypeId = 20");
    Open();
    HRESULT hr = S_OK;
    TavAttr* attr = NewAttr("Text", &hr, RUNTIME_CLASS(ClTavText));
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(hr, E_FAIL) << "the word index is closed";
    EXPECT_EQ(attr->GetTypeId(), 20);

    TavWordCheck* check = nullptr;
    ASSERT_EQ(attr->QueryInterface(IID_TavWordCheck, reinterpret_cast<void**>(&check)), S_OK);
    EXPECT_EQ(check->CheckWord("книга"), 0x80000000u);
    check->Release();
    TavTextQuery* query = nullptr;
    ASSERT_EQ(attr->QueryInterface(IID_TavTextQuery, reinterpret_cast<void**>(&query)), S_OK);
    HRESULT result = S_OK;
    const char* text = nullptr;
    const CStringArray* words = nullptr;
    EXPECT_EQ(query->GetParseResult(&result), E_FAIL) << "no last query";
    EXPECT_EQ(query->GetStageText(&text), E_FAIL);
    EXPECT_EQ(query->GetMessageText(&text), E_FAIL);
    EXPECT_EQ(query->GetMissingWords(&words), E_FAIL);
    query->Release();
    TavSchSource* source = nullptr;
    ASSERT_EQ(attr->QueryInterface(IID_TavSchSource, reinterpret_cast<void**>(&source)), S_OK);
    EXPECT_EQ(source->GetPriority(), 10);
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(source->CreateSearchObject(nullptr, 0, &object), E_FAIL);
    EXPECT_EQ(object, nullptr);
    source->Release();

    IPrepLight* light = nullptr;
    ASSERT_EQ(attr->QueryInterface(IID_IPrepLight, reinterpret_cast<void**>(&light)), S_OK);
    TavCurObj* doc = Doc(1);
    const struct {
        ClHilightData data;
        HRESULT hr;
    } cases[] = {
        {Hilight(20, 1, "книга", 3), S_OK},
        {Hilight(20, 0, "книга"), S_OK},  // the distance is optional
        {Hilight(21, 0, "книга"), E_FAIL},  // another attribute's data
        {ClHilightData(), E_FAIL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(light->Prepare(doc, &c.data), c.hr);
    // Four bytes, and a text without its NUL.
    const uint8_t four[] = {1, 0, 0, 0};
    const uint8_t open[] = {1, 0, 0, 0, 'a', 'b'};
    ClHilightData shortData;
    shortData.SetData(20, four, sizeof four);
    EXPECT_EQ(light->Prepare(doc, &shortData), E_FAIL);
    shortData.SetData(20, open, sizeof open);
    EXPECT_EQ(light->Prepare(doc, &shortData), E_FAIL);
    EXPECT_EQ(light->Prepare(doc, nullptr), E_FAIL);

    const char* marks[2] = {"[", "]"};
    IStream* out = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(light->CreateLightStream(nullptr, marks, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    // A folder or file item has no words to find.
    const ClHilightData data = Hilight(20, 0, "книга");
    ASSERT_EQ(light->Prepare(Item(nullptr, 7), &data), S_OK);
    ClStreamMem* source2 = new ClStreamMem;
    char html[] = "<p>книга</p>";
    source2->Create(reinterpret_cast<unsigned char*>(html), sizeof html - 1);
    EXPECT_EQ(light->CreateLightStream(source2, marks, &out), E_UNEXPECTED);
    // So has a file, even one that is a document of the base.
    const CString names[2] = {"C:\\docs", "one.htm"};
    const TAV_FILE_INIT record{ClDocId(1, 0), nullptr, names};
    TavCurObj* file = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClTavFile), nullptr, IID_TavCurObj, reinterpret_cast<void**>(&file),
                             reinterpret_cast<LPBYTE>(const_cast<TAV_FILE_INIT*>(&record)), sizeof record),
              S_OK);
    ASSERT_EQ(light->Prepare(file, &data), S_OK);
    EXPECT_EQ(light->CreateLightStream(source2, marks, &out), E_UNEXPECTED);
    file->Release();
    source2->Release();
    light->Release();
    doc->Release();
}

// --- over a compiled base --------------------------------------------------------

// The bytes of a file.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words the parser numbers at positions in html, in order.
std::vector<std::string> WordsAt(const std::string& html, const std::set<ULONG>& positions)
{
    std::string copy = html;
    auto* source = new ClStreamMem;
    source->Create(reinterpret_cast<unsigned char*>(copy.data()), static_cast<ULONG>(copy.size()));
    IParseText* parser = nullptr;
    EXPECT_EQ(SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText, reinterpret_cast<void**>(&parser),
                             reinterpret_cast<LPBYTE>(static_cast<IStream*>(source)), 0),
              S_OK);
    struct Seen {
        const std::set<ULONG>* positions;
        std::vector<std::string> words;
    } seen{&positions, {}};
    auto collect = [](IParseText* p, void* user, ULONG_PTR, LONG_PTR) -> LONG {
        auto* s = static_cast<Seen*>(user);
        ULONG number = 0;
        p->GetNum(&number);
        if (s->positions->count(number)) {
            char word[256] = {};
            ULONG needed = 0;
            p->GetWord(word, sizeof word, &needed);
            s->words.emplace_back(word);
        }
        return 0;
    };
    parser->RegisterCallBack(SFC_PARSE_WORD, nullptr, 0, collect, &seen, nullptr, 0);
    IStream* output = nullptr;
    parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output));
    char buffer[256];
    ULONG read = 0;
    while (output->Read(buffer, sizeof buffer, &read) == S_OK && read > 0) {
    }
    output->Release();
    parser->Release();
    source->Release();
    return seen.words;
}

// Everything a stream gives from its start.
std::string ReadAll(IStream* stream)
{
    std::string out;
    char buffer[300];
    ULONG read = 0;
    while (stream->Read(buffer, sizeof buffer, &read) == S_OK && read > 0)
        out.append(buffer, read);
    return out;
}

// The texts between the marks "[" and "]", in order.
std::vector<std::string> Marked(const std::string& text)
{
    std::vector<std::string> out;
    for (size_t at = text.find("[["); at != std::string::npos; at = text.find("[[", at + 2)) {
        const size_t end = text.find("]]", at);
        if (end == std::string::npos)
            break;
        out.push_back(text.substr(at + 2, end - at - 2));
    }
    return out;
}

class TavTextBaseTest : public texttest::ClTextBaseTest {
protected:
    // The base's copy of the page of a document.
    fs::path FileOf(const ClDocId& id)
    {
        CAccMultyDB* base = nullptr;
        EXPECT_EQ(m_pStorage->GetAccMultyDB(&base), S_OK);
        const char* name = base != nullptr ? base->pGetAccAttr()->Id2FileName(id) : nullptr;
        std::string relative = name != nullptr ? name : "";
        if (base != nullptr)
            base->Release();
        std::replace(relative.begin(), relative.end(), '\\', '/');
        if (relative.empty())
            return {};
        for (const auto& entry : fs::recursive_directory_iterator(m_compile.Target() + "/Files"))
            if (entry.path().string().ends_with("/" + relative) || entry.path().string().ends_with(relative))
                return entry.path();
        return {};
    }
    // The page of id read through the control's highlighting stream made
    // for data, with the marks "[[" and "]]".
    std::string Highlighted(const ClDocId& id, const ClHilightData& data)
    {
        TavCurObj* doc = m_pStorage->GetCurObj(&id);  // the storage's own, no reference
        EXPECT_NE(doc, nullptr);
        IPrepLight* light = nullptr;
        EXPECT_EQ(m_text->QueryInterface(IID_IPrepLight, reinterpret_cast<void**>(&light)), S_OK);
        std::string text;
        if (doc != nullptr && light != nullptr && light->Prepare(doc, &data) == S_OK) {
            std::string html = ReadFile(FileOf(id));
            auto* source = new ClStreamMem;
            source->Create(reinterpret_cast<unsigned char*>(html.data()), static_cast<ULONG>(html.size()));
            const char* marks[2] = {"[[", "]]"};
            IStream* out = nullptr;
            EXPECT_EQ(light->CreateLightStream(source, marks, &out), S_OK);
            source->Release();
            if (out != nullptr) {
                text = ReadAll(out);
                out->Release();
            }
        }
        if (light != nullptr)
            light->Release();
        return text;
    }

};

TEST_F(TavTextBaseTest, FindsAndHighlightsTheQuerysWords)
{
    IUnknown* object = nullptr;
    ASSERT_EQ(Search("книга", &object), S_OK);
    ASSERT_NE(object, nullptr);
    const std::vector<ClDocId> found = Found(object);
    object->Release();
    ASSERT_FALSE(found.empty());

    // The first document found, read from the base's files.
    const fs::path file = FileOf(found[0]);
    ASSERT_FALSE(file.empty());
    std::string html = ReadFile(file);

    TavCurObj* doc = m_pStorage->GetCurObj(&found[0]);  // the storage's own, no reference
    ASSERT_NE(doc, nullptr);
    IPrepLight* light = nullptr;
    ASSERT_EQ(m_text->QueryInterface(IID_IPrepLight, reinterpret_cast<void**>(&light)), S_OK);
    const ClHilightData data = Hilight(20, 0, "книга");
    ASSERT_EQ(light->Prepare(doc, &data), S_OK);
    auto* source = new ClStreamMem;
    source->Create(reinterpret_cast<unsigned char*>(html.data()), static_cast<ULONG>(html.size()));
    const char* marks[2] = {"[[", "]]"};
    IStream* out = nullptr;
    ASSERT_EQ(light->CreateLightStream(source, marks, &out), S_OK);
    source->Release();
    const std::string first = ReadAll(out);
    LARGE_INTEGER zero{};
    ASSERT_EQ(out->Seek(zero, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(ReadAll(out), first) << "a re-read gives the same bytes";
    out->Release();
    light->Release();

    // The positions of the query's words in that document, as the word
    // index gives them, and the words the parser numbers there: the marks
    // stand exactly around those (forms of the word and its synonyms).
    A_COORD positions;
    ASSERT_EQ(m_control->GetCoordinates(&positions), S_OK);
    ASSERT_GT(positions.GetSize(), 0);
    std::set<ULONG> numbers;
    for (INT_PTR i = 0; i < positions.GetSize(); ++i)
        numbers.insert(positions[i]);
    const std::vector<std::string> words = WordsAt(html, numbers);
    EXPECT_EQ(words.size(), numbers.size());
    EXPECT_EQ(Marked(first), words);
}

// The guide's manual holds the word in its heading and in its text. The
// base keeps a page's heading words also as a sub-document of their own
// (refinement 1): highlight data that asks for the whole text, as the
// search forms and query files write it, marks the word in both places;
// data that asks for the headings marks only the heading.
TEST_F(TavTextBaseTest, TheHighlightDataDecidesWhetherTheWholeTextOrOnlyTheHeadingsAreMarked)
{
    IUnknown* object = nullptr;
    ASSERT_EQ(Search("руководство", &object), S_OK);
    const std::vector<ClDocId> found = Found(object);
    object->Release();
    ClDocId manual;
    for (const ClDocId& id : found)
        if (FileOf(id).filename() == "manual.html")
            manual = id;
    ASSERT_FALSE(manual.IsUndef()) << "the manual is not among the pages found";

    TAV_TEXT_HILIGHT words;
    words.m_strText = "руководство";
    ClHilightData forms;
    ASSERT_TRUE(WriteTextHilight(20, words, &forms));
    const struct {
        const char* what;
        ClHilightData data;
        std::vector<std::string> marked;
    } cases[] = {
        {"the forms' data", forms, {"Руководство", "руководство"}},
        {"the headings", Hilight(20, 1, "руководство", 6), {"Руководство"}},
        {"a word form, no distance", Hilight(20, 0, "руководством"), {"Руководство", "руководство"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = Highlighted(manual, c.data);
        EXPECT_EQ(Marked(text), c.marked) << text;
    }
}

TEST_F(TavTextBaseTest, WarningsAndErrorsComeWithTheirObject)
{
    const struct {
        const char* text;
        HRESULT hr;
        const char* message;  // null: the parser's own
        std::vector<std::string> missing;
    } cases[] = {
        {"zzqqxx", TAV_S_SCH_MEANINGLESS, "Поиск не имеет смысла", {"zzqqxx"}},
        {"книга | zzqqxx", TAV_S_SCH_MISSING, "В текстах отсутствует слово", {"zzqqxx"}},
        {"zzqqxx-1", TAV_S_SCH_MEANINGLESS, "Поиск не имеет смысла", {"zzqqxx-1"}},
        {"(книга", TAV_E_SCH_BRACKET, nullptr, {}},
    };
    TavTextQuery* query = nullptr;
    ASSERT_EQ(m_text->QueryInterface(IID_TavTextQuery, reinterpret_cast<void**>(&query)), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        IUnknown* object = nullptr;
        EXPECT_EQ(Search(c.text, &object), c.hr);
        ASSERT_NE(object, nullptr) << "the object comes whatever the result";
        HRESULT result = S_OK;
        EXPECT_EQ(query->GetParseResult(&result), S_OK);
        EXPECT_EQ(result, c.hr);
        const char* message = nullptr;
        EXPECT_EQ(query->GetMessageText(&message), S_OK);
        if (c.message)
            EXPECT_STREQ(message, c.message);
        else
            EXPECT_STRNE(message, "");
        const CStringArray* words = nullptr;
        EXPECT_EQ(query->GetMissingWords(&words), S_OK);
        std::vector<std::string> missing;
        for (INT_PTR i = 0; words && i < words->GetSize(); ++i)
            missing.emplace_back((*words)[i].GetString());
        EXPECT_EQ(missing, c.missing);
        object->Release();
    }
    query->Release();

    TavWordCheck* check = nullptr;
    ASSERT_EQ(m_text->QueryInterface(IID_TavWordCheck, reinterpret_cast<void**>(&check)), S_OK);
    const struct {
        const char* word;
        uint32_t flags;
    } words[] = {
        {"книга", 0x101},    // found
        {"книгами", 0x101},  // a form of a word found
        {"zzqqxx", 0x4},     // unknown
        {"книг*", 0x102},    // a template: bit 0 cleared, bit 1 set
    };
    for (const auto& w : words)
        EXPECT_EQ(check->CheckWord(w.word), w.flags) << w.word;
    check->Release();
}

// The manual's text holds "Объекты/Изображения", which the HTML parser
// numbers as one word: either word finds the page, and so does the whole
// (two words side by side at one position), each marking that one word.
TEST_F(TavTextBaseTest, WordsJoinedBySlashAreFoundByEitherAndMarkedWhole)
{
    for (const char* text : {"изображения", "объект", "Объекты/Изображения"}) {
        SCOPED_TRACE(text);
        IUnknown* object = nullptr;
        ASSERT_EQ(Search(text, &object), S_OK);
        const std::vector<ClDocId> found = Found(object);
        object->Release();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(FileOf(found[0]).filename(), "manual.html");
        EXPECT_EQ(Marked(Highlighted(found[0], Hilight(20, 0, text))),
                  std::vector<std::string>{"Объекты/Изображения"});
    }
}

// A search form's include text minus its exclude text: both search objects
// come from one control, and a typo in each field ("qqxyz") makes each run
// its own search over the control's all-documents object. Neither may move
// the other's place in it. Over 120 pages: "brix" in 48 of them, "cwop" in
// 8 near the end, 5 of which also hold "brix": the exclude's search jumps
// far ahead of the include's.
class TavTextExcludeTest : public TavTextBaseTest {
protected:
    static bool HasBrix(int page) { return page % 5 < 2; }
    static bool HasCwop(int page) { return (page >= 100 && page <= 106) || page == 110; }
    void SetUp() override
    {
        const fs::path pages = fs::path(m_compile.Parent()) / "pages";
        fs::create_directories(pages);
        for (int page = 0; page < kPages; ++page) {
            std::ofstream(pages / PageName(page), std::ios::binary)
                << "<html><head><title>page " << page << "</title></head><body><p>lorem"
                << (HasBrix(page) ? " brix" : "") << (HasCwop(page) ? " cwop" : "") << "</p></body></html>";
        }
        Open({{"Pages", pages.string(), pages.string()}}, htmlbasetest::ThesaurusPath());
    }
    static std::string PageName(int page)
    {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.html", page);
        return name;
    }
    // The pages of the documents found, by the base's file names.
    std::set<std::string> Pages(const std::vector<ClDocId>& ids)
    {
        std::set<std::string> pages;
        for (const ClDocId& id : ids)
            pages.insert(FileOf(id).filename().string());
        return pages;
    }
    // The pages a predicate holds for.
    template <class Holds>
    static std::set<std::string> PagesWhere(Holds holds)
    {
        std::set<std::string> pages;
        for (int page = 0; page < kPages; ++page)
            if (holds(page))
                pages.insert(PageName(page));
        return pages;
    }
    // A search object the test owns.
    IUnknown* Object(const char* text, HRESULT expected)
    {
        IUnknown* object = nullptr;
        EXPECT_EQ(Search(text, &object), expected) << text;
        return object;
    }

    static constexpr int kPages = 120;
};

TEST_F(TavTextExcludeTest, IncludeMinusExcludeOfOneControlLosesNoDocument)
{
    const std::set<std::string> brixNotCwop = PagesWhere([](int p) { return HasBrix(p) && !HasCwop(p); });
    const std::set<std::string> notCwop = PagesWhere([](int p) { return !HasCwop(p); });
    ASSERT_EQ(brixNotCwop.size(), 43u);
    ASSERT_EQ(notCwop.size(), 112u);

    const struct {
        const char* what;
        const char* include;  // null: no include text
        HRESULT includeHr;
        const char* exclude;
        HRESULT excludeHr;
        bool notForm;  // include AND NOT exclude instead of include minus exclude
        const std::set<std::string>* expected;
    } cases[] = {
        {"a typo in both fields", "brix | qqxyz", TAV_S_SCH_MISSING, "cwop | qqxyz", TAV_S_SCH_MISSING, false, &brixNotCwop},
        {"the not form", "brix | qqxyz", TAV_S_SCH_MISSING, "cwop | qqxyz", TAV_S_SCH_MISSING, true, &brixNotCwop},
        {"no include text", nullptr, S_OK, "cwop | qqxyz", TAV_S_SCH_MISSING, false, &notCwop},
        {"a typo in the exclude only", "brix", S_OK, "cwop | qqxyz", TAV_S_SCH_MISSING, false, &brixNotCwop},
        {"no typo", "brix", S_OK, "cwop", S_OK, false, &brixNotCwop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClQuery query;
        if (c.include) {
            IUnknown* include = Object(c.include, c.includeHr);
            ASSERT_NE(include, nullptr);
            query = ClQuery(include);
            include->Release();
        }
        IUnknown* exclude = Object(c.exclude, c.excludeHr);
        ASSERT_NE(exclude, nullptr);
        if (c.notForm)
            query &= !ClQuery(exclude);
        else
            query -= exclude;
        exclude->Release();

        EXPECT_EQ(Pages(Found(query)), *c.expected);
    }
}

}  // namespace
