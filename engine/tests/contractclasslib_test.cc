// What the engine uses of the class library's base services, called as
// its stores and readers call them: the error chain, dates, the
// configuration object's slots the definition reader and the base
// assembly use, creating an object by run-time class, the names object,
// the HTML parser as the system check reads links with it, and the path
// and text helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/errchain.h"
#include "classlib/services/htmlparser.h"
#include "classlib/services/htmlparseriface.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/sfcdate.h"
#include "classlib/services/sfcdrives.h"
#include "classlib/services/sfcfilestg.h"
#include "classlib/services/sfcpath.h"
#include "classlib/services/sfctext.h"
#include "classlib/services/srvobjid.h"
#include "classlib/services/tests/ini_testutil.h"

namespace {

TEST(ClasslibContract, ErrorChain)
{
    CleareError();
    EXPECT_EQ(ERRORS::Error_Head, nullptr);
    EXPECT_EQ(_GetError(), 0);
    EXPECT_EQ(SetError(0, 4000, ERROR_LEVEL_ERROR, nullptr), 0);
    EXPECT_EQ(ERRORS::Error_Head, nullptr);
    EXPECT_EQ(SetError(2959, 2000, ERROR_LEVEL_ERROR, nullptr), 2959);
    EXPECT_EQ(SetError(4206, 4000, ERROR_LEVEL_ERROR, "текст"), 4206);
    EXPECT_EQ(_GetError(), 4206);
    EXPECT_STREQ(ERRORS::Error_Head->get_mess(), "текст");
    ERRORS::CleareLastErrors();
    EXPECT_EQ(_GetError(), 2959);
    SetIgnoreError(true);
    EXPECT_EQ(SetError(7035, 7000, ERROR_LEVEL_ERROR, nullptr), 0);
    SetIgnoreError(false);
    EXPECT_EQ(_GetError(), 2959);
    CleareError();
    EXPECT_EQ(ERRORS::Error_Head, nullptr);
}

TEST(ClasslibContract, Dates)
{
    clDATE date;
    EXPECT_TRUE(date.LoadDate("05.03.2001"));
    char buffer[16];
    EXPECT_STREQ(date.strGetDate(".", buffer, FALSE), "05.03.2001");
    const clDATE later(2001, 3, 6);
    EXPECT_LT(date.CompareDate(later), 0);
    EXPECT_EQ(date.CompareDate(clDATE(date.GetBufDate())), 0);
    clDATE empty;
    EXPECT_TRUE(empty.LoadDate(""));
    EXPECT_STREQ(empty.strGetDate(".", buffer, FALSE), "");
    clDATE bad;
    EXPECT_FALSE(bad.LoadDate(static_cast<DWORD>(0x0D2007D1)));  // month 13
    // Year first: the year, then month and day each followed by the
    // separator (the class library's own form); eight digits without one.
    EXPECT_STREQ(date.strGetDate(".", buffer, TRUE), "200103.05.");
    EXPECT_STREQ(date.strGetDate(nullptr, buffer, TRUE), "20010305");
    // The 4-byte form as it lies in a record: year high and low byte,
    // month, day (here read as a little-endian word).
    clDATE stored;
    EXPECT_TRUE(stored.LoadDate(static_cast<DWORD>(0x0503D107)));
    EXPECT_EQ(stored.CompareDate(date), 0);
    EXPECT_LT(stored.CompareDate(clDATE(static_cast<DWORD>(0x0603D107))), 0);
    // A day that is not valid prints as "**", without its separator.
    clDATE badDay;
    EXPECT_FALSE(badDay.LoadDate(static_cast<DWORD>(0x2002D107)));  // 32 February
    EXPECT_STREQ(badDay.strGetDate(".", buffer, FALSE), "**02.2001");
    clDATE ones;
    ones.LoadDate(static_cast<DWORD>(0xFFFFFFFF));
    EXPECT_STREQ(ones.strGetDate(".", buffer, FALSE), "");
}

TEST(ClasslibContract, ConfigurationSlots)
{
    initest::TempDir dir;
    dir.Write("base.ini",
              "[Base]\nDBName = Пример\nDBID = {12345678-1234-1234-1234-123456789ABC}\nRefBook1 = a\nRefBook2 = b\n"
              "Other = x\nEmpty =\n[Base\\Attrib]\nOpenMode = 1\n");
    initest::IniObject ini("Base," + dir.File("base.ini") + "," + dir.File("base.prm"));
    ASSERT_EQ(ini.InitResult(), S_OK);
    LPCSTR value = nullptr;
    ASSERT_EQ(ini->GetKeyValue("DBName", &value, nullptr), S_OK);
    EXPECT_STREQ(value, "Пример");
    ASSERT_EQ(ini->GetKeyValue("Missing", &value, "def"), S_OK);
    EXPECT_STREQ(value, "def");
    ASSERT_EQ(ini->GetKeyValue("Missing", &value, nullptr), S_OK);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(ini->GetKeyValue("DBName", nullptr, nullptr), E_POINTER);

    LPCSTR* names = nullptr;
    int count = 0;
    ASSERT_EQ(ini->GetSectionKeys(&names, &count, "refbook"), S_OK);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(names[0], "RefBook1");
    EXPECT_STREQ(names[1], "RefBook2");

    GUID id{};
    EXPECT_EQ(ini->GetGUID("DBID", &id), S_OK);
    EXPECT_EQ(id.Data1, 0x12345678u);
    EXPECT_EQ(ini->GetGUID("DBName", &id), E_FAIL);
    EXPECT_EQ(id.Data1, 0u);

    ClSrvIniSection* subs = nullptr;
    int subCount = 0;
    ASSERT_EQ(ini->GetSubSections(&subs, &subCount), S_OK);
    EXPECT_EQ(subCount, 1);
    delete[] subs;

    ClSrvIniSection saved;
    ASSERT_GE(ini->GetCurrentSection(&saved), 0);
    ClSrvIniSection copy;
    ASSERT_GE(ini->DuplicateSection(&saved, &copy), 0);
    EXPECT_GE(ini->CloseSection(&copy), 0);
    ASSERT_GE(ini->SetSubSection("Attrib"), 0);
    EXPECT_EQ(ini.Value("OpenMode"), "1");
    ASSERT_GE(ini->SetSection(&saved), 0);
    EXPECT_EQ(ini.Value("Other"), "x");
}

// The definition reader's and the base assembly's other slots: a copy of
// the configuration, macros expanded, a section by the key that refers to
// it, and a key whose value cannot be made.
TEST(ClasslibContract, ConfigurationCopiesMacrosAndReferences)
{
    initest::TempDir dir;
    dir.Write("base.ini",
              "[Base]\nDBName = Пример\nTmp = <TmpDir>\\work\nBroken = <NoSuchMacro>\n"
              "Attributes = [Base\\Defs]\n[Base\\Defs]\nTypeId = 13\n[Attributes]\nTypeId = 99\n");
    initest::IniObject ini("Base," + dir.File("base.ini") + "," + dir.File("base.prm") + ",TmpDir=C:\\tmp");
    ASSERT_EQ(ini.InitResult(), S_OK);

    CString text;
    ASSERT_EQ(ini->Substitute("<TmpDir>\\Attrib", &text), S_OK);
    EXPECT_STREQ(static_cast<LPCSTR>(text), "C:\\tmp\\Attrib");
    EXPECT_EQ(ini->Substitute("<NoSuchMacro>", &text), E_FAIL);
    EXPECT_EQ(ini.Value("Tmp"), "C:\\tmp\\work");
    LPCSTR value = "stale";
    EXPECT_EQ(ini->GetKeyValue("Broken", &value, "def"), E_FAIL) << "a value that cannot be made is not the default";

    // Slot 16: the section the key refers to, not a top-level one of that name.
    ClSrvIniSection saved;
    ASSERT_GE(ini->GetCurrentSection(&saved), 0);
    ASSERT_GE(ini->SetSection("Attributes"), 0);
    EXPECT_EQ(ini.Value("TypeId"), "13");
    ASSERT_GE(ini->SetSection(&saved), 0);
    EXPECT_LT(ini->SetSection("Missing"), 0);

    // The copy stands where the original stood and moves on its own.
    IUnknown* copyUnknown = nullptr;
    ASSERT_EQ(ini->Clone(nullptr, &copyUnknown), S_OK);
    ISrvIniData* copy = nullptr;
    ASSERT_EQ(copyUnknown->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&copy)), S_OK);
    copyUnknown->Release();
    ASSERT_EQ(copy->GetKeyValue("DBName", &value, nullptr), S_OK);
    EXPECT_STREQ(value, "Пример");
    ASSERT_GE(copy->SetSection("Attributes"), 0);
    EXPECT_EQ(ini.Value("DBName"), "Пример");
    copy->Release();
}

