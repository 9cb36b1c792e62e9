// The cabinet form: a filled base packed by gcab reads back through the
// engine's cabinet container byte for byte, data files of several blocks
// included; packing refuses to overwrite and reports a missing base.
#include <gtest/gtest.h>

#include "recdb/containercab.h"
#include "recdb/tests/containerkit.h"
#include "recdb/tests/dbopenkit.h"
#include "tools/cabform.h"
#include "tools/tests/checkerkit.h"

namespace {

using containertest::TempFolder;

// Gives the whole data file as the container serves it. A failed open or read gives an empty
// vector, so a caller comparing against a non-empty host file sees either failure as a mismatch.
std::vector<uint8_t> ReadStream(DB_CONTAINER& container, const char* name)
{
    std::unique_ptr<DB_DATA_FILE> file = container.NewFile(0);
    if (!file->Open(name))
        return {};
    std::vector<uint8_t> bytes(file->GetSize());
    uint32_t done = 0;
    if (!bytes.empty() && !file->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &done))
        return {};
    return bytes;
}

TEST(CabinetForm, PackedDataFilesReadBackThroughTheCabinetContainer)
{
    TempFolder plain, packed;
    ASSERT_EQ(dbtest::MakeBase("checker", plain.Path(), containertest::Kind::kPlain), "");
    checkertest::Filled filled;
    // 1300 people and no deletions; the data has to outgrow two cabinet blocks, which is asserted
    // below before anything is compared.
    ASSERT_EQ(checkertest::Fill(dbtest::DbsPath(plain.Path()), 1300, 0, 0, &filled), "");
    std::string error;
    ASSERT_TRUE(ClPackCabinet(plain.Path(), "DB", packed.Path(), &error)) << error;

    DB_CAB_CONTAINER container;
    ASSERT_TRUE(container.Open((packed.Path() + "DB.CBS").c_str(), 0));
    // A file even one byte longer than two blocks needs a third, so the comparison of DB.dat has
    // to cross block boundaries.
    ASSERT_GT(containertest::ReadHostFile(plain.Path() + "DB.dat").size(), 2 * kClCabBlockSize);
    for (const char* name : {"DB.dat", "DB1.dat"})
        EXPECT_EQ(ReadStream(container, name), containertest::ReadHostFile(plain.Path() + name)) << name;
    // The two description files lie beside DB.CBS as ordinary files, so they are compared directly
    // and not through the container.
    EXPECT_EQ(containertest::ReadHostFile(packed.Path() + "DB.DBS"), containertest::ReadHostFile(plain.Path() + "DB.DBS"));
    EXPECT_EQ(containertest::ReadHostFile(packed.Path() + "DB.DBV"), containertest::ReadHostFile(plain.Path() + "DB.DBV"));
}

TEST(CabinetForm, RefusesToOverwriteAndReportsAMissingBase)
{
    TempFolder plain, packed;
    ASSERT_EQ(dbtest::MakeBase("minimal", plain.Path(), containertest::Kind::kPlain), "");
    std::string error;
    ASSERT_TRUE(ClPackCabinet(plain.Path(), "DB", packed.Path(), &error)) << error;
    // Taken between the two calls, so the comparison at the end shows that the refused call left
    // the first cabinet's bytes alone.
    const std::vector<uint8_t> before = containertest::ReadHostFile(packed.Path() + "DB.CBS");
    EXPECT_FALSE(ClPackCabinet(plain.Path(), "DB", packed.Path(), &error));
    EXPECT_NE(error.find("exist already"), std::string::npos) << error;
    EXPECT_EQ(containertest::ReadHostFile(packed.Path() + "DB.CBS"), before);

    // A fresh target rules out the refusal above, leaving the absent base as the cause.
    TempFolder empty, target;
    EXPECT_FALSE(ClPackCabinet(empty.Path(), "DB", target.Path(), &error));
    EXPECT_NE(error.find("cannot read the base"), std::string::npos) << error;
}

}  // namespace
