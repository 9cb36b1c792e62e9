/*
 * Builds a complete document base once per process in a prototype folder and gives each kit object
 * its own copy, so a test may change or delete files without touching another test's base. The
 * configuration is kept as text in memory: Set, Drop and Edit change only that text, and Ini
 * writes it to disk and opens a configuration object on it. Changes must therefore come before the
 * Ini call that should see them.
 */
#include "engine/tests/basekit.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "classlib/services/errchain.h"
#include "classlib/services/inidata.h"
#include "engine/attrib/docattribdb.h"
#include "engine/tests/storekit.h"
#include "platform/win/lebytes.h"
#include "recdb/tests/dbopenkit.h"
#include "tools/wordindexwriter.h"

namespace basetest {

namespace {

// The folders of the fixture's stores: schema and store name.
const struct {
    const char* m_folder;
    const char* m_schema;
    const char* m_name;
} kStores[] = {{"Attrib", "attrib", "Attrib"},   {"Rub", "refbook", "RefBook"}, {"Portf", "portfol", "Portfol"},
               {"Marks", "bookmrk", "BookMrk"}, {"Hist", "search", "Search"}};

std::string ReadFixture(const char* name)
{
    // A file that cannot be opened gives an empty string, with no failure reported here.
    std::ifstream in(dbtest::SourceRoot() / "testdata" / "enginebase" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string OnDriveC(std::string path)
{
    // A lone "/" is kept: "/tmp/x/" becomes "C:/tmp/x", but "/" becomes "C:/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return "C:" + path;
}

std::string Le32(uint32_t value)
{
    // The explicit length keeps zero bytes, which small values such as 30 contain.
    uint8_t bytes[4];
    LeStore32(bytes, value);
    return std::string(reinterpret_cast<const char*>(bytes), 4);
}

}  // namespace

// Numbers must stay within 1 to 4, since MakeWordIndex uses number - 1 as an index into its own
// title list.
const std::vector<TestDoc> kTestDocs = {
    {1, "Первый", "Иванов", true, 30, true, 30, 2001, 3, 15},
    {2, "второй", "антонов", true, -5, true, 10, 1999, 12, 31},
    {3, "Третий", "", false, 0, false, 0, 0, 0, 0},
    {4, "четвёртый", "Борисов", true, 100, true, 20, 2001, 2, 20},
};

// Ranks are written by hand and not computed from kTestDocs, so change both together. For type 5
// the orders 30, 10 and 20 of documents 1, 2 and 4 give ranks 3, 1 and 2; document 3 has no order
// and no entry. Types 8 and 12 have ranks although FillDocuments sets no values for them.
const std::map<int, std::map<uint32_t, uint32_t>> ClTestBase::kRanks = {
    {1, {{2, 1}, {1, 2}, {3, 3}, {4, 4}}},  // the titles, letter case aside
    {5, {{1, 3}, {2, 1}, {4, 2}}},
    {8, {{1, 2}, {2, 2}, {3, 2}, {4, 1}}},
    {12, {{1, 3}, {2, 0x7FFFFFFF}, {4, 1}}},
};

ClTestBase::ClTestBase(const std::string& dbid)
{
    CleareError();
    // The stores are made and filled once; every base is a copy.
    static const containertest::TempFolder prototype;
    static const bool made = [] {
        MakeStores(prototype.Path());
        // This second set stays without documents, because FillDocuments runs only on the main
        // folder.
        MakeStores(prototype.Path() + "Empty/");
        std::filesystem::create_directories(prototype.Path() + "Dict");
        std::ofstream(prototype.Path() + "Dict/ru") << "";
        std::ofstream(prototype.Path() + "Base.def", std::ios::binary) << ReadFixture("Base.def");
        FillDocuments(prototype.Path());
        MakeWordIndex(prototype.Path() + "Morph");
        return true;
    }();
    EXPECT_TRUE(made);
    std::filesystem::copy(prototype.Path(), Dir(), std::filesystem::copy_options::recursive);
    m_text = ReadFixture("Bases.ini");
    m_tmpDirMacro = WinTmpDir();
    if (!dbid.empty())
        Set("DBID", dbid);
}

ClTestBase::~ClTestBase()
{
    // The folders are members and outlive this body, so the files still exist while the
    // configurations are released.
    for (ISrvIniData* ini : m_inis)
        ini->Release();
}

void ClTestBase::MakeStores(const std::string& folder)
{
    for (const auto& store : kStores) {
        std::filesystem::create_directories(folder + store.m_folder);
        EXPECT_EQ(enginetest::MakeStore(store.m_schema, folder + store.m_folder + "/", store.m_name), "");
    }
}

void ClTestBase::MakeWordIndex(const std::string& folder)
{
    ClWordIndexSource source;
    const char* const titles[] = {"первый", "второй", "третий", "четвёртый"};
    const ClWordIndexId shared{0, kSharedWordLow};
    source.m_words.push_back({"документ", shared});
    for (const TestDoc& doc : kTestDocs) {
        const ClWordIndexId id{0, doc.m_number};
        // Document 1 gives the word "первый" the id (0, 1). The shared word's low part must differ
        // from every document number, or two words would have one id.
        source.m_words.push_back({titles[doc.m_number - 1], id});
        ClWordIndexDocument words{doc.m_number, 0, {{id, {1}}}};
        if (doc.m_number != 3)
            words.m_words.push_back({shared, {2}});
        source.m_documents.push_back(words);
    }
    ClWordIndexFiles files;
    std::string why;
    ASSERT_EQ(WordIndexBuild(source, &files, &why), 0) << why;
    std::filesystem::create_directories(folder);
    ASSERT_EQ(WordIndexWriteFiles(files, folder, &why), 0) << why;
}

void ClTestBase::FillDocuments(const std::string& folder)
{
    auto* store = new DOC_ATTRIBUTES_DB;
    // Filled in technical mode: the sort files are written last.
    store->SetTech(true);
    ASSERT_TRUE(store->Open((folder + "Base.def").c_str(), (folder + "Attrib").c_str(), ACC_OPEN_EDIT, 0))
        << ::testing::PrintToString(enginetest::ChainCodes());
    for (const TestDoc& doc : kTestDocs) {
        ASSERT_NE(store->CreateDoc(ClDocId(doc.m_number, 0)), 0u);
        ASSERT_TRUE(store->SetDocAttrib(doc.m_title.c_str(), store->FindAttrib(1), 0));
        if (!doc.m_author.empty()) {
            ASSERT_TRUE(store->SetDocAttrib(doc.m_author.c_str(), store->FindAttrib(10), 0));
        }
        // A flag marks presence, because 0 and negative numbers are possible values; -5 is stored
        // as 0xFFFFFFFB.
        if (doc.m_hasPages) {
            ASSERT_TRUE(store->SetDocAttrib(Le32(static_cast<uint32_t>(doc.m_pages)).data(), store->FindAttrib(11), 0));
        }
        if (doc.m_hasOrder) {
            ASSERT_TRUE(store->SetDocAttrib(Le32(static_cast<uint32_t>(doc.m_order)).data(), store->FindAttrib(5), 0));
        }
        // For document 1 the year 2001 is 0x07D1, so the bytes are 07 D1 03 0F.
        if (doc.m_year) {
            // Stored as year (high byte first), month, day.
            const uint8_t date[4] = {static_cast<uint8_t>(doc.m_year >> 8), static_cast<uint8_t>(doc.m_year),
                                     doc.m_month, doc.m_day};
            ASSERT_TRUE(store->SetDocAttrib(date, store->FindAttrib(17), 0));
        }
        ASSERT_TRUE(store->FlashDocument());
    }
    for (const auto& [typeId, ranks] : kRanks) {
        ORDER_ART_ID_ARR entries;
        for (const auto& [number, rank] : ranks)
            entries.push_back({number, 0, rank});
        ASSERT_TRUE(store->WriteSortFile(entries, store->FindAttrib(typeId)));
    }
    EXPECT_EQ(store->DbFlush(), 1);
    EXPECT_TRUE(store->CloseDb());
    store->Release();
    CleareError();
}

void ClTestBase::Set(const std::string& key, const std::string& value)
{
    // Dropping first prevents a duplicate key. It also rewrites the text, so the header must be
    // searched for afterwards.
    Drop(key);
    const std::string header = "[Bases\\Main]\n";
    const size_t at = m_text.find(header);
    ASSERT_NE(at, std::string::npos);
    m_text.insert(at + header.size(), key + " = " + value + "\n");
}

void ClTestBase::Drop(const std::string& key)
{
    std::istringstream in(m_text);
    std::string out;
    std::string line;
    bool inBase = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[')
            inBase = line == "[Bases\\Main]";
        const size_t equals = line.find('=');
        // Spaces before '=' are ignored: in "DBID  = 5" the key ends at index 3 and compares as
        // "DBID". Case and leading spaces do count, and the same key in another section is kept.
        const bool match = inBase && equals != std::string::npos &&
                           line.substr(0, line.find_last_not_of(' ', equals - 1) + 1) == key;
        if (!match)
            out += line + "\n";
    }
    m_text = out;
}

void ClTestBase::Edit(const std::string& from, const std::string& to)
{
    const size_t at = m_text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    m_text.replace(at, from.size(), to);
}

ISrvIniData* ClTestBase::Ini()
{
    const std::string path = Dir() + "Bases.ini";
    // The temporary stream closes at the end of this statement, so the text is on disk before Init
    // reads it. Each call overwrites the same file.
    std::ofstream(path, std::ios::binary) << m_text;
    auto* data = new ClIniData;
    std::string init = "Bases\\Main," + path + ",,BaseDir=" + WinDir();
    if (m_tmpDirMacro)
        init += "|TmpDir=" + *m_tmpDirMacro;
    EXPECT_EQ(data->Init(init.c_str()), S_OK);
    ISrvIniData* ini = data->GetIniData();
    // The destructor releases each stored pointer once, so callers must not release it themselves.
    m_inis.push_back(ini);
    return ini;
}

std::string ClTestBase::WinDir() const
{
    return OnDriveC(Dir());
}

std::string ClTestBase::WinTmpDir() const
{
    return OnDriveC(TmpDir());
}

void ClTestBase::SetTmpDirMacro(const char* value)
{
    // An empty string still defines the macro, with an empty value; only null omits it.
    if (value)
        m_tmpDirMacro = value;
    else
        m_tmpDirMacro.reset();
}

void ClTestBase::Remove(const std::string& folder)
{
    // Only this kit's copy is affected. An empty name would remove the whole base folder.
    std::filesystem::remove_all(Dir() + folder);
}

}  // namespace basetest