// The engine makes objects by run-time class, as its query conversion
// makes its word iterators.
TEST(ClasslibContract, ObjectsByRunTimeClass)
{
    ISrvIniData* ini = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClIniData), nullptr, IID_ISrvIniData, reinterpret_cast<void**>(&ini),
                             SfcNoInitData(), 0),
              S_OK);
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->Release(), 0u);
    IStream* wrong = reinterpret_cast<IStream*>(&ini);
    EXPECT_LT(SfcNewInstance(RUNTIME_CLASS(ClIniData), nullptr, IID_IStream, reinterpret_cast<void**>(&wrong),
                             SfcNoInitData(), 0),
              0);
    EXPECT_EQ(wrong, nullptr);

    // The names object reads its section at Init and answers both name interfaces.
    initest::TempDir dir;
    dir.Write("obj.ini", "[Obj]\nName = Классификатор\nFullName = Полное имя\nObjID = 1\n");
    initest::IniObject config("Obj," + dir.File("obj.ini") + "," + dir.File("obj.prm"));
    ASSERT_EQ(config.InitResult(), S_OK);
    ISrvObjID* names = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClSfcObjID), nullptr, IID_ISrvObjID, reinterpret_cast<void**>(&names),
                             reinterpret_cast<LPBYTE>(config.Get()->GetIniData()), 0),
              S_OK);
    EXPECT_STREQ(names->GetName(), "Классификатор");
    EXPECT_STREQ(names->GetFullName(), "Полное имя");
    EXPECT_STREQ(names->GetObjID(), "1");
    ISrvName* plain = nullptr;
    ASSERT_EQ(names->QueryInterface(IID_ISrvName, reinterpret_cast<void**>(&plain)), S_OK);
    EXPECT_STREQ(plain->GetName(), "Классификатор");
    plain->Release();
    names->Release();
}

