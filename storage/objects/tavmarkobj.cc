/*
 * Keeps integer marks on folders and documents in two hash maps and tells connected listeners
 * about each new one. Calls enter through the Marks part, and the class method asks the object
 * whether it is a folder, builds the matching key and uses the matching map. A folder's key
 * includes its store, while a document's is only its number and the kind, so a document mark holds
 * whichever store the document came from. Removing marks raises no event.
 */
#include "storage/objects/tavmarkobj.h"

#include <cstdarg>

#include "classlib/services/sfcevents.h"
#include "common/model/docid.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClTavMarkObj, CCmdTarget)

BEGIN_INTERFACE_MAP(ClTavMarkObj, CCmdTarget)
    INTERFACE_PART(ClTavMarkObj, IID_TavMarks, Marks)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavMarkObj, Marks)

namespace {

constexpr DISPID kDocMarkSet = 1;
constexpr DISPID kFolderMarkSet = 2;

}  // namespace

ClTavMarkObj::ClTavMarkObj()
{
    // Without this the object offers no connection points, and FireEvent would reach nobody.
    EnableConnections();
    // Keeps the server from unloading while a mark object lives. The destructor gives the lock
    // back.
    AfxOleLockApp();
}

ClTavMarkObj::~ClTavMarkObj()
{
    AfxOleUnlockApp();
}

// Call only after IsFolder: for a document the cast would turn a real address into a handle.
bool ClTavMarkObj::FolderKeyOf(TavCurObj* object, uint32_t kind, FolderKey* key)
{
    // A folder's GetDocId is its 32-bit handle, not an id.
    const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object->GetDocId()));
    ACCESS_DOC_BASE* store = object->GetAttrSource();
    if (!store || handle == 0)
        return false;
    *key = {kind, store, handle};
    return true;
}

bool ClTavMarkObj::DocKeyOf(TavCurObj* object, uint32_t kind, DocKey* key)
{
    ClDocId id;
    if (FAILED(object->CopyDocId(&id)))
        return false;
    *key = {kind, id.GetArtId()};
    return true;
}

void ClTavMarkObj::FireEvent(DISPID dispid, const char* types, ...)
{
    // The query adds a reference, released at the end. If it fails the event is dropped, but the
    // mark stays set.
    IConnectionPointContainer* container = nullptr;
    if (FAILED(ExternalQueryInterface(&IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
        return;
    va_list params;
    va_start(params, types);
    SfcFireEventV(container, DIID_TavMarkEvents, dispid, types, params);
    va_end(params);
    container->Release();
}

HRESULT ClTavMarkObj::SetMark(TavCurObj* object, int kind, int value)
{
    if (!object)
        return E_FAIL;
    int existing = 0;
    // The first value wins. After a mark of 5, setting 7 returns S_OK, keeps 5 and fires nothing,
    // so RemoveMarks must come first to change it.
    if (GetMark(object, kind, &existing))
        return S_OK;
    const auto kindBits = static_cast<uint32_t>(kind);
    if (object->IsFolder()) {
        FolderKey key{};
        if (!FolderKeyOf(object, kindBits, &key))
            return E_FAIL;
        m_folderMarks.Set(key, value);
        // The arguments must match the type string in size, as they are read through va_list.
        // Hence the store pointer is widened to 64 bits on every platform.
        FireEvent(kFolderMarkSet, VTS_I8 VTS_I4, static_cast<long long>(reinterpret_cast<intptr_t>(key.m_store)),
                  static_cast<int>(key.m_handle));
        return S_OK;
    }
    DocKey key{};
    if (!DocKeyOf(object, kindBits, &key))
        return E_FAIL;
    m_docMarks.Set(key, value);
    FireEvent(kDocMarkSet, VTS_I4, static_cast<int>(key.m_number));
    return S_OK;
}

// When there is no mark, out is left as it was.
BOOL ClTavMarkObj::GetMark(TavCurObj* object, int kind, int* out)
{
    if (!object || !out)
        return FALSE;
    const auto kindBits = static_cast<uint32_t>(kind);
    const int32_t* value = nullptr;
    if (object->IsFolder()) {
        FolderKey key{};
        if (FolderKeyOf(object, kindBits, &key))
            value = m_folderMarks.Find(key);
    } else {
        DocKey key{};
        if (DocKeyOf(object, kindBits, &key))
            value = m_docMarks.Find(key);
    }
    if (!value)
        return FALSE;
    *out = *value;
    return TRUE;
}

HRESULT ClTavMarkObj::RemoveMarks(TavCurObj* object, const int* kind)
{
    if (!object)
        return E_POINTER;
    // A null kind removes marks of every kind, and the 0 only fills the key. A pointer to 0
    // removes kind 0 alone.
    const auto kindBits = static_cast<uint32_t>(kind ? *kind : 0);
    if (object->IsFolder()) {
        FolderKey key{};
        if (FolderKeyOf(object, kindBits, &key)) {
            m_folderMarks.RemoveIf([&](const FolderKey& entry) {
                return entry.m_store == key.m_store && entry.m_handle == key.m_handle &&
                       (!kind || entry.m_kind == key.m_kind);
            });
        }
        return S_OK;
    }
    DocKey key{};
    if (DocKeyOf(object, kindBits, &key)) {
        m_docMarks.RemoveIf([&](const DocKey& entry) {
            return entry.m_number == key.m_number && (!kind || entry.m_kind == key.m_kind);
        });
    }
    // Success is reported even if no key could be built or nothing matched.
    return S_OK;
}

HRESULT ClTavMarkObj::XMarks::SetMark(TavCurObj* object, int kind, int value)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavMarkObj, Marks)
    return pThis->SetMark(object, kind, value);
}

BOOL ClTavMarkObj::XMarks::GetMark(TavCurObj* object, int kind, int* out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavMarkObj, Marks)
    return pThis->GetMark(object, kind, out);
}

BOOL ClTavMarkObj::XMarks::IsMarked(TavCurObj* object, int kind)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavMarkObj, Marks)
    int value = 0;
    // The value is dropped: a mark whose value is 0 still counts as marked.
    return pThis->GetMark(object, kind, &value) ? 1 : 0;
}

HRESULT ClTavMarkObj::XMarks::RemoveMarks(TavCurObj* object, int* kind)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavMarkObj, Marks)
    return pThis->RemoveMarks(object, kind);
}
