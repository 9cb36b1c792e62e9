// Test kit for the stores: a store of any schema in testdata/schemas made
// by the base maker in a temporary folder (plain files, NAME.STG, or the
// cabinet form packed from a filled plain-file store), a concrete store
// over it (ClTestStore: the store base with a plain DOC_BASE), and the
// error chain read as a list of codes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/accessdocbase.h"
#include "tools/basemaker.h"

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

}  // namespace enginetest
