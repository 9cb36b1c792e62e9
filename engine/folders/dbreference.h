// DB_REFERENCE: the references store (reference book kind 7, "InvRef"):
// one folder per document that has references, under the root, whose id
// is the document's REF_BOOK_ID and whose name is its document and field
// numbers joined by "." ("1234.0"); under it one record per linked
// document, keyed by the linked document's number and a field id unique
// among that document's records (GetNewUniqueField), with the reference
// type bits and the link's position in the text. It opens read-only
// unless asked otherwise, as the classifier does.
//
// Reference type bits, each with its keyword (the name without "REF_TYPE_").
// Lifetime: as every store. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/folders/dbrefbook.h"
#include "engine/folders/referencedb.h"

enum : uint32_t {
    REF_TYPE_NONE = 1,
    REF_TYPE_AVOID = 2,
    REF_TYPE_PAVOID = 4,
    REF_TYPE_CHANGE = 8,
    REF_TYPE_NOTACTUAL = 16,
    REF_TYPE_OLDVERSION = 32,
};

class DB_REFERENCE : public DB_REF_BOOK {
public:
    // ConvertToBookmark's flag: the handle is a folder, not a record.
    static constexpr uint32_t kBookmarkFolder = 4;

    DB_REFERENCE() = default;

    const char* GetDbName() override { return "InvRef"; }

    // A reference from document from to document to: the folder of from
    // (found, or made and attached to the root), then a record of to with
    // a new unique field id attached to it, with the type keyword's bits
    // and the position. The record's handle; 0 after 7054 on any failure,
    // and when no field id is left for to, nothing is created.
    uint32_t CreateReference(const ClDocId* from, const ClDocId* to, const char* position, const char* type);
    // Opens the folder of the document as the open folder: 1, else 0.
    int OpenTarget(const ClDocId* id);
    // The record's position text; null when it cannot be positioned on or
    // the store keeps no positions.
    const char* GetRefPosition(uint32_t record);
    // The record's type bits; 0 when it cannot be positioned on, all ones
    // when the value cannot be read (the cause on the chain).
    uint32_t GetReferenceType(uint32_t record);
    // Write the field of the current record (the one just created): true
    // on success. Without "RefPosition" in the store the position is
    // dropped and the answer is true.
    int SetReferenceType(uint32_t bits);
    int SetRefPosition(const char* text);
    // The keyword's bit, compared exactly; 0 for any other text.
    static uint32_t RefTypStr2Dig(const char* keyword);
    // The caption of a set of bits.
    static const char* GetReferenceTypeText(uint32_t bits);
    // With kBookmarkFolder the handle is a folder and the document id is
    // made from its id; otherwise the record's id. As the base store does
    // (7060 and 7470 without a document number).
    int ConvertToBookmark(uint32_t handle, uint32_t flags, ClDocId* id, const char** name, const void** data,
                          uint32_t* length) override;

    REFERENCE_DATA_BASE* pGetDb() const { return static_cast<REFERENCE_DATA_BASE*>(GetDb()); }

protected:
    const char* GetDefaultTitle() override;
    // A REFERENCE_DATA_BASE on the store's full name.
    int CreateDataBaseObject(ACC_OPEN_FLAG mode, int32_t param) override;

private:
    // CreateReference's steps: the record's handle, 0 on a failure.
    uint32_t AddReference(const ClDocId& from, const ClDocId& to, const char* position, const char* type);
    REFERENCE_RECORD* Record() const { return pGetDb() ? pGetDb()->GetReferenceRecord() : nullptr; }
};
