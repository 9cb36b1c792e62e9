// Test kit for the attributes store: base definition files written into a
// temporary folder, a reference-book store that answers from memory
// (ClFakeRefBook, registered as the maker of every kind while a test
// runs), and a definition-only store (ClDefOnlyStore) for the tests that
// read definitions without a record database.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/tests/defonlystore.h"
#include "recdb/tests/containerkit.h"

namespace attribtest {

using ::ClDefOnlyStore;

// A reference book held in memory: opened and closed by flag, flush and
// undo answering what the test sets, item names by low id. Every store
// made since the last Reset is listed in s_made; closes are logged in order.
class ClFakeRefBook : public ACCESS_FOLDER {
public:
    ClFakeRefBook();
    static std::vector<ClFakeRefBook*> s_made;
    static std::vector<std::string> s_closed;  // key sections, in close order
    static std::vector<std::string> s_deleted; // key sections whose DeleteDoc ran
    static void Reset();

    bool m_open = true;
    int m_flush = 1;
    int m_undo = 1;
    std::map<uint32_t, std::string> m_names;
    // Folders by address: their ids and names.
    std::map<uint32_t, std::pair<REF_BOOK_ID, std::string>> m_folders;

    // Opens a record database of the "refbook" schema in folder, so that
    // documents have records and ids.
    bool OpenRecords(const std::string& folder);
    // Calls the registered callbacks as the store does after attaching or
    // detaching a document.
    void FireAttach(int count, const uint32_t* folders, uint32_t doc);
    void FireDetach(int count, const uint32_t* folders, uint32_t doc);
    bool HasCallbacks() const { return m_attachCallback || m_detachCallback; }
    REF_BOOK_ID GetFolderId(uint32_t folder) override;
    const char* GetFldrText(uint32_t folder, int32_t kind) override;

    int IsDbOpen(const char*, ACC_OPEN_FLAG) const override { return m_open; }
    int IsAvailable(DB_PROPERTY) override { return m_open; }
    int CloseDb() override;
    int DbFlush() override { return m_flush; }
    int DbUndo() override { return m_undo; }
    int DeleteDoc(ClDocId id) override;
    const char* GetDbName() override { return "RefBook"; }
    const char* GetRefItemName(const REF_BOOK_ID& id) override;

    uint32_t GetRootFolder() override { return 0; }
    uint32_t FindSubFolder(uint32_t, const char*) override { return 0; }
    uint32_t FindSubFolder(const char*) override { return 0; }
    uint32_t GetSubFolder(uint32_t, ACC_MODE_FLAG) override { return 0; }
    uint32_t GetSubFolder(ACC_MODE_FLAG) override { return 0; }
    DBA_ARRAY* GetAllSubFolder(uint32_t, DBA_ARRAY*) override { return nullptr; }
    int SetCurrentSubFolder(uint32_t, uint32_t) override { return 0; }
    int FindSubFolderRecursive(uint32_t, uint32_t) override { return 0; }
    uint32_t CreateFolder(const char*, const REF_BOOK_ID&) override { return 0; }
    int AttachSubFolder(uint32_t) override { return 0; }
    int AttachSubFolder(uint32_t, uint32_t) override { return 0; }
    int DettachSubFolder(uint32_t) override { return 0; }
    int DettachSubFolder(uint32_t, uint32_t) override { return 0; }
    int DeleteFolder(uint32_t, uint32_t) override { return 0; }
    int UnConditionalDeleteFolder(uint32_t) override { return 0; }
    uint32_t FindFolderByName(const char*, int) override { return 0; }
    const char* GetFolderName(uint32_t) override { return nullptr; }
    int IsOrderActual() override { return 0; }
    uint32_t GetFolderOrder(uint32_t) override { return 0; }
    uint32_t SetFolderOrder(uint32_t, uint32_t) override { return 0; }
    int CompareFolders(uint32_t, uint32_t) override { return 0; }
    int SortFolders(DBA_ARRAY*, int) override { return 0; }
    int32_t GetNumberSubDocument(uint32_t) override { return 0; }
    int RenameFolder(uint32_t, const char*) override { return 0; }
    uint32_t GetSubDoc(uint32_t, ACC_MODE_FLAG) override { return 0; }
    uint32_t GetSubDoc(ACC_MODE_FLAG) override { return 0; }
    DBA_ARRAY* GetAllSubDoc(uint32_t, DBA_ARRAY*, ClDocIdArr*) override { return nullptr; }
    int AttachDoc(uint32_t, uint32_t) override { return 0; }
    int DettachDoc(uint32_t, uint32_t) override { return 0; }
    int DeleteRBDoc(uint32_t, uint32_t) override { return 0; }
    DBA_ARRAY* GetAllParents(uint32_t, DBA_ARRAY*, int) override { return nullptr; }
    uint32_t FindFolderById(const REF_BOOK_ID&) override { return 0; }
    int IsFolderIssue(uint32_t) override { return 0; }
    int IsFolderPresent(uint32_t) override { return 0; }
    int IsDocumentPresent(uint32_t) override { return 0; }
    int IsFolderEmpty(uint32_t) override { return 0; }
    uint32_t FindDocInFolder(uint32_t, uint32_t, uint32_t) override { return 0; }
    uint32_t EnumerateFolderTree(DBA_ARRAY*, FLDR_ENUM_CALLBACK, void*, uint32_t, FLDR_ENUM_CALLBACK,
                                 void*) override
    {
        return 0;
    }
    uint32_t GetFolderBySubstr(DBA_ARRAY*, const char*, uint32_t) override { return 0; }
    int EnumerateFoldrerByName(const char*, const char*, FLDR_NAME_CALLBACK, void*) override { return 0; }
    const char* GetAllParentNamesByDocId(ClDocId) override { return nullptr; }
    REF_BOOK_ID_ARRAY* GetAllParentIdByDocId(ClDocId, DBA_ARRAY*, REF_BOOK_ID_ARRAY*, int) override
    {
        return nullptr;
    }

protected:
    int OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override;
    int GetNumberFilesDB() override { return 8; }
    const char* GetDefaultTitle() override { return "RefBook"; }
    uint32_t CreateRootFolder() override { return 0; }
};

// Registers ClFakeRefBook as the maker of kinds 1, 2, 4, 6, 7 and 8 for
// its lifetime (the makers before are put back); kind 3 is left without a
// maker and kind 5 with the word dictionary store.
class FakeRefBookMakers {
public:
    FakeRefBookMakers();
    ~FakeRefBookMakers();

private:
    REF_BOOK_MAKER m_before[9] = {};
};

// 32-bit little-endian words as bytes, the way the store's plain files hold them.
std::string Entries(std::initializer_list<uint32_t> words);

// Writes text as the file name in folder; its full path.
std::string WriteFile(const containertest::TempFolder& folder, const std::string& name, const std::string& text);

}  // namespace attribtest
