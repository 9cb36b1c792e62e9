// Test kit for the stores whose folders carry dates (binders, query
// history, bookmarks): each test runs in the in-memory test environment,
// whose clock stands still at 1 January 2020 00:00 UTC unless advanced,
// with the time zone fixed three hours east of UTC (no summer time). The
// store is made from its schema in plain files or NAME.STG (the test's
// parameter) and opened through its own OpenDb; closing it lets the
// checker judge its files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/folders/dbportfolio.h"
#include "engine/attrib/refbookinfo.h"
#include "platform/win/testenv.h"
#include "tools/basemaker.h"

namespace datedtest {

// The test environment's clock at its start: 2020-01-01 00:00:00 UTC.
constexpr uint32_t kEnvStart = 1577836800u;
// The store folder, as the stores see it and inside the environment.
constexpr const char kFolder[] = "/stores/";

// Seconds since 1970 of a local time in the fixed zone.
uint32_t LocalDate(int year, int month, int day, int hour, int minute);

// Sets TZ for its lifetime and restores the one before.
class ClZoneScope {
public:
    explicit ClZoneScope(const char* zone);
    ~ClZoneScope();
    ClZoneScope(const ClZoneScope&) = delete;
    ClZoneScope& operator=(const ClZoneScope&) = delete;

private:
    bool m_had = false;
    std::string m_saved;
};

class DatedStoreTest : public ::testing::TestWithParam<ClBaseForm> {
protected:
    DatedStoreTest();
    void SetUp() override;
    void TearDown() override;
    // Makes the store NAME of the schema in the store folder.
    void Make(const char* schema, const char* name);
    // Takes the store (its one reference) and opens it in the folder;
    // true when it opened.
    bool Open(DB_PORTFOLIO* store, ACC_OPEN_FLAG mode);
    // Releases the store; the checker then judges its files.
    void Close();
    // A new folder (new id) attached to parent.
    uint32_t Folder(const char* name, uint32_t parent);
    // The bytes of a file of the store folder ("" when missing).
    std::string FileBytes(const std::string& name) const;
    // Whether a file was renamed onto NAME since the log was cleared.
    bool RenamedOnto(const std::string& name) const;
    std::string Dbs() const { return std::string(kFolder) + m_name + ".DBS"; }

    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
    ClZoneScope m_zone{"XYZ-3"};
    ClRefBookInfo m_info;
    std::string m_name;
    DB_PORTFOLIO* m_store = nullptr;
    uint32_t m_root = 0;
};

// Makes the compound file at path long (more than 2000000 bytes) and
// mostly unused: a large stream written and destroyed again.
void Bloat(const std::string& path);

// The forms a writable store can take.
std::string FormName(const ::testing::TestParamInfo<ClBaseForm>& info);

}  // namespace datedtest
