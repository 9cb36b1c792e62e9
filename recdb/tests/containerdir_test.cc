// Where the folder container looks for a data file: a plain name inside its
// folder, a name with a drive letter or a network prefix where it points
// (the database open decides which names it lets a writer use); and that
// such a name really opens the file it points at.
#include <gtest/gtest.h>

#include "platform/win/testenv.h"
#include "recdb/containerdir.h"

namespace {

struct Placement {
    const char* folder;
    const char* name;
    const char* path;
};

class DirPlacementTest : public ::testing::TestWithParam<Placement> {};

TEST_P(DirPlacementTest, NamesAFileInsideOrWhereItPoints)
{
    DB_DIR_CONTAINER container;
    ASSERT_TRUE(container.Open(GetParam().folder, kDbModeRead));
    EXPECT_EQ(container.FilePath(GetParam().name), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Placements, DirPlacementTest,
                         ::testing::Values(Placement{"C:\\db\\", "A.dat", "C:\\db\\A.dat"},
                                           Placement{"/db/", "A.dat", "/db/A.dat"},
                                           Placement{"C:\\db", "A.dat", "C:\\A.dat"},
                                           Placement{"db", "A.dat", "db\\A.dat"},
                                           Placement{"C:\\db\\", "D:\\x\\A.dat", "D:\\x\\A.dat"},
                                           Placement{"C:\\db\\", "\\\\srv\\share\\A.dat", "\\\\srv\\share\\A.dat"}));

TEST(DirContainerTest, ModeGainsTheSharingOfItsAccessAndLosesTransactions)
{
    DB_DIR_CONTAINER container;
    ASSERT_TRUE(container.Open("/db/", kDbModeWrite));
    EXPECT_EQ(container.GetFileMode(), 0x12u);
    ASSERT_TRUE(container.Open("/db/", kDbModeRead));
    EXPECT_EQ(container.GetFileMode(), 0x20u);
    EXPECT_FALSE(container.Revert());
    EXPECT_TRUE(container.Commit());
}

TEST(DirContainerTest, NameWithADriveOpensTheFileItPointsAt)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ASSERT_TRUE(env.PutFile("/elsewhere/X.dat", std::string(5000, 'x')));
    ASSERT_EQ(env.MakeDir("/db"), 0);
    DB_DIR_CONTAINER container;
    ASSERT_TRUE(container.Open("/db/", kDbModeRead));
    std::unique_ptr<DB_DATA_FILE> file = container.NewFile(3);
    ASSERT_TRUE(file->Open("C:\\elsewhere\\X.dat"));
    EXPECT_EQ(file->GetSize(), 5000u);
    EXPECT_FALSE(file->Open("X.dat"));  // not in the folder
    EXPECT_EQ(file->GetName(), nullptr);
}

}  // namespace
