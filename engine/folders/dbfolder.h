// DB_FOLDER: the folder-tree store over one record database
// (FOLDER_DATA_BASE). It opens the store and finds or creates its root,
// creates, renames, finds, attaches, detaches and deletes folders,
// attaches documents while keeping every folder's closure (the documents
// attached to it or to any folder below it, "GrandParentFolderField"),
// answers parent queries, hands out a folder's documents as a stream,
// walks and searches the tree and caches the root's sub-folders in idle
// steps. Every special store derives from it and supplies GetDbName and
// GetDefaultTitle.
//
// Pending errors: an operation fails at once (0, null or false) while the
// error chain holds an error, except CloseDb (which clears it),
// OpenFolder, CloseFolder, FindSubFolder, GetSubFolder, GetFolderId, the
// order operations, IsFolderEmpty, DeleteCurrentDoc, CompareFolders and
// SortFolders. Failures record the folder group's codes (7000).
//
// The tree stays free of cycles: AttachSubFolder refuses a parent at or
// below the child (7202), and the walks over parent links keep a visited
// set, so a cycle already on disk ends them. A folder's closure follows
// it when it is attached to or detached from a parent: the new ancestors
// gain its documents, the old ones lose those that no other path still
// holds there.
//
// Lifetime: as every store (reference counted). The PARENT_FOLDER cursor
// is made on the first open (ConstructParentFolder) and lives as long as
// the store; the root is known from the first GetRootFolder until
// CloseDb; the cache of the root's sub-folders lives as long as the
// store object and is never refreshed. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/folders/accessfolder.h"
#include "engine/folders/folderdb.h"
#include "engine/folders/parentfolder.h"

class DB_FOLDER : public ACCESS_FOLDER {
public:
    // The number of sub-folders one cache step reads.
    static int m_nCacheStep;

    DB_FOLDER();
    DB_FOLDER(const DB_FOLDER&) = delete;
    DB_FOLDER& operator=(const DB_FOLDER&) = delete;
    ~DB_FOLDER() override;

    // DB_FOLDER's own open, then, when the store has no root (7042 or
    // 7031), the root made: a store not asked for writing is reopened
    // writable for it and then reopened as asked. False after 7040.
    int _OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override;
    // Clears the error chain, forgets the root, closes the cursor and the
    // database: false after 7028. The cache is kept.
    int CloseDb() override;
    int DbUndo() override;
    int DeleteCurrentDoc() override;
    int GetNumberFilesDB() override { return 8; }
    // The documents of the closure of the folder with that id, in
    // document-id order, without coordinates; the caller deletes it. Null
    // when there is no such folder, and after 4300 on a failure.
    SEARCH_CON* CreateSearchCon(const REF_BOOK_ID& id, void* context) override;

    uint32_t GetRootFolder() override;
    uint32_t FindSubFolder(uint32_t folder, const char* name) override;
    uint32_t FindSubFolder(const char* name) override;
    uint32_t GetSubFolder(uint32_t folder, ACC_MODE_FLAG step) override;
    uint32_t GetSubFolder(ACC_MODE_FLAG step) override;
    // The root's sub-folders come from the completed cache once a cache
    // step has run.
    DBA_ARRAY* GetAllSubFolder(uint32_t folder, DBA_ARRAY* addresses) override;
    int SetCurrentSubFolder(uint32_t folder, uint32_t sub) override;
    int FindSubFolderRecursive(uint32_t folder, uint32_t other) override;
    uint32_t CreateFolder(const char* name, const REF_BOOK_ID& id) override;
    int AttachSubFolder(uint32_t sub) override;
    int AttachSubFolder(uint32_t parent, uint32_t sub) override;
    int DettachSubFolder(uint32_t sub) override;
    int DettachSubFolder(uint32_t parent, uint32_t sub) override;
    int DeleteFolder(uint32_t parent, uint32_t folder) override;
    int UnConditionalDeleteFolder(uint32_t folder) override;
    uint32_t FindFolderByName(const char* name, int exact) override;
    const char* GetFolderName(uint32_t folder) override;
    int IsOrderActual() override;
    uint32_t GetFolderOrder(uint32_t folder) override;
    uint32_t SetFolderOrder(uint32_t folder, uint32_t order) override;
    int CompareFolders(uint32_t first, uint32_t second) override;
    int SortFolders(DBA_ARRAY* addresses, int type) override;
    int32_t GetNumberSubDocument(uint32_t folder) override;
    int RenameFolder(uint32_t folder, const char* name) override;
    uint32_t GetSubDoc(uint32_t folder, ACC_MODE_FLAG step) override;
    uint32_t GetSubDoc(ACC_MODE_FLAG step) override;
    DBA_ARRAY* GetAllSubDoc(uint32_t folder, DBA_ARRAY* addresses, ClDocIdArr* ids) override;
    int AttachDoc(uint32_t folder, uint32_t document) override;
    int DettachDoc(uint32_t folder, uint32_t document) override;
    int DeleteRBDoc(uint32_t folder, uint32_t document) override;
    DBA_ARRAY* GetAllParents(uint32_t folder, DBA_ARRAY* addresses, int recursive) override;
    uint32_t FindFolderById(const REF_BOOK_ID& id) override;
    const char* GetRefItemName(const REF_BOOK_ID& id) override;
    REF_BOOK_ID GetFolderId(uint32_t folder) override;
    int IsFolderIssue(uint32_t folder) override;
    int IsFolderPresent(uint32_t folder) override;
    int IsDocumentPresent(uint32_t folder) override;
    int IsFolderEmpty(uint32_t folder) override;
    uint32_t FindDocInFolder(uint32_t folder, uint32_t document, uint32_t field) override;
    uint32_t EnumerateFolderTree(DBA_ARRAY* path, FLDR_ENUM_CALLBACK callback, void* user, uint32_t flags,
                                 FLDR_ENUM_CALLBACK loop, void* loopUser) override;
    uint32_t GetFolderBySubstr(DBA_ARRAY* path, const char* text, uint32_t flags) override;
    int EnumerateFoldrerByName(const char* lower, const char* upper, FLDR_NAME_CALLBACK callback,
                               void* user) override;
    int FindSubstrInName(uint32_t folder, const char* text, uint32_t flags) override;
    const char* GetAllParentNamesByDocId(ClDocId id) override;
    REF_BOOK_ID_ARRAY* GetAllParentIdByDocId(ClDocId id, DBA_ARRAY* addresses, REF_BOOK_ID_ARRAY* ids,
                                             int mode) override;
    int CacheStep() override;

