// ACCESS_FOLDER: the store of one reference book, a tree of folders with
// documents attached to folders, over the store base. Folders and documents
// are named by their record addresses (0 for none), valid while the store is
// open; a folder's stable name is its REF_BOOK_ID. The folder store over a
// record database implements the abstract operations; the special stores
// derive from it. This class holds what every folder store shares: the
// title, the folder texts, the attach and detach callbacks, a document
// turned into a bookmark, and the copying of folders and documents from
// another store (Paste, CopyFolderParm).
//
// Lifetime: as the store base (reference counted). The reference-book
// description is not owned and must outlive the store. Copying copies
// every member as it is, pointers included. GUI thread only.
//
// Failures record the folder group's codes (7000) and answer 0, false or
// null.
#pragma once

#include <cstdint>
#include <vector>

#include "common/model/coord.h"
#include "common/model/docid.h"
#include "engine/store/accessdocbase.h"
#include "engine/store/refbookid.h"

class ACCESS_FOLDER;
class CAccMultyDB;
class ClRefBookInfo;

// Called after documents are attached to or detached from folders: the
// store, the count of folders, their addresses, the document, the user value.
using FLDR_DOC_CALLBACK = void (*)(ACCESS_FOLDER* store, int count, const uint32_t* folders, uint32_t document,
                                   void* user);
// Called for each folder of a walk: the folder, its parent, the level, the
// user value; a non-zero answer stops the walk and becomes its answer.
using FLDR_ENUM_CALLBACK = int (*)(uint32_t folder, uint32_t parent, int level, void* user);
// Called for each folder of a name range with the user value.
using FLDR_NAME_CALLBACK = int (*)(uint32_t folder, void* user);

// The ids of folders, as GetAllParentIdByDocId hands them out.
using REF_BOOK_ID_ARRAY = CArray<REF_BOOK_ID, const REF_BOOK_ID&>;

// The attribute kinds of GetFldrText and SetAttrValue.
enum : int32_t { FLDR_ATTR_NAME = 1, FLDR_ATTR_ORDER = 5 };
// Flags of Paste: 2 no deeper levels, 8 no documents, 0x8000000 the source
// belongs to another base (nothing is pasted here).
enum : uint32_t { FLDR_PASTE_NO_SUBFOLDERS = 2, FLDR_PASTE_NO_DOCS = 8, FLDR_PASTE_OTHER_BASE = 0x8000000 };

class ACCESS_FOLDER : public ACCESS_DOC_BASE {
public:
    ACCESS_FOLDER() = default;
    ACCESS_FOLDER(const ACCESS_FOLDER&) = default;
    ACCESS_FOLDER& operator=(const ACCESS_FOLDER&) = default;
    ~ACCESS_FOLDER() override;

