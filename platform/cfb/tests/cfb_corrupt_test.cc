// A table of damaged files, each made from a small valid file by changing
// a few bytes of its header, FAT or directory, and each refused by the
// open with STG_E_INVALIDHEADER or STG_E_DOCFILECORRUPT (not a crash, a
// hang or a read outside the file: the sanitizer build runs this too).
// And a damage that is read as it stands: a FAT that calls its own sector
// free, whose sector must never be handed out to a stream.
#include <gtest/gtest.h>

#include <functional>

#include "platform/cfb/cfbapi.h"
#include "platform/cfb/cfbdirentry.h"
#include "platform/cfb/cfbheader.h"
#include "platform/cfb/tests/cfbtesthelp.h"
#include "platform/win/testenv.h"

namespace {

// Where the parts of the fixture file lie.
struct ClLayout {
    std::string* m_bytes;
    ClCfbHeader m_header;

    uint8_t* At(uint64_t offset) { return reinterpret_cast<uint8_t*>(m_bytes->data()) + offset; }
    ClCfbHeader* Header() { return reinterpret_cast<ClCfbHeader*>(At(0)); }
    uint64_t FatEntry(uint32_t sector) { return CfbSectorOffset(m_header.DifatEntry(0)) + 4 * sector; }
    void SetFat(uint32_t sector, uint32_t value) { LeStore32(At(FatEntry(sector)), value); }
    // The directory entry of that name (first directory sector only).
    ClCfbDirEntryBytes Entry(const std::u16string& name)
    {
        const uint64_t dir = CfbSectorOffset(m_header.FirstDirSector());
        for (uint32_t i = 0; i < 4; ++i) {
            ClCfbDirEntryBytes e{At(dir + i * kCfbDirEntrySize)};
            std::u16string got;
            for (uint32_t u = 0; e.NameLength() >= 2 && u < e.NameLength() / 2u - 1; ++u)
                got.push_back(e.NameUnit(u));
            if (got == name)
                return e;
        }
        ADD_FAILURE() << "no entry";
        return ClCfbDirEntryBytes{At(dir)};
    }
};

struct ClCorruptCase {
    const char* m_name;
    HRESULT m_expected;
    std::function<void(ClLayout&)> m_damage;
};

class CfbCorrupt : public ::testing::TestWithParam<ClCorruptCase> {
protected:
    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
};

TEST_P(CfbCorrupt, IsRefused)
{
    ClCfbTreeModel model;
    model.m_streams["big"] = CfbTestBytes(1, 150000);
    model.m_streams["small"] = CfbTestBytes(2, 100);
    model.m_streams["other"] = CfbTestBytes(3, 5000);
    IStorage* root = nullptr;
    ASSERT_EQ(S_OK, CfbCreateHostFile("/f.stg", kCfbTestRw | STGM_CREATE, &root));
    ASSERT_EQ(S_OK, CfbTestWriteTree(root, model));
    root->Release();
    std::string bytes;
    ASSERT_TRUE(m_env.GetFile("/f.stg", &bytes));
    ClLayout layout{&bytes, {}};
    std::memcpy(layout.m_header.m_bytes, bytes.data(), kCfbSectorSize);

    GetParam().m_damage(layout);
    // The check value would send the reader to look for a torn header; the
    // damage is meant to be read as it is.
    if (bytes.size() >= kCfbSectorSize)
        layout.Header()->SetTransactionSignature(0);
    ASSERT_TRUE(m_env.PutFile("/f.stg", bytes));
    EXPECT_EQ(GetParam().m_expected, CfbOpenHostFile("/f.stg", STGM_READ | STGM_SHARE_DENY_WRITE, &root));
    EXPECT_EQ(GetParam().m_expected, CfbOpenHostFile("/f.stg", kCfbTestRw | STGM_TRANSACTED, &root));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CfbCorrupt,
    ::testing::Values(
        ClCorruptCase{"empty_file", STG_E_INVALIDHEADER, [](ClLayout& l) { l.m_bytes->clear(); }},
        ClCorruptCase{"shorter_than_a_header", STG_E_INVALIDHEADER, [](ClLayout& l) { l.m_bytes->resize(300); }},
        ClCorruptCase{"bad_signature", STG_E_INVALIDHEADER, [](ClLayout& l) { *l.At(3) = 'x'; }},
        ClCorruptCase{"version_4", STG_E_INVALIDHEADER, [](ClLayout& l) { LeStore16(l.At(0x1A), 4); }},
        ClCorruptCase{"sector_shift_12", STG_E_INVALIDHEADER, [](ClLayout& l) { LeStore16(l.At(0x1E), 12); }},
        ClCorruptCase{"fat_count_past_the_file", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { l.Header()->SetFatSectorCount(0xFFFFFFFF); }},
        ClCorruptCase{"fat_sector_past_the_file", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { l.Header()->SetDifatEntry(0, 100000); }},
        ClCorruptCase{"difat_loop", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) {
                          const uint32_t s = l.Entry(u"big").StartSector();
                          l.Header()->SetFatSectorCount(250);
                          l.Header()->SetFirstDifatSector(s);
                          l.Header()->SetDifatSectorCount(0xFFFFFFFF);
                          for (uint32_t i = 1; i < kCfbHeaderDifatCount; ++i)
                              l.Header()->SetDifatEntry(i, l.m_header.DifatEntry(0));
                          LeStore32(l.At(CfbSectorOffset(s) + 508), s);
                      }},
        ClCorruptCase{"fat_loop_in_directory_chain", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { l.SetFat(l.m_header.FirstDirSector(), l.m_header.FirstDirSector()); }},
        ClCorruptCase{"fat_loop_in_a_stream", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) {
                          const uint32_t s = l.Entry(u"big").StartSector();
                          l.SetFat(s + 5, s);
                      }},
        ClCorruptCase{"directory_start_is_free_sector", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { l.Header()->SetFirstDirSector(kCfbFreeSect); }},
        ClCorruptCase{"directory_cycle", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) {
                          ClCfbDirEntryBytes e = l.Entry(u"small");
                          e.SetLeft(l.Entry(u"Root Entry").Child());
                      }},
        ClCorruptCase{"tree_reaches_the_root", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { l.Entry(u"other").SetRight(0); }},
        ClCorruptCase{"root_is_not_a_root", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { l.Entry(u"Root Entry").SetType(kCfbTypeStorage); }},
        ClCorruptCase{"odd_name_length", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { LeStore16(l.Entry(u"small").m_p + 0x40, 7); }},
        ClCorruptCase{"stream_size_past_its_chain", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { l.Entry(u"other").SetSize(50000); }},
        ClCorruptCase{"stream_start_past_the_file", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { l.Entry(u"other").SetStartSector(90000); }},
        ClCorruptCase{"mini_sector_past_the_mini_stream", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { l.Entry(u"small").SetStartSector(1000); }},
        ClCorruptCase{"two_streams_share_sectors", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { l.Entry(u"other").SetStartSector(l.Entry(u"big").StartSector()); }},
        ClCorruptCase{"file_cut_in_the_middle", STG_E_DOCFILECORRUPT,
                      [](ClLayout& l) { l.m_bytes->resize(l.m_bytes->size() / 2); }}),
    [](const ::testing::TestParamInfo<ClCorruptCase>& info) { return std::string(info.param.m_name); });

