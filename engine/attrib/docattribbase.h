// DOC_ATTRIB_BASE: the record database of the attributes store, the
// document store whose document record carries the attribute values
// (DOC_ATTRIB_RECORD) and which adds the path index "SysFieldPath".
//
// Lifetime as DOC_BASE: made by the store's open, ended with Destroy,
// which deletes the path index before the document store's objects.
#pragma once

#include <cstdint>

#include "engine/attrib/docattribrecord.h"
#include "engine/store/docbase.h"

class DOC_ATTRIB_BASE : public DOC_BASE {
public:
    using DOC_BASE::DOC_BASE;
    ~DOC_ATTRIB_BASE() override;

    // The document store's objects, then the path index: 0, or -1 after
    // 8401 and 8300.
    int OpenBase(uint16_t project) override;
    // Lets go of the path index's cursor first.
    int DelCurrentDoc() override;
    int DbUndo() override;
    DOC_RECORD* NewDocRecord() override;

    DOC_ATTRIB_RECORD* GetAttribRecord() const { return static_cast<DOC_ATTRIB_RECORD*>(GetDocRecord()); }
    SYS_FIELD_PATH* GetPathIndex() const { return m_path; }

protected:
    void DeleteObjects() override;

private:
    SYS_FIELD_PATH* m_path = nullptr;
};