// The system check's use of the HTML parser: tags only, a callback on "A"
// that reads the tag, splits its attributes and inserts text around it;
// the parser's stream gives the source with the insertions, again from
// the start after a seek to 0.
struct ClLinkSeen {
    std::vector<std::string> m_hrefs;
};

LONG OnAnchor(IParseText* parser, void* user, ULONG_PTR, LONG_PTR)
{
    CString tag;
    CMapStringToString attributes;
    if (FAILED(ClSfcHTMLParser::GetText(parser, tag)) ||
        FAILED(ClSfcHTMLParser::TagParse(tag, attributes, false, nullptr)))
        return 0;
    CString href;
    if (attributes.Lookup("HREF", href))
        static_cast<ClLinkSeen*>(user)->m_hrefs.emplace_back(static_cast<LPCSTR>(href));
    parser->InsertBefore("[");
    parser->InsertAfter("]");
    return 0;
}

TEST(ClasslibContract, HtmlParserInTagsOnlyMode)
{
    std::string html = "<p>слово <A href=\"a%20b.htm\">ссылка</A> <a HREF='c.htm'>ещё</a></p>";
    auto* source = new ClStreamMem;
    source->Create(reinterpret_cast<unsigned char*>(html.data()), static_cast<ULONG>(html.size()));
    IParseText* parser = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText,
                             reinterpret_cast<void**>(&parser), reinterpret_cast<LPBYTE>(static_cast<IStream*>(source)),
                             0),
              S_OK);
    source->Release();
    ASSERT_EQ(parser->DisableWords(), S_OK);
    ClLinkSeen seen;
    ULONG_PTR handle = 0;
    ASSERT_EQ(parser->RegisterCallBack(SFC_PARSE_TAG, "A", 0, &OnAnchor, &seen, &handle, 0), S_OK);
    EXPECT_LT(parser->RegisterCallBack(SFC_PARSE_WORD, "слово", 0, &OnAnchor, &seen, nullptr, 0), 0)
        << "no words in tags-only mode";
    IStream* output = nullptr;
    ASSERT_EQ(parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output)), S_OK);
    const auto readAll = [&] {
        std::string text;
        char chunk[16];
        ULONG got = 0;
        while (output->Read(chunk, sizeof chunk, &got) == S_OK && got)
            text.append(chunk, got);
        return text;
    };
    const std::string want = "<p>слово [<A href=\"a%20b.htm\">]ссылка</A> [<a HREF='c.htm'>]ещё</a></p>";
    EXPECT_EQ(readAll(), want);
    EXPECT_EQ(seen.m_hrefs, (std::vector<std::string>{"a%20b.htm", "c.htm"}));
    ASSERT_EQ(output->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(readAll(), want);
    output->Release();
    EXPECT_EQ(parser->UnRegisterCallBack(handle), S_OK);
    parser->Release();

    char decoded[16];
    ASSERT_EQ(ClSfcHTMLParser::UrlDecode(decoded, "a%20b.htm", 0), S_OK);
    EXPECT_STREQ(decoded, "a b.htm");
}

