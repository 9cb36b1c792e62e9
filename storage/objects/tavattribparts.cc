// The interface parts of the attribute object: each slot forwards to the
// class operation of the same name, so that a kind's override answers for
// every interface. Only the writes and TavSchSource's type id add a rule.
#include "engine/attrib/attribbase.h"
#include "platform/framework/olelock.h"
#include "storage/objects/tavattrib.h"

// --- InitInstance ----------------------------------------------------------

IMPLEMENT_INTERFACE_UNKNOWN(ClTavAttrib, InitInstance)

HRESULT ClTavAttrib::XInitInstance::Init(LPBYTE data, int length)
{
    // The MFC module state is switched to this DLL's for the length of the call and restored on
    // return, so it comes first in every part method: whatever runs below must see this module's
    // state, not the caller's.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // pThis is worked out from the address of the nested part inside its owner, so the second
    // argument must name the part this method belongs to; another name would yield a wrong owner
    // pointer.
    METHOD_PROLOGUE(ClTavAttrib, InitInstance)
    return pThis->Init(data, length);
}

// --- Attr ------------------------------------------------------------------

IMPLEMENT_INTERFACE_UNKNOWN(ClTavAttrib, Attr)

int ClTavAttrib::XAttr::GetAccess()
{
    // SetValue writes a document's value only when the access is exactly 3; an item's value goes
    // to its source without that test.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->GetAccess();
}

HRESULT ClTavAttrib::XAttr::Flush()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->Flush();
}

HRESULT ClTavAttrib::XAttr::Undo()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->Undo();
}

// This id goes through the object, so a kind may answer with its own. The SchSource part's method
// of the same name reads the bound attribute instead, and the two can differ.
LONG ClTavAttrib::XAttr::GetTypeId()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->GetTypeId();
}

// The value reads and writes take their document or item from the current object, so it has to be
// set before them. While CurrentId finds none, GetValueText returns null, and GetValue and
// SetValue fail.
HRESULT ClTavAttrib::XAttr::SetCurObj(TavCurObj* object)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->SetCurObj(object);
}

// The text may stand in a buffer shared by every attribute object, for joined or formatted values,
// so a caller must copy it before asking any attribute for its next text. The separator counts
// only for a document's attribute without a glue.
const char* ClTavAttrib::XAttr::GetValueText(char separator)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->GetValueText(separator);
}

const char* ClTavAttrib::XAttr::GetDisplayText(char separator)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->GetDisplayText(separator);
}

// The answer is a pointer to a value record, not a copy made for the caller. The class operation
// clears out before it looks for a value, and fails for an item.
HRESULT ClTavAttrib::XAttr::GetValue(const void** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->GetValue(out);
}

HRESULT ClTavAttrib::XAttr::GetValueObject(IUnknown** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->GetValueObject(out);
}

// The array is emptied first and filled part by part, so after E_FAIL it may still hold folders
// found for earlier parts. Nonzero withParts takes in every record of the article, not just the
// current id.
HRESULT ClTavAttrib::XAttr::GetValueFolders(DBA_ARRAY* out, int withParts)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->GetValueFolders(out, withParts);
}

// The folders are turned into a value record, of ids or of folder names as the attribute stores
// its values, and written by the object's SetValue. Folders without an id are left out.
HRESULT ClTavAttrib::XAttr::SetValueFolders(DBA_ARRAY* folders)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->SetValueFolders(folders);
}

// Some kinds answer with a plain 1 or 0 here. Both pass SUCCEEDED, so a caller must look at the
// number itself to tell a held object from none.
HRESULT ClTavAttrib::XAttr::HasValueObject()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->HasValueObject();
}

// The pointer is handed on unmeasured because a kind may not take it as a C string: ClTavBmkPos
// reads a 32-bit length and raw bytes from it, which may contain zeros.
HRESULT ClTavAttrib::XAttr::SetValueText(const char* text)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    // A failed write rolls the base back through the part's own Undo.
    const HRESULT hr = pThis->SetValueText(text);
    // Only negative codes count as failures, so S_FALSE keeps the write.
    if (FAILED(hr))
        Undo();
    // The write's own code is returned; the result of Undo is dropped so that it cannot hide the
    // cause.
    return hr;
}

HRESULT ClTavAttrib::XAttr::SetValue(const void* value)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    const HRESULT hr = pThis->SetValue(value);
    // Values are stored one by one, so a failure at the third of three comes after two were
    // already written; the rollback covers those as well.
    if (FAILED(hr))
        Undo();
    return hr;
}

HRESULT ClTavAttrib::XAttr::GetImageList(_IMAGELIST** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->GetImageList(out);
}

int ClTavAttrib::XAttr::GetImageIndex()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->GetImageIndex();
}

HRESULT ClTavAttrib::XAttr::GetDecoration(DWORD* text, DWORD* background, DWORD* font)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->GetDecoration(text, background, font);
}

HRESULT ClTavAttrib::XAttr::IsComputed()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, Attr)
    return pThis->IsComputed();
}

// --- SchSource -------------------------------------------------------------

IMPLEMENT_INTERFACE_UNKNOWN(ClTavAttrib, SchSource)

LONG ClTavAttrib::XSchSource::GetTypeId()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The part has no attribute of its own and must reach the owner's m_pAttrib, which may be
    // null; the answer is then -1.
    METHOD_PROLOGUE(ClTavAttrib, SchSource)
    // The bound attribute's own id, whatever a kind's GetTypeId says.
    return pThis->m_pAttrib ? pThis->m_pAttrib->GetTypeId() : -1;
}

HRESULT ClTavAttrib::XSchSource::CreateSearchObject(const void* condition, int size, IUnknown** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, SchSource)
    return pThis->CreateSearchObject(condition, size, out);
}

int ClTavAttrib::XSchSource::GetPriority()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, SchSource)
    return pThis->GetPriority();
}

// --- PrepLight -------------------------------------------------------------

IMPLEMENT_INTERFACE_UNKNOWN(ClTavAttrib, PrepLight)

HRESULT ClTavAttrib::XPrepLight::CreateLightStream(IStream* source, const char* marks[2], IStream** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, PrepLight)
    return pThis->CreateLightStream(source, marks, out);
}

// For a back-reference folder this fills the two addresses that CreateLightStream reads, so it has
// to succeed before a stream is asked for.
HRESULT ClTavAttrib::XPrepLight::Prepare(TavCurObj* current, const ClHilightData* data)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, PrepLight)
    return pThis->Prepare(current, data);
}

// --- TextQuery ---------------------------------------------------------------

IMPLEMENT_INTERFACE_UNKNOWN(ClTavAttrib, TextQuery)

HRESULT ClTavAttrib::XTextQuery::GetParseResult(HRESULT* out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, TextQuery)
    return pThis->GetParseResult(out);
}

HRESULT ClTavAttrib::XTextQuery::GetStageText(const char** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, TextQuery)
    return pThis->GetStageText(out);
}

HRESULT ClTavAttrib::XTextQuery::GetMessageText(const char** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, TextQuery)
    return pThis->GetMessageText(out);
}

// Callers reach COM methods by their position in the interface, so this one must keep its place
// and signature whatever a kind answers.
HRESULT ClTavAttrib::XTextQuery::Reserved6(void* first, void* second)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, TextQuery)
    return pThis->Reserved6(first, second);
}

HRESULT ClTavAttrib::XTextQuery::GetMissingWords(const CStringArray** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavAttrib, TextQuery)
    return pThis->GetMissingWords(out);
}
