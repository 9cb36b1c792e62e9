// Test kit for the folder-tree store: a DB_FOLDER over a "RefBook" store
// made by the base maker from a folder-store schema in a temporary folder,
// with helpers that make folders and documents and read a folder's
// sub-folders, documents and closure back by name and number. Each store
// ends with the checker on its closed files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/folders/dbfolder.h"
#include "engine/attrib/refbookinfo.h"
#include "recdb/tests/containerkit.h"

namespace dbfoldertest {

// DB_FOLDER with the store's name and a default title of its own.
class ClTestFolderStore : public DB_FOLDER {
public:
    explicit ClTestFolderStore(const char* title = "Рубрикатор") : m_title(title) {}
    const char* GetDbName() override { return "RefBook"; }

protected:
    const char* GetDefaultTitle() override { return m_title; }

private:
    const char* m_title;
};

class DbFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the store from a schema text (the "refbook" schema unless
    // given) in a new folder, and opens it for writing with its root.
    void MakeAndOpen(const std::string& schemaText = "", bool unique = false);
    // A new store object over the made files; true when it opened.
    bool Open(ACC_OPEN_FLAG mode);
    // Releases the store; the checker then judges its files (unless a
    // test asks otherwise by clearing m_check).
    void Close();

    // A new folder (new id) attached to parent (none when 0).
    uint32_t Folder(const char* name, uint32_t parent);
    // A new document record of that number attached to folder (none when 0).
    uint32_t Doc(uint32_t number, uint32_t folder);
    // The document numbers of a folder's closure, and of its direct documents.
    std::set<uint32_t> Closure(uint32_t folder);
    std::set<uint32_t> Direct(uint32_t folder);
    // The names of a folder's sub-folders.
    std::set<std::string> SubNames(uint32_t folder);
    // The folder's "NumSubFolder".
    uint32_t Count(uint32_t folder);
    std::string Dbs() const { return m_folder->Path() + "REFBOOK.DBS"; }

    std::unique_ptr<containertest::TempFolder> m_folder;
    ClRefBookInfo m_info;
    ClTestFolderStore* m_store = nullptr;
    uint32_t m_root = 0;
    bool m_check = true;
};

}  // namespace dbfoldertest
