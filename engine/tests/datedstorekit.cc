/*
 * Writes a store from its schema, opens it through a pointer the fixture then owns, and has its
 * files checked once it is released. Make has to run before Close, since it sets the upper-case
 * name from which Dbs builds the checked path. Open and Close share m_store, and TearDown closes
 * whatever is still open, so a test may reopen its store several times.
 */
#include "engine/tests/datedstorekit.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

#include "classlib/services/errchain.h"
#include "classlib/services/sfcfilestg.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"

namespace datedtest {

// mktime reads TZ, so the result depends on the zone in force: under XYZ-3, 2020-01-01 03:00 gives
// 1577836800, which is kEnvStart.
uint32_t LocalDate(int year, int month, int day, int hour, int minute)
{
    struct tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // A negative value leaves it to mktime to work out from the zone whether summer time applies.
    local.tm_isdst = -1;
    return static_cast<uint32_t>(mktime(&local));
}

ClZoneScope::ClZoneScope(const char* zone)
{
    if (const char* saved = std::getenv("TZ")) {
        m_had = true;
        // Copied into a string at once, because the setenv below may invalidate the pointer from
        // getenv.
        m_saved = saved;
    }
    setenv("TZ", zone, 1);
    tzset();
}

ClZoneScope::~ClZoneScope()
{
    // An unset TZ is not the same as an empty one, so m_had decides between restoring and removing
    // it.
    if (m_had)
        setenv("TZ", m_saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

DatedStoreTest::DatedStoreTest() = default;

void DatedStoreTest::SetUp()
{
    CleareError();
    ASSERT_EQ(m_env.MakeDir("/stores"), 0);
}

void DatedStoreTest::TearDown()
{
    Close();
    CleareError();
}

void DatedStoreTest::Make(const char* schema, const char* name)
{
    m_name = name;
    for (char& c : m_name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_EQ(enginetest::MakeStore(schema, kFolder, name, GetParam()), "");
}

bool DatedStoreTest::Open(DB_PORTFOLIO* store, ACC_OPEN_FLAG mode)
{
    Close();
    m_store = store;
    m_store->SetRefBookInfo(&m_info);
    const bool opened = m_store->OpenDb(kFolder, mode, 0) != 0;
    // A store that failed to open stays in m_store, so Close still releases it; only its root is
    // 0.
    m_root = opened ? m_store->GetRootFolder() : 0;
    return opened;
}

void DatedStoreTest::Close()
{
    if (!m_store)
        return;
    m_store->Release();
    m_store = nullptr;
    // The checker is skipped once the test has failed, so its verdict adds nothing to an earlier
    // failure.
    if (!::testing::Test::HasFailure()) {
        EXPECT_TRUE(checktest::BaseIsSound(Dbs()));
    }
}

uint32_t DatedStoreTest::Folder(const char* name, uint32_t parent)
{
    const uint32_t folder = m_store->CreateFolder(name, EMPTY_BOOK_ID);
    EXPECT_NE(folder, 0u) << name << testing::PrintToString(enginetest::ChainCodes());
    if (folder && parent) {
        EXPECT_TRUE(m_store->AttachSubFolder(parent, folder)) << testing::PrintToString(enginetest::ChainCodes());
    }
    return folder;
}

std::string DatedStoreTest::FileBytes(const std::string& name) const
{
    std::string bytes;
    m_env.GetFile(kFolder + name, &bytes);
    return bytes;
}

bool DatedStoreTest::RenamedOnto(const std::string& name) const
{
    for (const ClTestLogEntry& entry : m_env.Log())
        if (entry.m_kind == ClTestLogEntry::kRename && entry.m_to == kFolder + name)
            return true;
    return false;
}

// A compound file bloated with a large stream that is then destroyed:
// long, and mostly unused.
void Bloat(const std::string& path)
{
    IStorage* storage = SrvStgOpen(path.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    ASSERT_NE(storage, nullptr);
    IStream* stream = nullptr;
    ASSERT_EQ(storage->CreateStream(u"waste", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
              S_OK);
    const std::string waste(3000000, 'w');
    ULONG written = 0;
    ASSERT_EQ(stream->Write(waste.data(), static_cast<ULONG>(waste.size()), &written), S_OK);
    stream->Release();
    // A stream after the waste keeps the file from ending where it did.
    ASSERT_EQ(storage->CreateStream(u"tail", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
              S_OK);
    ASSERT_EQ(stream->Write(waste.data(), 8192, &written), S_OK);
    stream->Release();
    // Committed before the stream is destroyed, so that the waste really takes up room in the
    // file.
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    ASSERT_EQ(storage->DestroyElement(u"waste"), S_OK);
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    storage->Release();
}

std::string FormName(const ::testing::TestParamInfo<ClBaseForm>& info)
{
    return info.param == ClBaseForm::kPlainFiles ? "PlainFiles" : "CompoundFile";
}

}  // namespace datedtest