// A FAT sector whose own entry says free is still the FAT: a writer that
// handed it to a stream before the commit rewrote the tables lost the
// stream's bytes (the commit frees the old tables' sectors and may link
// that one into the new ones).
TEST(CfbFreeTableSector, IsNeverGivenToAStream)
{
    for (const DWORD mode : {DWORD{0}, DWORD{STGM_TRANSACTED}}) {
        SCOPED_TRACE(mode);
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ClCfbTreeModel model;
        model.m_streams["big"] = CfbTestBytes(1, 10000);
        IStorage* root = nullptr;
        ASSERT_EQ(S_OK, CfbCreateHostFile("/f.stg", kCfbTestRw | STGM_CREATE, &root));
        ASSERT_EQ(S_OK, CfbTestWriteTree(root, model));
        root->Release();
        std::string bytes;
        ASSERT_TRUE(env.GetFile("/f.stg", &bytes));
        ClLayout layout{&bytes, {}};
        std::memcpy(layout.m_header.m_bytes, bytes.data(), kCfbSectorSize);
        layout.SetFat(layout.m_header.DifatEntry(0), kCfbFreeSect);
        layout.Header()->SetTransactionSignature(0);
        ASSERT_TRUE(env.PutFile("/f.stg", bytes));

        ASSERT_EQ(S_OK, CfbOpenHostFile("/f.stg", kCfbTestRw | mode, &root));
        model.m_streams["added"] = CfbTestBytes(2, 20000);
        model.m_streams["small"] = CfbTestBytes(3, 3000);
        ClCfbTreeModel added;
        added.m_streams = {{"added", model.m_streams["added"]}, {"small", model.m_streams["small"]}};
        ASSERT_EQ(S_OK, CfbTestWriteTree(root, added));
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
        root->Release();
        HRESULT hr = E_FAIL;
        EXPECT_EQ(CfbTestReadFile("/f.stg", &hr), model);
        EXPECT_EQ(hr, S_OK);
    }
}

}  // namespace
