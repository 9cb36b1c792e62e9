// The checker as the oracle of the engine's tests. A base filled through
// the engine (a group's tree of people that splits and, after random
// deletions, borrows and merges; typed tags; a numbered list; an index
// with duplicate sets; a long field) checks clean as plain files, as
// NAME.STG and in the cabinet form, and so do the maker's fresh bases. A
// check leaves the database that was current open and current.
// The seed of the deletions is printed; ORV_TEST_SEED runs one again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/settreenode.h"
#include "recdb/tests/containerkit.h"
#include "recdb/tests/dbopenkit.h"
#include "tools/basemaker.h"
#include "tools/cabform.h"
#include "tools/checker.h"
#include "tools/tests/checkerkit.h"

namespace {

using containertest::Kind;
using containertest::TempFolder;

uint32_t Seed()
{
    if (const char* seed = std::getenv("ORV_TEST_SEED"))
        return static_cast<uint32_t>(std::strtoul(seed, nullptr, 10));
    return std::random_device{}();
}

std::string Lines(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& line : problems)
        text += line + "\n";
    return text;
}

// Makes the base "DB" of the schema in folder in the given form, filled
// through the engine when people is not 0 (a cabinet is packed from a
// plain base filled aside).
std::string MakeFilled(const std::string& folder, Kind kind, uint32_t people, uint32_t deletions, uint32_t seed)
{
    checkertest::Filled filled;
    if (kind != Kind::kCabMscf) {
        std::string error = dbtest::MakeBase("checker", folder, kind);
        return error.empty() && people > 0 ? checkertest::Fill(dbtest::DbsPath(folder), people, deletions, seed, &filled)
                                           : error;
    }
    TempFolder aside;
    std::string error = dbtest::MakeBase("checker", aside.Path(), Kind::kPlain);
    if (error.empty() && people > 0)
        error = checkertest::Fill(dbtest::DbsPath(aside.Path()), people, deletions, seed, &filled);
    if (error.empty())
        ClPackCabinet(aside.Path(), "DB", folder, &error);
    return error;
}

class CheckerForms : public ::testing::TestWithParam<Kind> {};

TEST_P(CheckerForms, FilledBaseWithSplitsAndMergesChecksClean)
{
    TempFolder folder;
    const std::string error = MakeFilled(folder.Path(), GetParam(), 1300, 700, Seed());
    ASSERT_EQ(error, "");
    std::vector<std::string> problems;
    EXPECT_TRUE(ClCheckDatabase(dbtest::DbsPath(folder.Path()), &problems)) << Lines(problems);
    EXPECT_EQ(Lines(problems), "");
}

TEST_P(CheckerForms, FreshBasesOfTheMakerCheckClean)
{
    for (const char* schema : {"library", "links", "classes", "checker"}) {
        TempFolder folder;
        ClBaseRequest request;
        request.m_schemaText = dbtest::SchemaText(schema);
        request.m_folder = folder.Path();
        request.m_name = "DB";
        request.m_form = GetParam() == Kind::kPlain ? ClBaseForm::kPlainFiles
                         : GetParam() == Kind::kStg ? ClBaseForm::kCompoundFile
                                                    : ClBaseForm::kCabinet;
        std::string error;
        ASSERT_TRUE(ClMakeBase(request, &error)) << schema << ": " << error;
        std::vector<std::string> problems;
        EXPECT_TRUE(ClCheckDatabase(dbtest::DbsPath(folder.Path()), &problems)) << schema << "\n" << Lines(problems);
    }
}

INSTANTIATE_TEST_SUITE_P(AllContainers, CheckerForms, ::testing::Values(Kind::kPlain, Kind::kStg, Kind::kCabMscf),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

// The trees pass through borrows and merges of leaves between the
// checks, which must all stay clean.
TEST(Checker, StaysCleanWhileDeletionsBorrowAndMerge)
{
    TempFolder folder;
    ASSERT_EQ(dbtest::MakeBase("checker", folder.Path(), Kind::kPlain), "");
    checkertest::Filled filled;
    ASSERT_EQ(checkertest::Fill(dbtest::DbsPath(folder.Path()), 2500, 0, 0, &filled), "");
    const uint32_t seed = Seed();
    std::printf("deleting with seed %u\n", seed);
    std::mt19937 random(seed);
    DbtTestResetMarks();
    for (int round = 0; round < 6; ++round) {
        ASSERT_EQ(checkertest::ChangeBase(dbtest::DbsPath(folder.Path()),
                                          [&] {
                                              for (int n = 0; n < 300; ++n) {
                                                  const size_t at = random() % filled.m_people.size();
                                                  DbrDeleteRecord(checkertest::kPerson, filled.m_people[at], kDbrDisconnect);
                                                  if (_db_error != 0 && _db_error != kDbWarnNoRelation)
                                                      return false;
                                                  filled.m_people.erase(filled.m_people.begin() +
                                                                        static_cast<std::ptrdiff_t>(at));
                                              }
                                              return true;
                                          }),
                  "");
        std::vector<std::string> problems;
        EXPECT_TRUE(ClCheckDatabase(dbtest::DbsPath(folder.Path()), &problems)) << "round " << round << "\n"
                                                                                << Lines(problems);
    }
    EXPECT_GT(DbtTestMark(kDbtMarkLeafBorrow) + DbtTestMark(kDbtMarkLeafMerge), 0u);
}

TEST(Checker, MissingBaseIsReportedAsNotOpened)
{
    TempFolder folder;
    std::vector<std::string> problems;
    EXPECT_FALSE(ClCheckDatabase(folder.Path() + "NONE.DBS", &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cannot be opened"), std::string::npos) << problems[0];
}

// An engine test checks its base after closing it (a base open for
// writing keeps its files to itself); another database open meanwhile
// stays current.
TEST(Checker, ADatabaseOpenForWritingStaysCurrentAfterACheck)
{
    TempFolder folder, other;
    ASSERT_EQ(dbtest::MakeBase("checker", folder.Path(), containertest::Kind::kPlain), "");
    ASSERT_EQ(dbtest::MakeBase("checker", other.Path(), containertest::Kind::kStg), "");
    DB_CONTEXT* open = DbOpenDatabase(dbtest::DbsPath(folder.Path()).c_str(), kDbOpenWrite, 0);
    ASSERT_NE(open, nullptr);
    dbtest::DbCloser closer({open});
    ASSERT_NE(DbrCreateRecord(checkertest::kTagA), 0u);
    std::vector<std::string> problems;
    EXPECT_TRUE(ClCheckDatabase(dbtest::DbsPath(other.Path()), &problems)) << problems.at(0);
    EXPECT_EQ(_db_current, open);
    EXPECT_NE(DbrCreateRecord(checkertest::kTagB), 0u) << _db_error;
    ASSERT_TRUE(closer.CloseCurrent());
    EXPECT_TRUE(ClCheckDatabase(dbtest::DbsPath(folder.Path()), &problems)) << problems.at(0);
}

}  // namespace
