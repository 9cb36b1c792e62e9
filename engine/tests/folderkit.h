// Test kit for the folder stores: a store made by the base maker from a
// folder-store schema text (as kept, or with one edit) in a temporary
// folder, opened through a minimal store over FOLDER_DATA_BASE, with a
// PARENT_FOLDER cursor on it; closed stores end with the checker.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/store/accessdocbase.h"
#include "engine/folders/folderdb.h"
#include "engine/folders/parentfolder.h"
#include "recdb/tests/containerkit.h"
#include "tools/basemaker.h"

namespace foldertest {

// A schema of testdata/schemas with every whole word from replaced by to
// (an empty to drops the lines that hold the word).
std::string EditedSchema(const std::string& schema, const std::string& from, const std::string& to);

// The schema text with the n-th (from 0) line equal to line dropped.
std::string DropLine(std::string text, const std::string& line, int n);

// The store base over a FOLDER_DATA_BASE of its own name.
class ClFolderTestStore : public ACCESS_DOC_BASE {
public:
    const char* GetDbName() override { return "RefBook"; }
    int GetNumberFilesDB() override { return 8; }
    FOLDER_DATA_BASE* Folders() const { return static_cast<FOLDER_DATA_BASE*>(GetDb()); }

protected:
    int OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override;
};

class FolderStoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes "RefBook" from the schema text in a new folder.
    void MakeText(const std::string& text, ClBaseForm form = ClBaseForm::kPlainFiles);
    void Make(const std::string& schema = "refbook") { MakeText(SchemaText(schema)); }
    static std::string SchemaText(const std::string& schema);
    // Opens a new store object over folder (the store's own unless given);
    // true when it opened.
    bool Open(ACC_OPEN_FLAG mode, const std::string& folder = "");
    // Closes the store; the checker then judges its files.
    void Close();
    FOLDER_DATA_BASE* Db() const { return m_store->Folders(); }
    // A new folder with a new id (or the one given) attached to parent
    // (none when 0).
    uint32_t Folder(const char* name, uint32_t parent, const REF_BOOK_ID& id = EMPTY_BOOK_ID);
    // The root: named "Root" with ROOT_BOOK_ID.
    uint32_t Root();
    uint32_t SystemOrder();
    std::vector<uint8_t> Reserved();
    std::string Path() const { return m_folder->Path(); }

    std::unique_ptr<containertest::TempFolder> m_folder;
    ClFolderTestStore* m_store = nullptr;
    PARENT_FOLDER m_parent;
    std::string m_checked;  // the files the checker judges on close
};

}  // namespace foldertest
