// The dictionaries a query file asks for, written from a real base: pages
// compiled at test time by the base maker into a folder tree three levels
// deep, the base listed by the storage master and served by the real
// server file, with the classifier (the reference book of the pages'
// folders) added to the base's search attributes. A query file of version
// "1.1" loaded from outside the program writes one DICT file per GETDICT
// from the request through the inquiry item, its search source and folder
// tree to the folders' names; from inside the program it writes none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/comhelp.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvurl.h"
#include "common/model/tsinquiry.h"
#include "shell/find/findqueryfiles.h"
#include "common/model/tests/compiledmaster.h"
#include "tools/tests/basemakerun.h"

namespace {

namespace fs = std::filesystem;

using basemaketest::ReadText;

// The classifier as a search attribute: its search source is the folder
// object of the classifier's tab (reference book 13).
constexpr char kClassifierAttribute[] =
    "\n[St\\Help\\Help\\FindAttributes\\Classif]\nName = Классификатор\nType = 2\nVisible = 1\nIdAttrib = 13\n"
    "{A897BE61-F18F-11D2-9725-006052047693} = [St\\Help\\Help\\RubFolder]\n";

// The folder tree of the pages below, ids masked: the root "Pages", its
// folders, and the folder below one of them.
constexpr char kClassifierDict[] =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
    "<DICT VER=\"1.0\" name=\"Классификатор\" id=\"13\"><ITEM id=\"#\"><ITEMNAME>Pages</ITEMNAME>"
    "<ITEM id=\"#\"><ITEMNAME>other</ITEMNAME></ITEM>"
    "<ITEM id=\"#\"><ITEMNAME>part</ITEMNAME><ITEM id=\"#\"><ITEMNAME>sub</ITEMNAME></ITEM></ITEM>"
    "</ITEM></DICT>\n";

class FindDictBase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = fs::temp_directory_path() / ("finddict_base_" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
        const fs::path pages = s_dir / "pages";
        compiledmaster::WritePage(pages / "a.html", "Альфа");
        compiledmaster::WritePage(pages / "part" / "b.html", "Бета");
        compiledmaster::WritePage(pages / "part" / "sub" / "c.html", "Вега");
        compiledmaster::WritePage(pages / "other" / "d.html", "Гамма");
        s_made = !basemaketest::CompileBase(s_dir, "Help", pages).empty();
        std::ofstream(s_dir / "Help" / "Help.ini", std::ios::binary | std::ios::app) << kClassifierAttribute;
        compiledmaster::WriteProgramIni(s_dir);
        fs::create_directories(s_dir / "Help" / "queries");
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    void SetUp() override
    {
        ASSERT_TRUE(s_made) << "the base did not compile: " << s_dir / "Help.log";
        m_scope = std::make_unique<compiledmaster::ClMasterScope>(s_dir);
        m_base = m_scope->Base();
        ASSERT_NE(m_base, nullptr) << "the base is not in the storage master or did not open";
        m_inquiry = std::make_unique<TSInquiry>(m_base->m_pStorage);
        for (const char* name : {"by_name.xml", "by_id.xml", "text.xml"})
            fs::remove(Output(name));
    }
    void TearDown() override
    {
        m_inquiry.reset();
        m_scope.reset();
    }
    static fs::path Output(const char* name) { return s_dir / name; }

    // A query file of version "1.1" asking for the three dictionaries
    // (the classifier by name, by id, and the text attribute, which has no
    // folder tree), loaded from outside the program or from inside it.
    bool Load(bool outside)
    {
        std::ofstream(s_dir / "Help" / "queries" / "dicts.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"windows-1251\"?><OrvFind VER=\"1.1\">"
            << "<GETDICT NAME=\"Классификатор\">" << Output("by_name.xml").string() << "</GETDICT>"
            << "<getdict ID=\"13\" FORMATTED=\"Y\">" << Output("by_id.xml").string() << "</getdict>"
            << "<GETDICT NAME=\"Текст\">" << Output("text.xml").string() << "</GETDICT>"
            << "<QUERY><FINDNAME>Словари</FINDNAME></QUERY></OrvFind>";
        char id[39];
        SrvCLSIDtoChar(m_base->m_guidDb, id, sizeof id);
        ClOrvURL address;
        address.m_strProtocol = "OrvP";
        address.m_strNameSpace = id;
        address.m_strPath = "queries\\dicts.xml";
        ClOrvFindQueryFiles files;
        return files.Load(address, outside, m_inquiry.get());
    }
    // The file's bytes with every "id" of an ITEM masked and indentation
    // taken out.
    static std::string Masked(const fs::path& file)
    {
        std::string text = std::regex_replace(ReadText(file), std::regex("<ITEM id=\"[0-9]+\""), "<ITEM id=\"#\"");
        text = std::regex_replace(text, std::regex(">[\t\n]+"), ">");
        text = std::regex_replace(text, std::regex("[\t\n]+<"), "<");
        return std::regex_replace(text, std::regex("\\?><DICT"), "?>\n<DICT") + "\n";
    }

    static inline fs::path s_dir;
    static inline bool s_made = false;
    std::unique_ptr<compiledmaster::ClMasterScope> m_scope;
    ClNfDataBase* m_base = nullptr;
    std::unique_ptr<TSInquiry> m_inquiry;
};

TEST_F(FindDictBase, AnOutsideQueryFileWritesTheClassifiersFolderTree)
{
    ASSERT_TRUE(Load(true));
    ASSERT_TRUE(fs::exists(Output("by_name.xml")));
    const std::string plain = ReadText(Output("by_name.xml"));
    EXPECT_EQ(plain.find('\t'), std::string::npos) << "not asked for indentation";
    EXPECT_EQ(Masked(Output("by_name.xml")), kClassifierDict);
    // By id, indented: the same tree with the same folder ids.
    ASSERT_TRUE(fs::exists(Output("by_id.xml")));
    EXPECT_NE(ReadText(Output("by_id.xml")).find("\t<ITEM"), std::string::npos);
    EXPECT_EQ(Masked(Output("by_id.xml")), kClassifierDict);
    const std::regex ids("<ITEM id=\"([0-9]+)\"");
    std::vector<std::string> byName, byId;
    for (std::sregex_iterator at(plain.begin(), plain.end(), ids), end; at != end; ++at)
        byName.push_back((*at)[1]);
    const std::string indented = ReadText(Output("by_id.xml"));
    for (std::sregex_iterator at(indented.begin(), indented.end(), ids), end; at != end; ++at)
        byId.push_back((*at)[1]);
    EXPECT_EQ(byName, byId);
    EXPECT_EQ(std::count(byName.begin(), byName.end(), "0"), 0);
    // The text attribute has no folder tree: nothing written for it.
    EXPECT_FALSE(fs::exists(Output("text.xml")));
    EXPECT_STREQ(m_inquiry->GetRootDump()->GetName(), "Словари");
}

TEST_F(FindDictBase, AQueryFileOpenedFromInsideTheProgramWritesNoDictionary)
{
    ASSERT_TRUE(Load(false));
    EXPECT_STREQ(m_inquiry->GetRootDump()->GetName(), "Словари");
    for (const char* name : {"by_name.xml", "by_id.xml", "text.xml"})
        EXPECT_FALSE(fs::exists(Output(name))) << name;
}

}  // namespace