TEST(ClasslibContract, PathsAndTexts)
{
    CString joined;
    SfcCombinePath("C:\\base\\", "Attrib", &joined);
    EXPECT_STREQ(static_cast<LPCSTR>(joined), "C:\\base\\Attrib");
    CStringArray parts;
    SfcParseString("a; b;c", &parts, ";", " ", FALSE);
    ASSERT_EQ(parts.GetSize(), 3);
    EXPECT_STREQ(static_cast<LPCSTR>(parts[1]), "b");
    // The "Law" key's form: parts beyond the text are empty.
    CString base, section, value;
    SfcParseString("{1},Rubric", ',', &base, &section, &value, nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(base), "{1}");
    EXPECT_STREQ(static_cast<LPCSTR>(section), "Rubric");
    EXPECT_STREQ(static_cast<LPCSTR>(value), "");
    EXPECT_TRUE(SfcTextSearch("Поиск документов по словам", "ДОКУМ слов", 0));
    EXPECT_FALSE(SfcTextSearch("Поиск документов", "докум", 2));  // whole words only
    EXPECT_TRUE(SfcTextSearch("Поиск документов", "поиск", 1));
    EXPECT_FALSE(SfcTextSearch("Поиск документов", "документов", 1));  // must begin with it

    initest::TempDir dir;
    const std::string folder = "C:" + dir.Path().string();
    EXPECT_EQ(SfcTestPath(nullptr, (folder + "\\").c_str(), nullptr, 1, 1), 1);
    EXPECT_EQ(SfcTestPath(nullptr, (folder + "\\missing").c_str(), nullptr, 1, 1), 0);
    EXPECT_EQ(SfcTestPath(nullptr, "", nullptr, 1, 1), 0);
    EXPECT_EQ(SfcCheckDrive(nullptr, "\\\\server\\share\\base"), 1);
    EXPECT_EQ(SfcCheckDrive(nullptr, "base\\Attrib"), 0);
    EXPECT_EQ(SrvStgCompress("", 0, 50), 0);
}

}  // namespace
