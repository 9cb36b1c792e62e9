/*
 * Presents a bookmark's name and position as attribute values that can be read and written. Init
 * binds the mark store, and CurrentRecord turns the current document id into the record that both
 * kinds work on. Each SetValue unpacks a value record and passes it to SetValueText, where the
 * store is changed. Folders have names but no position of this kind, and their id pointer is
 * really a handle.
 */
#include "storage/objects/tavbmkattr.h"

#include <cstring>

#include "classlib/services/errchain.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/folders/dbdocmark.h"
#include "platform/win/lebytes.h"
#include "storage/objects/tavbmkvalue.h"

IMPLEMENT_DYNCREATE(ClTavBmkAttrib, ClTavAttrib)
IMPLEMENT_DYNCREATE(ClTavBmkName, ClTavBmkAttrib)
IMPLEMENT_DYNCREATE(ClTavBmkPos, ClTavBmkAttrib)

namespace {

// A folder's handle stands where a document's id would.
uint32_t HandleOf(const ClDocId* id)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(id));
}

}  // namespace

HRESULT ClTavBmkAttrib::Init(LPBYTE data, int length)
{
    const HRESULT hr = ClTavAttrib::Init(data, length);
    // The base Init runs first, since m_pAttrib is read here. A book of another type leaves
    // m_pMarks null without failing Init, so later methods test for it.
    m_pMarks = m_pAttrib ? dynamic_cast<DB_DOC_MARK*>(m_pAttrib->GetAccRefBook()) : nullptr;
    return FAILED(hr) ? E_FAIL : hr;
}

uint32_t ClTavBmkAttrib::CurrentRecord()
{
    const ClDocId* id = CurrentId();
    if (!id || !m_pMarks)
        return 0;
    // The store answers none while the chain holds an earlier error.
    CleareError();
    return m_pMarks->GetHandlDoc(*id);
}

const char* ClTavBmkName::GetValueText(char separator)
{
    const ClDocId* id = CurrentId();
    if (!id || !m_pMarks)
        return nullptr;
    // Folders must be dealt with before CurrentRecord, which dereferences the id; a folder's
    // handle is no valid address.
    if (CurrentIsItem())
        return m_pMarks->GetFldrText(HandleOf(id), FLDR_ATTR_NAME);
    const uint32_t record = CurrentRecord();
    if (!record)
        return nullptr;
    const char* name = m_pMarks->GetBookMarkName(record);
    // An unnamed bookmark shows the title of its document, looked up with sub-position 0, and
    // failing that the default text.
    if ((!name || !*name) && m_pAccMultyDB) {
        ClDocId target(id->GetArtId(), 0);
        name = m_pAccMultyDB->GetAttribTextByDocId(ATTR_ID_TITLE, target, separator);
    }
    return name && *name ? name : static_cast<const char*>(m_strDefaultText);
}

HRESULT ClTavBmkName::GetValue(const void** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HRESULT ClTavBmkName::SetValueText(const char* text)
{
    const ClDocId* id = CurrentId();
    if (!id)
        return E_UNEXPECTED;
    if (!m_pMarks)
        return E_FAIL;
    // A null text is taken as an empty name, for folders and bookmarks alike.
    if (CurrentIsItem())
        return m_pMarks->RenameFolder(HandleOf(id), text ? text : "") ? S_OK : E_FAIL;
    const uint32_t record = CurrentRecord();
    return record && m_pMarks->SetBookMarkName(record, text ? text : "") ? S_OK : E_FAIL;
}

HRESULT ClTavBmkName::SetValue(const void* value)
{
    CString name;
    if (!value || !TavBmkNameOfValue(static_cast<const uint8_t*>(value), TavValueRecordSize(value), &name))
        return E_INVALIDARG;
    return SetValueText(name);
}

HRESULT ClTavBmkPos::GetValue(const void** out)
{
    if (CurrentIsItem())
        return ClTavAttrib::GetValue(out);
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!CurrentId())
        return E_UNEXPECTED;
    const uint32_t record = CurrentRecord();
    if (!record)
        return E_FAIL;
    const void* position = nullptr;
    // m_pMarks needs no test here: a nonzero record proves that it is set.
    const uint32_t length = m_pMarks->GetBookMarkPosition(record, &position);
    if (!position)
        return E_FAIL;
    // Grown, never shrunk: earlier answers stay readable up to their length.
    if (m_buffer.size() < length + 4u)
        m_buffer.resize(length + 4u);
    // A position of 3 bytes is written as 3, 0, 0, 0 and then its bytes, 7 in all. The buffer may
    // be longer from an earlier answer, so the length in front is what counts.
    LeStore32(m_buffer.data(), length);
    std::memcpy(m_buffer.data() + 4, position, length);
    *out = m_buffer.data();
    return S_OK;
}

HRESULT ClTavBmkPos::SetValueText(const char* position)
{
    if (!CurrentId() || CurrentIsItem())
        return E_UNEXPECTED;
    const uint32_t record = CurrentRecord();
    if (!record || !position)
        return E_FAIL;
    const auto* bytes = reinterpret_cast<const uint8_t*>(position);
    // The argument has the form GetValue hands out, a little-endian length and then the bytes, so
    // its pointer can be passed back as it is.
    return m_pMarks->SetBookMarkPosition(record, bytes + 4, LeLoad32(bytes)) ? S_OK : E_FAIL;
}

HRESULT ClTavBmkPos::SetValue(const void* value)
{
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!value || !TavBmkPositionOfValue(static_cast<const uint8_t*>(value), TavValueRecordSize(value), &bytes,
                                         &length))
        return E_INVALIDARG;
    // Stepping back 4 bytes relies on the length standing directly before the position in the
    // record, as SetValueText expects.
    return SetValueText(reinterpret_cast<const char*>(bytes - 4));
}
