// Test kit for the database open and the page layer: bases made by the
// base maker from the schema files in testdata/schemas, in a temporary
// folder, in every container form; a guard that closes the current
// database; and the page-invariant checker the page tests end with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "recdb/dbopen.h"
#include "recdb/tests/containerkit.h"
#include "tools/schemacompiler.h"

namespace dbtest {

using containertest::Kind;

// The source tree's root, where testdata/ lies (ORV_TEST_SRCDIR when set).
std::filesystem::path SourceRoot();
// The text of testdata/schemas/NAME.schema.
std::string SchemaText(const std::string& name);
// The compiled NAME.DBS and NAME.DBV of a schema, for byte-level tests.
ClCompiledSchema Compile(const std::string& schemaName, const std::string& baseName = "DB");

// Makes the base "DB" of the schema in folder, in the given form: plain
// and STG directly by the base maker, cabinet forms from a plain base
// made aside and packed by the container kit. Empty on success, else the error.
std::string MakeBase(const std::string& schemaName, const std::string& folder, Kind kind);

// The schema "indexed": owners (SHELF) keeping the roots of the keys of
// their ITEM members, by code, by name and by price.
constexpr uint16_t kShelf = 20, kItem = 21;
constexpr uint16_t kByCode = 0, kByName = 1, kByPrice = 2;

// The path of the base's NAME.DBS in folder.
inline std::string DbsPath(const std::string& folder) { return folder + "DB.DBS"; }

// Closes every database the test left open (they are closed one by one as
// they become current again).
class DbCloser {
public:
    explicit DbCloser(std::vector<DB_CONTEXT*> contexts = {}) : m_contexts(std::move(contexts)) {}
    ~DbCloser();
    void Add(DB_CONTEXT* context) { m_contexts.push_back(context); }
    // Closes the current database now and forgets it.
    bool CloseCurrent()
    {
        std::erase(m_contexts, _db_current);
        return DbCloseDatabase();
    }

private:
    std::vector<DB_CONTEXT*> m_contexts;
};

// Walks data file `file` of the current database: every header entry is an
// upper bound of its space map page's free values (or the page is missing),
// every allocated data page has a sound directory, at most 1023 slots and
// exactly the free bytes its space map entry says.
::testing::AssertionResult PageInvariantsHold(uint16_t file);

}  // namespace dbtest
