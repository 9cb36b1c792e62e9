// ClDefOnlyStore: an attributes store without a record database, for the
// tests and the fuzz target that read base definitions only.
#pragma once

#include "engine/attrib/accessdocattrib.h"

// The overrides answer with nothing or with failure and touch no data, so code that works on
// definitions can use the base class without any records.
class ClDefOnlyStore : public ACCESS_DOC_ATTRIBUTES {
public:
    uint32_t GetNumberDoc() override { return 0; }
    ClDocIdArr* CreateAllDocsArray() override { return nullptr; }
    ClDocIdArr* GetAllDocsArray() override { return nullptr; }
    int SaveAllDocsArray() override { return false; }
    int RemoveAllDocsFile() override { return false; }
    // With no documents there is no number to give, and -1 cannot be taken for a valid one, as 0
    // could.
    int GetDocNum(ClDocId) override { return -1; }
    int GetDocNum(uint32_t) override { return -1; }
    int FlashDocument() override { return false; }
    int SetSortIndex(int) override { return false; }
    uint32_t GetDocOrder(ClDocId) override { return 0xFFFFFFFFu; }
    int WriteSortFile(const ORDER_ART_ID_ARR&, ClAttribBase*) override { return false; }
    // The count of 0 agrees with the null value below: a caller that loops over the count never
    // asks for a value.
    int _GetDocAttribNum(ClDocId&, ClAttribBase*, int) override { return 0; }
    const void* _GetDocAttribId(ClDocId&, ClAttribBase*, int, int) override { return nullptr; }
    int CleareDocAttrib(ClDocId, ClAttribBase*, int) override { return false; }
    int SetDocAttrib(const void*, ClAttribBase*, int) override { return false; }
    ClDocId FileName2Id(const char*) override { return ClDocId(); }
    const char* Id2FileName(ClDocId) override { return nullptr; }

protected:
    // Opening is refused, so the store cannot come to hold a database.
    int OpenDb(const char*, ACC_OPEN_FLAG, int32_t) override { return false; }
    int GetNumberFilesDB() override { return 4; }
};

