// What the engine uses of the class library's base services, called as
// its stores and readers call them: the error chain, dates, the
// configuration object's slots the definition reader and the base
// assembly use, creating an object by run-time class, and the path and
// text helpers.
#include <gtest/gtest.h>

#include <string>

#include "classlib/services/errchain.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/sfcdate.h"
#include "classlib/services/sfcdrives.h"
#include "classlib/services/sfcfilestg.h"
#include "classlib/services/sfcpath.h"
#include "classlib/services/sfctext.h"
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
