#include "engine/folders/referencedb.h"

#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrReferenceRecord = 7103;

}  // namespace

int REFERENCE_RECORD::AddOwnFields()
{
    if (DOC_RECORD::AddOwnFields() != 0)
        return -1;
    if (AddFields({&m_typeRef}) != 0) {
        FldrSetErrorCode(kFldrReferenceRecord, nullptr);
        return -1;
    }
    // Older stores have no position: asking the record type first leaves
    // nothing on the error chain for them.
    m_hasPosition = GetFieldHndl(m_refPosition.GetName()) != nullptr;
    return m_hasPosition ? AddFields({&m_refPosition}) : 0;
}

DOC_RECORD* REFERENCE_DATA_BASE::NewDocRecord()
{
    return new REFERENCE_RECORD(GetSystemRecord());
}
