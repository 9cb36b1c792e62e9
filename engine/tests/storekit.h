// Test kit for the stores: a store of any schema in testdata/schemas made
// by the base maker in a temporary folder (plain files, NAME.STG, or the
// cabinet form packed from a filled plain-file store), a concrete store
// over it (ClTestStore: the store base with a plain DOC_BASE), and the
// error chain read as a list of codes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/store/accessdocbase.h"
#include "recdb/tests/containerkit.h"
#include "tools/basemaker.h"

// Ids print as (document, field id in hexadecimal).
void PrintTo(const ClDocId& id, std::ostream* out);

namespace enginetest {

// Every store kind the engine opens: the schema and the store's name.
struct StoreKind {
    const char* schema;
    const char* name;
    int files;
};
extern const StoreKind kStoreKinds[];
extern const size_t kStoreKindCount;

// Makes the store NAME of testdata/schemas/SCHEMA.schema in folder: empty
// on success, else the maker's message.
std::string MakeStore(const std::string& schema, const std::string& folder, const std::string& name,
                      ClBaseForm form = ClBaseForm::kPlainFiles);

// The id of a base other than the one a bookmark store belongs to.
constexpr uint32_t kOtherBase = 0x8000000;

// The error chain's codes, oldest first.
std::vector<uint16_t> ChainCodes();

// The store base over a DOC_BASE of its own name; opening checks the
// project given at construction.
class ClTestStore : public ACCESS_DOC_BASE {
public:
    ClTestStore(const char* name, int files, uint16_t project = 0) : m_name(name), m_files(files), m_project(project)
    {
    }
    const char* GetDbName() override { return m_name.c_str(); }
    int GetNumberFilesDB() override { return m_files; }
    // Records every FinalRelease (the object is gone afterwards).
    static int s_finalReleases;
    static bool s_openAtFinalRelease;

protected:
    int OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override;
    void FinalRelease() override;

private:
    std::string m_name;
    int m_files;
    uint16_t m_project;
};

// A fresh store of a schema per test in a temporary folder, opened through
// ClTestStore; the chain is emptied before and after, and the closed store
// must satisfy the checker at the end.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the store (the "refbook" schema's "RefBook" unless said) in a
    // new folder; a store made before is closed and checked first.
    void Make(const char* schema = "refbook", const char* name = "RefBook", int files = 8);
    // Closes the store and lets the checker judge its files.
    void Finish();
    // Opens a new store object over it (closing the previous one).
    void Open(ACC_OPEN_FLAG mode, uint16_t project = 0);
    void Close();
    // Creates each id (failing the test when one cannot be made).
    void Add(const std::vector<ClDocId>& ids);
    // Every record's id in index order.
    std::vector<ClDocId> Ids();
    DOC_BASE* Db() const { return m_store->GetDb(); }
    std::string Folder() const { return m_folder->Path(); }

    std::unique_ptr<containertest::TempFolder> m_folder;
    std::string m_name;
    int m_files = 0;
    ClTestStore* m_store = nullptr;
};

}  // namespace enginetest
