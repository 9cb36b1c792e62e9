// ClOrvDocParam: the document's object, contents attribute, stream and
// addresses, asked from the storage of the bound base.
#include <cstdlib>

#include "classlib/services/srvinidata.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvparamheld.h"
#include "common/model/storagemaster.h"
#include "contracts/tavinterfaces.h"

namespace {

// Finds a document's object in the storage of a base and derives the document id, contents
// attribute, stream and addresses from it. BindCurObj sets m_pCurObj and kCurObjBound, on which
// the other methods draw when the caller names no object. GetDbUrl and GetStream go through
// GetDocContentsIAttr, which switches the current section of the ini data for a while and puts it
// back. GetDocIdUrl and GetExtRefUrl turn the object's id into address text, the second after
// finding the same document in another base.
constexpr LPCSTR kContentsAttrSection = "_DocContentsAttr";

// The storage interface that the ini data of an opened base answers.
void QueryStorage(ISrvIniData* ini, OrvParamHeld<TavStorage>& storage)
{
    if (ini)
        ini->QueryInterface(IID_TavStorage, storage.OutVoid());
}

// The document object that the storage gives for the name, as TavCurObj.
void ObjectByName(TavStorage* storage, LPCSTR name, OrvParamHeld<IUnknown>& out)
{
    storage->GetObjectByFileName(name, &IID_TavCurObj, out.Out());
}

}  // namespace

// A path that reads as a document id is looked up by id, and a miss returns 0. Any other path is
// taken as a file name; a miss there still returns 1 and leaves the object and flag bound before
// as they were.
int ClOrvDocParam::BindCurObj(ClOrvURL& source)
{
    if (source.m_strPath.IsEmpty())
        return 0;
    OrvParamHeld<TavStorage> storage;
    QueryStorage(GetIni(), storage);
    if (!storage)
        return 0;
    OrvParamHeld<IUnknown> object;
    ClDocId id;
    if (GetDocID(&id, source.m_strPath.GetString()) == 0) {
        storage->GetDocObject(&id, 8, &IID_TavCurObj, object.Out());
        if (!object)
            return 0;
        // The anchor goes into the caller's source, not into this parameter, and one that the
        // address already has is kept.
        if (source.m_strAnchor.IsEmpty()) {
            const char* anchor = storage->GetAnchorText(static_cast<TavCurObj*>(object.Get()));
            source.m_strAnchor = anchor ? anchor : "";
        }
    } else {
        ObjectByName(storage.Get(), source.m_strPath.GetString(), object);
    }
    if (object) {
        // The local holder's reference passes to m_pCurObj, so the reference to the former object
        // is given back first.
        if (m_pCurObj)
            m_pCurObj->Release();
        m_pCurObj = object.Detach();
        m_dwParamFlags |= kCurObjBound;
    }
    return 1;
}

// The storage is asked only when a name is given. Without a name, or when the storage finds
// nothing, the bound object answers, so success does not prove that the name was found. The caller
// releases the result.
HRESULT ClOrvDocParam::GetCurObj(TavCurObj** out, LPCSTR name) const
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (name && *name) {
        OrvParamHeld<TavStorage> storage;
        QueryStorage(GetIni(), storage);
        if (storage)
            storage->GetObjectByFileName(name, &IID_TavCurObj, reinterpret_cast<IUnknown**>(out));
    }
    if (!*out && m_pCurObj)
        m_pCurObj->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(out));
    return *out ? S_OK : E_FAIL;
}

// The parameter must have a bound object even when the caller passes its own; a null object stands
// for the bound one.
HRESULT ClOrvDocParam::GetDocID(ClDocId* out, TavCurObj* object) const
{
    if (!out)
        return E_INVALIDARG;
    *out = s_emptyDocId;
    if (!m_pCurObj)
        return E_FAIL;
    OrvParamHeld<TavCurObj> held;
    if (!object) {
        if (FAILED(GetCurObj(held.Out(), nullptr)))
            return E_FAIL;
        object = held.Get();
    }
    const HRESULT hr = object->CopyDocId(out);
    // Keeps the high word of the field id, the part that the ',' form of a path carries:
    // 0x00020005 becomes 0x00020000.
    out->SetFieldId(out->GetFieldId() & 0xFFFF0000u);
    return hr;
}

