// ACCESS_MORPH: the word dictionary store of a base (reference book type
// 5, "Morph"): its folders are the words of the base's documents. It opens
// in one of two forms and hides which:
// - the record form, a DB_MORPH (engine/wordindex/dbmorph.h) in the folder, to which
//   the word operations go;
// - else the compiled form: the word list "Morph.voc" mapped read-only,
//   words found by text through its block table (engine/wordindex/morphvoc.h), and
//   the word index files beside it (MORPH_FILE_INDEX) for the documents and
//   positions of a word. A word's handle is its entry's offset in the word
//   data. The store makes the word-form dictionary (MORPH_DICT) that
//   resolves query words against it.
//
// Every operation that walks or edits the folder tree answers 0 or none in
// both forms; the compiled form is read-only.
//
// Lifetime: reference counted as every store; CloseDb (also run by the
// destructor) releases the record form, unmaps the word list, releases the
// dictionary and deletes the index. Streams made by CreateSearchCon must be
// deleted before CloseDb. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/wordindex/accdict.h"
#include "engine/folders/accessfolder.h"
#include "engine/wordindex/morphvoc.h"
#include "engine/store/refbookidgroups.h"
#include "platform/win/hresult.h"

class DB_MORPH;
class MORPH_DICT;
class MORPH_FILE_INDEX;

class ACCESS_MORPH : public ACCESS_FOLDER {
public:
    ACCESS_MORPH() = default;
    ACCESS_MORPH(const ACCESS_MORPH&) = delete;
    ACCESS_MORPH& operator=(const ACCESS_MORPH&) = delete;
    ~ACCESS_MORPH() override;

    // Copies the kit kind and the three paths used when the store opens.
    virtual void SetInitDictsParm(const tagINIT_DICTS_PARM* parm);

    // Opens the record form in the folder; failing that, maps "Morph.voc",
    // makes and opens the dictionary and opens the index files: 1, or 0
    // (what the compiled form opened stays until CloseDb).
    int _OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override;
    // Always 1.
    int CloseDb() override;
    // The record form's answer. Else: open with an index; a given path
    // must equal the folder exactly; true for the default and read modes
    // only.
    int IsDbOpen(const char* path, ACC_OPEN_FLAG mode) const override;
    // The record form's answer; else false for writing, true for every
    // other property.
    int IsAvailable(DB_PROPERTY property) override;
    const char* GetDbName() override { return "Morph"; }

    // The dictionary with one more reference and S_OK; none and E_FAIL.
    HRESULT GetMorphDict(MORPH_DICT** dict);
    SEARCH_CON* CreateSearchCon(const REF_BOOK_ID& id, void* context) override;
    // The positions of the groups' words in the document (see
    // MORPH_FILE_INDEX::GetCoord); none without an index.
    A_COORD* GetCoord(uint32_t document, uint32_t field, const FULL_REF_BOOK_ID_ARR3* groups, A_COORD* out,
                      uint32_t distance);

    // Compiled form: words of up to 255 bytes; a longer one is not found.
    uint32_t FindFolderByName(const char* name, int exact) override;
    int EnumerateFoldrerByName(const char* prefix, const char* text, FLDR_NAME_CALLBACK callback,
                               void* user) override;
    REF_BOOK_ID GetFolderId(uint32_t folder) override;
    // Whether the compiled form's index holds the word.
    int CheckFolderId(const REF_BOOK_ID& id) override;

    // The record form's answers; the compiled form's are fixed.
    uint32_t FindFolderById(const REF_BOOK_ID& id) override;
    const char* GetFolderName(uint32_t folder) override;
    uint32_t CreateFolder(const char* name, const REF_BOOK_ID& id) override;
    int DeleteDoc(ClDocId id) override;
    uint32_t GetRootFolder() override;

    // The fixed answers of both forms.
    int CheckId(const REF_BOOK_ID& id) override;
    int DbFlush() override { return 1; }
    int DbUndo() override { return 1; }
    int IsOrderActual() override { return 0; }
    int IsDateActual() override { return 0; }
    int IsFolderEmpty(uint32_t folder) override;
    int CacheStep() override { return 1; }
    uint32_t FindSubFolder(uint32_t folder, const char* name) override;
    uint32_t FindSubFolder(const char* name) override;
    uint32_t GetSubFolder(uint32_t folder, ACC_MODE_FLAG step) override;
    uint32_t GetSubFolder(ACC_MODE_FLAG step) override;
    DBA_ARRAY* GetAllSubFolder(uint32_t folder, DBA_ARRAY* addresses) override;
    int SetCurrentSubFolder(uint32_t folder, uint32_t sub) override;
    int FindSubFolderRecursive(uint32_t folder, uint32_t other) override;
    int AttachSubFolder(uint32_t sub) override;
    int AttachSubFolder(uint32_t parent, uint32_t sub) override;
    int DettachSubFolder(uint32_t sub) override;
    int DettachSubFolder(uint32_t parent, uint32_t sub) override;
    int DeleteFolder(uint32_t parent, uint32_t folder) override;
    int UnConditionalDeleteFolder(uint32_t folder) override;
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
    const char* GetRefItemName(const REF_BOOK_ID& id) override;
    int IsFolderIssue(uint32_t folder) override;
    int IsFolderPresent(uint32_t folder) override;
    int IsDocumentPresent(uint32_t folder) override;
    uint32_t FindDocInFolder(uint32_t folder, uint32_t document, uint32_t field) override;
    uint32_t EnumerateFolderTree(DBA_ARRAY* path, FLDR_ENUM_CALLBACK callback, void* user, uint32_t flags,
                                 FLDR_ENUM_CALLBACK loop, void* loopUser) override;
    uint32_t GetFolderBySubstr(DBA_ARRAY* path, const char* text, uint32_t flags) override;
    const char* GetAllParentNamesByDocId(ClDocId id) override;
    REF_BOOK_ID_ARRAY* GetAllParentIdByDocId(ClDocId id, DBA_ARRAY* addresses, REF_BOOK_ID_ARRAY* ids,
                                             int mode) override;

protected:
    // _OpenDb in the read mode when the default is asked.
    int OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override;
    int GetNumberFilesDB() override { return 4; }
    const char* GetDefaultTitle() override { return nullptr; }
    uint32_t CreateRootFolder() override { return 0; }
    int CacheComplete() override { return 0; }
    // The first word equal to text (exact) or beginning with it; the match
    // is copied back into text, cut to capacity bytes.
    uint32_t FindWord(char* text, size_t capacity, int exact);

private:
    // The compiled form: "Morph.voc", the dictionary and the index files.
    int OpenCompiled();

    DB_MORPH* m_morph = nullptr;
    const uint8_t* m_vocView = nullptr;
    ClMorphVoc m_voc;
    tagINIT_DICTS_PARM m_initDictsParm;
    MORPH_DICT* m_dict = nullptr;
    MORPH_FILE_INDEX* m_index = nullptr;
};
