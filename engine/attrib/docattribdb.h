// DOC_ATTRIBUTES_DB: the attributes store over its record database
// "Attrib" (DOC_ATTRIB_BASE, four data files), with the plain files
// beside it: "Docid.dat", the ids of all documents (8 bytes each: number,
// field id, little-endian, ascending), and one sort file per sortable
// attribute (12 bytes each: number, field id with sub-position 0, rank;
// ascending). Both are rewritten whole by the rules of attrfiles.h.
//
// "Docid.dat" leaves out documents whose "SYSTEMFLAG" has 0x10 in its low
// byte. It is removed while the array runs ahead of the flushed records
// (see ACCESS_DOC_ATTRIBUTES::CreateDoc). A file that is missing (or that
// could not be rewritten and was therefore removed) is rebuilt from the
// records on the next open, and so is one that does not agree with them
// (DocIdListAgrees): the file comes from discs and downloads, and a list
// that lost entries would hide documents from every search. In
// technical mode the store never reads or writes it: whoever fills a base
// writes it once with CreateAllDocsArray and SaveAllDocsArray.
//
// Lifetime: as the store base; the destructor is protected (Release).
// GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/attrib/accessdocattrib.h"

class DOC_ATTRIB_RECORD;

class DOC_ATTRIBUTES_DB : public ACCESS_DOC_ATTRIBUTES {
public:
    DOC_ATTRIBUTES_DB() = default;
    explicit DOC_ATTRIBUTES_DB(const GUID& dbid) : ACCESS_DOC_ATTRIBUTES(dbid) {}

    // Also forgets the current record and the loaded sort file; 8002 when
    // closing failed.
    int CloseDb() override;
    // A stream of all document records in id order; null after 4300 (in
    // the attributes group). The caller deletes it.
    SEARCH_CON* CreateSearchCon(const REF_BOOK_ID& id, void* context) override;

    // "NumberArt" of the SYSTEM record; all ones when it has none.
    uint32_t GetNumberDoc() override;
    // Builds the array from the records (not written).
    ClDocIdArr* CreateAllDocsArray() override;
    // The array, loaded on first use from "Docid.dat" or built.
    ClDocIdArr* GetAllDocsArray() override;
    // Writes "Docid.dat"; true when it was replaced. When it could not be,
    // the old file is removed so that the next open rebuilds it.
    int SaveAllDocsArray() override;
    int RemoveAllDocsFile() override;
    int GetDocNum(ClDocId id) override;
    int GetDocNum(uint32_t dba) override;
    // Writes the current document record: true, else 8016.
    int FlashDocument() override;
    int SetSortIndex(int typeId) override;
    // The rank of the document (sub-position ignored); all ones when absent.
    uint32_t GetDocOrder(ClDocId id) override;
    // Replaces the attribute's sort file; the loaded entries stay. False
    // after 8022 (the old file then stays).
    int WriteSortFile(const ORDER_ART_ID_ARR& entries, ClAttribBase* attrib) override;
    int _GetDocAttribNum(ClDocId& id, ClAttribBase* attrib, int noFallback) override;
    const void* _GetDocAttribId(ClDocId& id, ClAttribBase* attrib, int i, int noFallback) override;
    int CleareDocAttrib(ClDocId id, ClAttribBase* attrib, int i) override;
    int SetDocAttrib(const void* value, ClAttribBase* attrib, int i) override;
    // The document whose source path is path (any case, "/" or "\"); the
    // zero id when none, also after 8018.
    ClDocId FileName2Id(const char* path) override;
    // The stored source path; null when the record is missing, after 8017
    // when attribute 4 is not defined or on an error.
    const char* Id2FileName(ClDocId id) override;

protected:
    ~DOC_ATTRIBUTES_DB() override = default;
    int OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override;
    int GetNumberFilesDB() override { return 4; }

private:
    // The sort file of every sorted attribute opens and is not empty.
    bool CheckSortFile(ACC_OPEN_FLAG mode);
    // Whether "Docid.dat" (its bytes, and ids as decoded) agrees with the
    // records: whole entries strictly ascending, as many as the SYSTEM
    // record counts records (fewer means hidden documents or a lost part:
    // only the records can tell), each naming a record.
    bool DocIdListAgrees(const std::string& bytes, const ClDocIdArr& ids);
    // Whether the store finds the document an id names, as every reader of
    // the list asks for it: its own record by the key, and the record of
    // its field with sub-position 0, where its values live. A damaged store
    // can hold records its key index does not find, or a sub-position
    // record without its document's record; the list names neither.
    bool HoldsDocument(ClDocId id);
    bool ReadSortFile(int typeId);
    DOC_ATTRIB_RECORD* Record();
    void InitMembers();

    DOC_ATTRIB_RECORD* m_current = nullptr;
    int m_sortTypeId = 0;
    std::vector<ORDER_ART_ID> m_sortEntries;
};