// Tries to create the attribute under up to three current sections in turn, then attaches the
// object to it. A given out is null after each failure; on success the caller owns the reference.
HRESULT ClOrvDocParam::GetDocContentsIAttr(TavAttr** out, IUnknown* object, ISrvIniData* ini,
                                           ClSrvIniSection* section) const
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (!object) {
        // The default object needs both the flag and the pointer; an object that the caller passes
        // needs neither.
        if (!(m_dwParamFlags & kCurObjBound) || !m_pCurObj)
            return E_FAIL;
        object = m_pCurObj;
    }
    if (!ini)
        ini = GetIni();
    if (!ini)
        return E_FAIL;
    ClSrvIniSection saved;
    if (FAILED(ini->GetCurrentSection(&saved)))
        return E_FAIL;
    OrvParamHeld<TavCurObj> current;
    if (FAILED(object->QueryInterface(IID_TavCurObj, current.OutVoid())) || !current)
        return E_FAIL;

    OrvParamHeld<TavAttr> attr;
    // The call's result is not looked at: attr staying null is the sign of a miss and leads to the
    // next section.
    const auto create = [&] {
        ini->CreateInstance("CLSID", nullptr, 0, IID_TavAttr, attr.OutVoid(), kContentsAttrSection, nullptr, 0);
    };
    // Relative to the current section, then the given one, then the base's.
    create();
    // A section that cannot be made current ends the search, so create never runs under a section
    // other than the intended one.
    bool failed = false;
    if (!attr && section) {
        failed = FAILED(ini->SetSection(section));
        if (!failed)
            create();
    }
    if (!attr && !failed) {
        ClSrvIniSection* base = GetDbSection();
        failed = !base || FAILED(ini->SetSection(base));
        if (!failed)
            create();
    }
    // An attribute that does not accept the object is dropped here without returning, so that the
    // section is still restored below.
    if (attr && FAILED(attr->SetCurObj(current.Get())))
        attr.Reset(nullptr);
    // The returns above all come before the first SetSection, so this one line restores the
    // section for every path that may have changed it.
    ini->SetSection(&saved);
    if (!attr)
        return E_FAIL;
    *out = attr.Detach();
    return S_OK;
}

// The returned text belongs to *out and lasts until that string changes. A null value of the
// attribute is decoded as empty text.
LPCSTR ClOrvDocParam::GetDbUrl(CString* out, IUnknown* object, ISrvIniData* ini, ClSrvIniSection* section) const
{
    if (!out)
        return nullptr;
    OrvParamHeld<TavAttr> attr;
    if (FAILED(GetDocContentsIAttr(attr.Out(), object, ini, section)))
        return nullptr;
    const char* value = attr->GetValueText(';');
    if (!ClOrvURL::Decode(value ? value : "", out, 1))
        return nullptr;
    out->Replace('\\', '/');
    return out->GetString();
}

// A held stream answers first, even without ini data, and then storageName is left untouched.
// Without a bound object the base class opens the path from the file storages; otherwise the
// stream comes from the value object of the contents attribute.
int ClOrvDocParam::GetStream(IStream** out, CString* storageName)
{
    if (!out)
        return 0;
    *out = nullptr;
    if ((m_dwParamFlags & kStreamHeld) && m_pStream) {
        m_pStream->AddRef();
        *out = m_pStream;
        return 1;
    }
    ISrvIniData* ini = GetIni();
    if (!ini)
        return 0;
    if (!m_pCurObj)
        return ClOrvParam::GetStream(out, storageName);
    // Emptied up front, so a document without a storage number succeeds with an empty name.
    if (storageName)
        storageName->Empty();
    if (m_strPath.IsEmpty())
        return 0;

    OrvParamHeld<TavStorage> storage;
    QueryStorage(ini, storage);
    OrvParamHeld<TavCurObj> current;
    OrvParamHeld<TavAttr> attr;
    OrvParamHeld<IUnknown> contents;
    OrvParamHeld<IStream> stream;
    // Each test relies on the one before it, so their order matters. current only checks that the
    // object answers the interface; GetDocContentsIAttr gets a null object here and takes
    // m_pCurObj itself, which also requires kCurObjBound.
    if (FAILED(m_pCurObj->QueryInterface(IID_TavCurObj, current.OutVoid())) || !current ||
        FAILED(GetDocContentsIAttr(attr.Out(), nullptr, nullptr, nullptr)) || FAILED(attr->GetValueObject(contents.Out())) ||
        !contents || FAILED(contents->QueryInterface(IID_IStream, stream.OutVoid())) || !stream)
        return 0;

    // The default "-1" makes a missing key skip the file storage, while the stream is still
    // returned. Text that is not a number becomes 0 and is skipped in the same way.
    LPCSTR value = nullptr;
    if (FAILED(ini->GetKeyValue("StorageDocID", &value, "-1")) || !value)
        return 0;
    const int number = std::atoi(value);
    OrvParamHeld<TavFileStorage> files;
    // A storage number from 1 up must lead to a file storage even when the caller wants no name.
    if (storage && number >= 1 &&
        (FAILED(storage->GetFileStorage(static_cast<unsigned short>(number), files.Out())) || !files))
        return 0;
    if (storageName && files) {
        const char* name = nullptr;
        files->GetStorageName(&name);
        if (!name || !*name)
            return 0;
        *storageName = name;
    }
    *out = stream.Detach();
    return 1;
}