    virtual int OpenFolder(uint32_t folder);
    virtual int CloseFolder();

    // Attaches without refusing a parent at or below the child, so that
    // tests can put a cycle on disk; nothing else may call it.
    int TestAttachSubFolderUnguarded(uint32_t parent, uint32_t sub);

    FOLDER_DATA_BASE* GetFolderDb() const { return static_cast<FOLDER_DATA_BASE*>(GetDb()); }
    // Set by DettachDoc when the document is still held by another folder.
    bool IsHeldElsewhere() const { return m_heldElsewhere; }

protected:
    // Closes an open store first (unless it is open on this path in this
    // mode), makes the database, opens it, takes over its link and asks
    // for the root once (its errors stay). False with 7029 alone on the
    // chain.
    int OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override;
    // Names a folder after the title with ROOT_BOOK_ID in an empty store,
    // or gives the folder with that id the title: the root, or 0 after 7032.
    uint32_t CreateRootFolder() override;
    int CacheComplete() override;
    virtual int CreateDataBaseObject(ACC_OPEN_FLAG mode, int32_t param);
    virtual PARENT_FOLDER* ConstructParentFolder();

    PARENT_FOLDER* Parent() const { return m_parentFolder.get(); }
    FOLDER_RECORD* FolderRecord() const { return GetFolderDb() ? GetFolderDb()->GetFolderRecord() : nullptr; }

private:
    // The closure's documents of folder; false after a failure.
    bool ClosureOf(uint32_t folder, std::vector<uint32_t>* documents);
    // Adds the documents to the closures of each folder: false after 7123.
    bool AddToClosures(const std::vector<uint32_t>& folders, const std::vector<uint32_t>& documents);
    // Folder and all its ancestors (empty after a failure).
    std::vector<uint32_t> WithAncestors(uint32_t folder);
    // Takes each document out of the closures of folders (folder then its
    // ancestors) unless a folder that holds it directly, or an ancestor of
    // one, is among them.
    bool RemoveUnheld(const std::vector<uint32_t>& folders, const std::vector<uint32_t>& documents, bool* held);
    // The folders that hold the document directly; false after 7231.
    bool DirectHolders(uint32_t document, std::vector<uint32_t>* folders);
    // The closure follows a sub-folder attached to or detached from parent.
    bool MendClosuresOnAttach(uint32_t parent, uint32_t sub);
    bool MendClosuresOnDetach(uint32_t parent, uint32_t sub);
    // After a sub-folder was attached to or detached from parent (changed
    // false: it failed), the closures follow; 7202 or 7207 when they
    // cannot.
    bool ClosuresFollow(bool changed, uint32_t parent, uint32_t sub, bool attached);
    // The detach of a sub-folder from a parent, its closure following.
    bool DetachWithClosure(uint32_t parent, uint32_t sub);
    // One level of a deletion: the folder removed from parent, or deleted
    // with everything below it when parent is its only parent. deleting
    // holds the folders being deleted, so a cycle ends.
    bool DeleteStep(uint32_t parent, uint32_t folder, std::vector<uint32_t>& deleting);
    // The parent's count one lower (a folder deleted from it).
    bool LowerSubFolderCount(uint32_t parent);
    // The folder's direct parents in link order; false after 7231.
    bool DirectParents(uint32_t folder, std::vector<uint32_t>* parents);
    bool IsOpenStore() const { return IsDbOpen(nullptr, ACC_OPEN_DEFAULT) != 0; }

    std::unique_ptr<PARENT_FOLDER> m_parentFolder;
    INVERT_FOLDER_FIELD* m_invertField = nullptr;
    bool m_heldElsewhere = false;
};

// ACC_MODE_FLAG as the record database's step: first, next, previous,
// last; any other value is next.
int16_t FldrDbStep(ACC_MODE_FLAG step);
