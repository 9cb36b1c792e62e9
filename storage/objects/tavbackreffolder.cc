/*
 * Finds the documents that refer to the current one, lists them, and marks the matching links when
 * one is shown. A document's number becomes a folder id, the id a folder handle, and the handle a
 * list. Each row of that list can pack the referred document's address as highlight data; Prepare
 * parses it back and adds the shown document's own address. CreateLightStream then works from
 * those two stored addresses alone, so it depends on the latest Prepare.
 */
#include "storage/objects/tavbackreffolder.h"

#include "base/comhelp.h"
#include "common/model/hilightdata.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/store/refbookid.h"
#include "storage/search/tavhreflightstream.h"

IMPLEMENT_DYNCREATE(ClTavBackRefFolder, ClTavFolder)

void TavCompleteBaseAddress(ClOrvURL* address, const GUID& dbid)
{
    // The protocol is filled in first because the next test depends on it: an address with neither
    // part gets both, while one of another protocol is left untouched.
    if (address->m_strProtocol.IsEmpty())
        address->m_strProtocol = "Orvp";
    if (address->m_strProtocol.CompareNoCase("Orvp") != 0 || !address->m_strNameSpace.IsEmpty())
        return;
    // A GUID in braces takes 38 characters, 32 digits, 4 hyphens and 2 braces, and the NUL makes
    // 39.
    char text[39];
    if (SUCCEEDED(SrvCLSIDtoChar(dbid, text, sizeof text)))
        address->m_strNameSpace = text;
}

bool TavReadDocAddress(CAccMultyDB* base, ClDocId id, ClOrvURL* out)
{
    const char* text = base ? base->GetAttribTextByDocId(ATTR_ID_PATH, id, 0) : nullptr;
    if (!text || !*text || !out->Parse(CString(text), 0))
        return false;
    TavCompleteBaseAddress(out, base->GetDBID());
    return true;
}

namespace {

// The back-reference folder of a document: its id is the document's number.
uint32_t FolderOfDocument(ACCESS_FOLDER* store, uint32_t number)
{
    // The sub-position is 0 because a folder stands for the whole document, whichever field is
    // current.
    const ClDocId id(number, 0);
    return store->FindFolderById(REF_BOOK_ID(&id));
}

}  // namespace

HRESULT ClTavBackRefFolder::GetValueObject(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (CurrentIsItem())
        return E_UNEXPECTED;
    const ClDocId* id = CurrentId();
    ACCESS_FOLDER* store = GetTreeStore();
    if (!id || !store)
        return E_FAIL;
    const uint32_t folder = FolderOfDocument(store, id->GetArtId());
    if (!folder)
        return E_FAIL;
    // GetInterface adds no reference, so the view is not released here.
    auto* view = static_cast<TavFolderView*>(GetInterface(&IID_TavFolderViewBase));
    return view ? view->GetDocList(folder, reinterpret_cast<TavDList**>(out)) : E_FAIL;
}

HRESULT ClTavBackRefFolder::HasValueObject()
{
    if (CurrentIsItem())
        return 0;
    const ClDocId* id = CurrentId();
    ACCESS_FOLDER* store = nullptr;
    if (!id || !m_pAccMultyDB || FAILED(m_pAccMultyDB->hGetAccFldr(GetTypeId(), &store)) || !store)
        return E_FAIL;
    const uint32_t folder = FolderOfDocument(store, id->GetArtId());
    const int holds = folder && store->IsDocumentPresent(folder);
    // hGetAccFldr handed out a counted reference, which must be given back on each path that got a
    // store, after its last use.
    store->Release();
    return holds ? 1 : 0;
}

HRESULT ClTavBackRefFolder::GetDocList(uint32_t folder, TavDList** out, uint32_t ownerNumber)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    auto* list = new ClTavBackRefList;
    // The fold is set before the list is handed out; with 0, GetItemHighlight adds the row's
    // position to the address.
    if (GetDoNotCompactDocList())
        list->SetFold(0);
    return TavHandOutDocList(list, this, folder, ownerNumber, out);
}

HRESULT ClTavBackRefFolder::Prepare(TavCurObj* document, const ClHilightData* data)
{
    if (!data || !document || data->GetId() != GetTypeId() || !m_pAccMultyDB || document->IsFolder())
        return E_FAIL;
    const ClDocId* id = document->GetDocId();
    const CString target(reinterpret_cast<const char*>(data->GetData()), data->GetDataLength());
    if (!id || !data->GetData() || !m_targetAddress.Parse(target, 0))
        return E_FAIL;
    // The target was already replaced above, so after a failure here it may stand beside an
    // earlier document's address. The two belong together only after S_OK.
    return TavReadDocAddress(m_pAccMultyDB, *id, &m_docAddress) ? S_OK : E_FAIL;
}

HRESULT ClTavBackRefFolder::CreateLightStream(IStream* source, const char* marks[2], IStream** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!source)
        return E_FAIL;
    return ClTavHTMLHrefLightStream::Create(source, &m_docAddress, &m_targetAddress, marks ? marks[0] : nullptr,
                                            marks ? marks[1] : nullptr, out);
}

HRESULT ClTavBackRefList::Init(CAccMultyDB* base, int32_t typeId, uint32_t folder, int32_t)
{
    return SUCCEEDED(ClTavRefList::Init(base, typeId, folder, 0)) ? S_OK : E_FAIL;
}

ClHilightData* ClTavBackRefList::GetItemHighlight(ClHilightData* out)
{
    if (!out || !m_pTreeStore)
        return nullptr;
    const REF_BOOK_ID folder = m_pTreeStore->GetFolderId(m_hFolder);
    if (folder.IsEmpty())
        return nullptr;
    // The reverse of FolderOfDocument: the folder's id is turned back into the id of the document
    // it stands for.
    const ClDocId referred = folder;
    ClOrvURL address;
    if (!TavReadDocAddress(m_pBase, referred, &address))
        return nullptr;
    if (m_nFold == 0) {
        const char* position = GetRefPosition(m_nCurrent);
        address.m_strAnchor = position ? position : "";
    }
    CString text;
    address.GetUrl(&text, 0);
    // The stored length includes the NUL, so a text of 20 characters is kept as 21 bytes.
    if (!out->SetData(m_nTypeId, reinterpret_cast<const BYTE*>(text.GetString()),
                      static_cast<size_t>(text.GetLength()) + 1))
        return nullptr;
    return out;
}