// Needs a bound object even if another is passed. *out is emptied before the id is read, so a
// failure from there on leaves it empty.
LPCSTR ClOrvDocParam::GetDocIdUrl(CString* out, TavCurObj* object) const
{
    if (!out || !(m_dwParamFlags & kCurObjBound) || !m_pCurObj)
        return nullptr;
    out->Empty();
    const LPCSTR baseId = GetStDbid();
    ClDocId id;
    if (!baseId || FAILED(GetDocID(&id, object)))
        return nullptr;
    return BuildDocIdUrl(out, baseId, &id);
}

LPCSTR ClOrvDocParam::GetExtRefUrl(CString* out, const GUID& refBase) const
{
    ClDocId id;
    // The typed null names the GetDocID that reads the bound object, not the one that parses text.
    if (!out || !m_pDb || FAILED(GetDocID(&id, static_cast<TavCurObj*>(nullptr))))
        return nullptr;
    return GetExtRefUrl(out, &id, m_pDb->m_guidDb, refBase);
}

// The document's address in its own base serves as the file name to look up in the storage of the
// other base. The result is the address of the object found there, with that base's GUID and the
// id that the object itself reports.
LPCSTR ClOrvDocParam::GetExtRefUrl(CString* out, const ClDocId* id, const GUID& base, const GUID& refBase)
{
    if (!out || !id || !m_pSMaster)
        return nullptr;
    static const GUID kNoBase{};
    ClNfDataBase* ref =
        IsEqualGUID(refBase, kNoBase) ? m_pSMaster->GetExtRefDb(TRUE) : m_pSMaster->GetDbFromGuid(refBase);
    if (!ref || !ref->IsOpenDb())
        return nullptr;
    OrvParamHeld<TavStorage> storage;
    QueryStorage(ref->GetIni(), storage);
    if (!storage)
        return nullptr;

    // The document's address in its own base, first with its field, then
    // as the whole document.
    ClDocId wanted(id->GetArtId(), id->GetFieldId() & 0xFFFF0000u);
    OrvParamHeld<IUnknown> found;
    // A field id of 0x00020005 is tried as 0x00020000 and then as 0. One below 0x10000 is already
    // 0 after the mask, so the second attempt ends at once.
    for (int attempt = 0; attempt < 2 && !found; ++attempt) {
        if (attempt == 1) {
            if (wanted.GetFieldId() == 0)
                break;
            wanted.SetFieldId(0);
        }
        CString address;
        if (!BuildDocIdUrl(&address, base, &wanted))
            return nullptr;
        ObjectByName(storage.Get(), address.GetString(), found);
    }
    OrvParamHeld<TavCurObj> current;
    ClDocId refId;
    if (!found || FAILED(found->QueryInterface(IID_TavCurObj, current.OutVoid())) || !current ||
        FAILED(current->CopyDocId(&refId)))
        return nullptr;
    return BuildDocIdUrl(out, ref->m_guidDb, &refId);
}