    // An empty text records 7041 then 7039; a closed store 7068 then 7039;
    // a failed write 7302 then 7039. The root is renamed to the text; an
    // empty store (7042) is no failure. True when no error is left.
    virtual int SetTitle(const char* title);
    virtual uint32_t GetRootFolder() = 0;
    virtual uint32_t FindSubFolder(uint32_t folder, const char* name) = 0;
    virtual uint32_t FindSubFolder(const char* name) = 0;
    virtual uint32_t GetSubFolder(uint32_t folder, ACC_MODE_FLAG step) = 0;
    virtual uint32_t GetSubFolder(ACC_MODE_FLAG step) = 0;
    virtual DBA_ARRAY* GetAllSubFolder(uint32_t folder, DBA_ARRAY* addresses) = 0;
    virtual int SetCurrentSubFolder(uint32_t folder, uint32_t sub) = 0;
    virtual int FindSubFolderRecursive(uint32_t folder, uint32_t other) = 0;
    virtual uint32_t CreateFolder(const char* name, const REF_BOOK_ID& id) = 0;
    virtual int AttachSubFolder(uint32_t sub) = 0;
    virtual int AttachSubFolder(uint32_t parent, uint32_t sub) = 0;
    virtual int DettachSubFolder(uint32_t sub) = 0;
    virtual int DettachSubFolder(uint32_t parent, uint32_t sub) = 0;
    virtual int DeleteFolder(uint32_t parent, uint32_t folder) = 0;
    virtual int UnConditionalDeleteFolder(uint32_t folder) = 0;
    virtual uint32_t FindFolderByName(const char* name, int exact) = 0;
    virtual const char* GetFolderName(uint32_t folder) = 0;
    virtual int IsOrderActual() = 0;
    virtual uint32_t GetFolderOrder(uint32_t folder) = 0;
    virtual uint32_t SetFolderOrder(uint32_t folder, uint32_t order) = 0;
    virtual int CompareFolders(uint32_t first, uint32_t second) = 0;
    virtual int SortFolders(DBA_ARRAY* addresses, int type) = 0;
    virtual uint32_t GetFolderDate(uint32_t folder);
    virtual int IsDateActual();
    virtual int32_t GetNumberSubDocument(uint32_t folder) = 0;
    virtual int RenameFolder(uint32_t folder, const char* name) = 0;
    virtual uint32_t GetSubDoc(uint32_t folder, ACC_MODE_FLAG step) = 0;
    virtual uint32_t GetSubDoc(ACC_MODE_FLAG step) = 0;
    virtual DBA_ARRAY* GetAllSubDoc(uint32_t folder, DBA_ARRAY* addresses, ClDocIdArr* ids) = 0;
    virtual int AttachDoc(uint32_t folder, uint32_t document) = 0;
    virtual int DettachDoc(uint32_t folder, uint32_t document) = 0;
    virtual int DeleteRBDoc(uint32_t folder, uint32_t document) = 0;
    virtual DBA_ARRAY* GetAllParents(uint32_t folder, DBA_ARRAY* addresses, int recursive) = 0;
    virtual uint32_t FindFolderById(const REF_BOOK_ID& id) = 0;
    virtual const char* GetRefItemName(const REF_BOOK_ID& id) = 0;
    // True when a folder has the id.
    virtual int CheckFolderId(const REF_BOOK_ID& id);
    virtual REF_BOOK_ID GetFolderId(uint32_t folder) = 0;
    virtual int IsFolderIssue(uint32_t folder) = 0;
    virtual int IsFolderPresent(uint32_t folder) = 0;
    virtual int IsDocumentPresent(uint32_t folder) = 0;
    virtual int IsFolderEmpty(uint32_t folder) = 0;
    virtual uint32_t FindDocInFolder(uint32_t folder, uint32_t document, uint32_t field) = 0;
    virtual uint32_t EnumerateFolderTree(DBA_ARRAY* path, FLDR_ENUM_CALLBACK callback, void* user, uint32_t flags,
                                         FLDR_ENUM_CALLBACK loop, void* loopUser) = 0;
    virtual uint32_t GetFolderBySubstr(DBA_ARRAY* path, const char* text, uint32_t flags) = 0;
    virtual int EnumerateFoldrerByName(const char* lower, const char* upper, FLDR_NAME_CALLBACK callback,
                                       void* user) = 0;
    // Without a progress counter, which nothing attaches: false.
    virtual int FindSubstrInName(uint32_t folder, const char* text, uint32_t flags);
    virtual const char* GetAllParentNamesByDocId(ClDocId id) = 0;
    // The ids of the folders (the root left out) that hold the document
    // records matching id by mode (4, 5, 6); the id array.
    virtual REF_BOOK_ID_ARRAY* GetAllParentIdByDocId(ClDocId id, DBA_ARRAY* addresses, REF_BOOK_ID_ARRAY* ids,
                                                     int mode) = 0;
    // Kind 1: the folder's name. Kind 5: when the tree keeps order numbers,
    // the number in decimal in one buffer shared by all stores (overwritten
    // by the next such call); else null.
    virtual const char* GetFldrText(uint32_t folder, int32_t kind);
    // Kind 1 renames the folder to value (a text); other kinds: false.
    virtual int SetAttrValue(uint32_t folder, int32_t kind, const void* value);
    virtual int SetUserData(uint32_t folder, const void* data, uint32_t length);
    virtual const void* GetUserData(uint32_t folder, uint32_t* length);
    // Copies folders and documents of source into target (see accessfolder.cc).
    virtual int Paste(uint32_t target, ACCESS_FOLDER* source, int folderCount, const uint32_t* folders, int docCount,
                      const uint32_t* documents, uint32_t flags, CAccMultyDB* base, CAccMultyDB* sourceBase);
    // The document's id; without a document number 7060 and 7470 and
    // false. The name is null and the data four zero bytes.
    virtual int ConvertToBookmark(uint32_t document, uint32_t unused, ClDocId* id, const char** name,
                                  const void** data, uint32_t* length);
    virtual int CacheStep();
    // Copies the name, user data, order number (when the source keeps them)
    // and date (when both keep them) of source's folder onto target: true
    // when every step succeeded.
    virtual int CopyFolderParm(uint32_t target, ACCESS_FOLDER* source, uint32_t folder);

protected:
    virtual const char* GetDefaultTitle() = 0;
    virtual uint32_t CreateRootFolder() = 0;
    virtual void OnDetachDoc(int count, const uint32_t* folders, uint32_t document);
    virtual void OnAttachDoc(int count, const uint32_t* folders, uint32_t document);
    virtual int SetFolderDate(uint32_t folder, uint32_t date);
    virtual int CacheComplete();
    // ConvertToBookmark's answer for the document id.
    int BookmarkOf(ClDocId docId, ClDocId* id, const char** name, const void** data, uint32_t* length);

public:
    // The stored title when not empty, else the description's, else the
    // class's; null after 7068 and 7069 when the store is closed.
    const char* GetTitle();
    void SetRefBookInfo(ClRefBookInfo* info) { m_refBookInfo = info; }
    ClRefBookInfo* GetRefBookInfo() const { return m_refBookInfo; }
    const char* GetKeyRefBook() const;
    int32_t GetCreateType() const;
    void SetAttachDocCallback(FLDR_DOC_CALLBACK callback, void* user);
    void SetDetachDocCallback(FLDR_DOC_CALLBACK callback, void* user);
    void StartProgress(uint32_t folder) { m_progressFolder = folder; }
    // Without a progress counter (nothing attaches one) no effect.
    void IncProgress(uint32_t folder);

protected:
    bool GetFlgUnique() const;

    // Always none: nothing in the system attaches a progress counter.
    struct PROGRESS {
        int32_t position;
        int32_t stop;
    }* m_progress = nullptr;
    uint32_t m_rootFolder = 0;
    uint32_t m_progressFolder = 0;
    ClRefBookInfo* m_refBookInfo = nullptr;
    DBA_ARRAY* m_cacheRoot = nullptr;
    uint32_t m_cacheLast = 0;
    bool m_cacheComplete = false;
    FLDR_DOC_CALLBACK m_detachCallback = nullptr;
    void* m_detachUser = nullptr;
    FLDR_DOC_CALLBACK m_attachCallback = nullptr;
    void* m_attachUser = nullptr;

private:
    // Paste below the source folders of path (the folders being copied,
    // from a listed one down): a folder met again on it lies on a cycle of
    // the source and is not copied again.
    void PasteOnPath(uint32_t target, ACCESS_FOLDER* source, int folderCount, const uint32_t* folders, int docCount,
                     const uint32_t* documents, uint32_t flags, std::vector<uint32_t>* path);
};
