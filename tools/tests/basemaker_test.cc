// The base maker end to end: plain-file and compound-file bases with their
// files, empty data files holding only the header page (every entry "no
// space map page yet, all free") after the engine's cut, the SYSTEM
// record's address in NAME.DBS bytes 0-3 (0 without a SYSTEM type), and
// refusal to overwrite an existing base.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/lebytes.h"
#include "recdb/pagelayout.h"
#include "recdb/tests/containerkit.h"
#include "recdb/tests/dbopenkit.h"
#include "tools/basemaker.h"

namespace {

using containertest::ReadHostFile;
using containertest::TempFolder;

ClBaseRequest Request(const std::string& text, const std::string& folder, ClBaseForm form)
{
    ClBaseRequest request;
    request.m_schemaText = text;
    request.m_folder = folder;
    request.m_name = "lib";
    request.m_form = form;
    return request;
}

TEST(BaseMaker, PlainFilesWithTheSystemRecordAddress)
{
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ClMakeBase(Request(dbtest::SchemaText("library"), folder.Path(), ClBaseForm::kPlainFiles), &error))
        << error;
    for (const char* file : {"LIB.DBS", "LIB.DBV", "LIB.dat", "LIB1.dat"})
        EXPECT_TRUE(std::filesystem::exists(folder.Path() + file)) << file;
    // The first record of data file 0: page 1, slot 1.
    EXPECT_EQ(LeLoad32(ReadHostFile(folder.Path() + "LIB.DBS").data()), 0x00400001u);
    // Data file 1 is empty: its header page says no space map page exists.
    const std::vector<uint8_t> empty = ReadHostFile(folder.Path() + "LIB1.dat");
    ASSERT_EQ(empty.size(), 2u * 4096);
    for (uint32_t m = 0; m < kDbMapPages; ++m)
        ASSERT_EQ(DbMapWord(empty.data(), m), kDbHeaderEntryEmpty) << m;
}

TEST(BaseMaker, CompoundFileHoldsTheDataFiles)
{
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ClMakeBase(Request(dbtest::SchemaText("minimal"), folder.Path(), ClBaseForm::kCompoundFile), &error))
        << error;
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "LIB.STG"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "LIB.dat"));
    EXPECT_NE(LeLoad32(ReadHostFile(folder.Path() + "LIB.DBS").data()), 0u);
}

TEST(BaseMaker, NoSystemTypeLeavesTheAddressZero)
{
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ClMakeBase(Request("record OTHER\nfield x u16\n", folder.Path(), ClBaseForm::kPlainFiles), &error))
        << error;
    EXPECT_EQ(LeLoad32(ReadHostFile(folder.Path() + "LIB.DBS").data()), 0u);
}

TEST(BaseMaker, RefusesToOverwriteAndReportsSchemaErrors)
{
    TempFolder folder;
    std::string error;
    const ClBaseRequest request = Request(dbtest::SchemaText("minimal"), folder.Path(), ClBaseForm::kPlainFiles);
    ASSERT_TRUE(ClMakeBase(request, &error)) << error;
    const std::vector<uint8_t> before = ReadHostFile(folder.Path() + "LIB.DBS");
    EXPECT_FALSE(ClMakeBase(request, &error));
    EXPECT_EQ(ReadHostFile(folder.Path() + "LIB.DBS"), before);

    TempFolder other;
    EXPECT_FALSE(ClMakeBase(Request("record A\nfield x nosuchtype\n", other.Path(), ClBaseForm::kPlainFiles), &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(other.Path() + "LIB.DBS"));
}

}  // namespace
