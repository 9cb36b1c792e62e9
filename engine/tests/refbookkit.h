// Test kit for the reference-book stores made through the maker of their
// kind (classifier, numbers, dates, references): a store made by the base
// maker from its schema in plain files or NAME.STG, opened through its
// own OpenDb; the cabinet form is packed from the filled plain files and
// opened read-only. Each store ends with the checker on its closed files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/folders/dbrefbook.h"
#include "engine/attrib/refbookinfo.h"
#include "recdb/tests/containerkit.h"

namespace refbooktest {

enum class Container { kPlain, kStg, kCabinet };

// "plain", "stg" or "cabinet", for the names of parameterised tests.
std::string ContainerName(const ::testing::TestParamInfo<Container>& info);

class RefBookTest : public ::testing::TestWithParam<Container> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the store name of testdata/schemas/schema.schema (in NAME.STG
    // for that container, else in plain files) and opens it in the
    // default mode, which makes its root; then for editing.
    void Make(REF_BOOK_TYPE kind, const char* schema, const char* name);
    // A new store of the kind (its maker) opened over folder in mode
    // through its OpenDb; true when it opened.
    bool Open(ACC_OPEN_FLAG mode, const std::string& folder);
    // Flushes, closes and opens the store again in the default mode, from
    // the cabinet form when that is the container.
    void Reopen();
    // Releases the store; the checker then judges its files when no error
    // is left on the chain.
    void Close();
    // A new folder (new id unless given) attached to parent (the root when 0).
    uint32_t Folder(const char* name, uint32_t parent = 0, const REF_BOOK_ID& id = EMPTY_BOOK_ID);

    containertest::TempFolder m_folder;
    containertest::TempFolder m_packed;
    ClRefBookInfo m_info;
    DB_REF_BOOK* m_store = nullptr;
    std::string m_name;
    std::string m_opened;  // the folder the store was opened from
};

}  // namespace refbooktest
