// The record database of the bookmarks store:
//
// BOK_MARK_RECORD, the document record of a bookmark: its id (the target
// document's number and a field id of its own), its name "DocName" and its
// position "DocParm", an opaque blob of at most the field's maximum
// length, which the store's dictionary sets.
//
// BOK_MARK_DATA_BASE, the binders' database whose document records are
// such records. A bookmark record is inserted with exactly the id given:
// no numbering and no look for an existing record (the store picks a free
// field id first); when it cannot be made and indexed nothing is left and
// 7360 is recorded.
//
// Ownership and lifetime as FOLDER_DATA_BASE (engine/folders/folderdb.h). The
// stored name and position are outside data handed back as they are;
// their lengths never pass the fields' slots. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/store/docrecords.h"
#include "engine/folders/portfoliodb.h"

struct BOK_MARK_RECORD_FIELDS {
    DB_STRING_FIELD m_docName{"DocName"};
    DB_BYTE_FIELD m_position{"DocParm"};
};

class BOK_MARK_RECORD : public BOK_MARK_RECORD_FIELDS, public DOC_RECORD {
public:
    using DOC_RECORD::DOC_RECORD;

    // Each positions the record on the address first and fails (false or
    // null) when it cannot.
    // The name; null when it cannot be read.
    const char* GetName(uint32_t address);
    bool SetName(uint32_t address, const char* name);
    // The position and its length (valid until the record moves); null
    // when it cannot be read.
    const void* GetPosition(uint32_t address, uint32_t* length);
    // Writes the position (at most GetMaxPosition bytes).
    bool SetPosition(uint32_t address, const void* bytes, uint32_t length);
    uint32_t GetMaxPosition() const { return m_position.GetMaxLength(); }

protected:
    // The document fields with "DocName" and "DocParm": 0, or -1 after 7102.
    int AddOwnFields() override;

private:
    bool Position(uint32_t address);
    // Writes the positioned record: true when no error was recorded.
    bool Write();
};

class BOK_MARK_DATA_BASE : public PORTFOLIO_DATA_BASE {
public:
    using PORTFOLIO_DATA_BASE::PORTFOLIO_DATA_BASE;

    // Creates the record for exactly id and indexes it; it becomes
    // current. 0, or -1 after 7360 with no record left behind.
    int AddDoc(ClDocId id) override;
    DOC_RECORD* NewDocRecord() override;

    BOK_MARK_RECORD* GetBookMarkRecord() const { return static_cast<BOK_MARK_RECORD*>(GetDocRecord()); }
};
