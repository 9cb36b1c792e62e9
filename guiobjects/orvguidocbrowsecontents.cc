// ClOrvGuiDocBrowse: find in contents, the document's place in its base's
// contents tree opened in a pilot navigator.
#include "common/model/nfdatabase.h"
#include "common/model/coord.h"
#include "guiobjects/orvcontentspath.h"
#include "guiobjects/orvguidocbrowse.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"

namespace {

// The key of the row of the document number in list, or -1.
int RowKeyOf(TavDList* list, DWORD number)
{
    // The list and its TavCurObj interface are one object: SetCurrent moves the list to a row, and
    // row then reads that row. One interface therefore serves the whole loop and is released once,
    // after it.
    TavCurObj* row = nullptr;
    if (FAILED(list->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&row))) || !row)
        return -1;
    int key = -1;
    // The search ends at the first matching row. Folders, rows that cannot be made current and
    // rows without a document id are passed over.
    for (int index = 0; index < list->GetCount(); ++index) {
        if (FAILED(list->SetCurrent(index)) || row->IsFolder())
            continue;
        const ClDocId* id = row->GetDocId();
        if (id && id->GetArtId() == number) {
            key = list->GetItemKey(index);
            break;
        }
    }
    row->Release();
    return key;
}

}  // namespace

// True means that the contents path was found. The row key only refines the address, so a missing
// list or an unlisted document still gives true.
bool ClOrvGuiDocBrowse::ComposeContentsAddress(CString* out)
{
    TavCurObj* document = nullptr;
    if (!m_pContentsAttr || !m_param.m_pDb || !m_param.m_pCurObj ||
        FAILED(m_param.m_pCurObj->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&document))) || !document)
        return false;
    bool found = false;
    DBA_ARRAY folders;
    TavCurObj* own = nullptr;
    TavFolderView* view = nullptr;
    TavDList* list = nullptr;
    // The order matters: the attribute is first set to the document, so that GetValueFolders
    // answers for it, and then to its own object before the tree is read through view. Only the
    // first folder returned is used.
    if (SUCCEEDED(m_pContentsAttr->SetCurObj(document)) && SUCCEEDED(m_pContentsAttr->GetValueFolders(&folders, 1)) &&
        folders.GetSize() > 0 &&
        SUCCEEDED(m_pContentsAttr->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&own))) && own &&
        SUCCEEDED(m_pContentsAttr->QueryInterface(IID_TavFolderView, reinterpret_cast<void**>(&view))) && view &&
        SUCCEEDED(m_pContentsAttr->SetCurObj(own))) {
        const ULONG first = folders[0];
        view->GetDocList(first, &list);
        std::vector<ULONG> ids;
        if (OrvCollectContentsIds(m_pContentsAttr, view, first, &ids)) {
            *out = OrvContentsAddress(m_param.m_pDb->m_guidDb, ids);
            ClDocId id;
            const int key = list && SUCCEEDED(m_param.GetDocID(&id, document)) ? RowKeyOf(list, id.GetArtId()) : -1;
            if (key >= 0)
                *out += OrvContentsListQuery(key);
            found = true;
        }
    }
    // The chain above can stop at any link, so each of these pointers may still be null here.
    if (list)
        list->Release();
    if (view)
        view->Release();
    if (own)
        own->Release();
    document->Release();
    return found;
}

void ClOrvGuiDocBrowse::OnFindInContents()
{
    ISrvIniData* ini = m_param.GetIni();
    if (!ini || !m_param.m_pCurObj)
        return;
    IniSectionGuard keep(ini);
    if (FAILED(ini->SetSection(&m_section)))
        return;
    // Each post carries its own copy, freed by the receiver: two finds
    // before the first is handled open two places.
    CString address;
    if (ComposeContentsAddress(&address))
        PostText(SFC_UCMD_NAVIGATE_TEXT, address);
}

void ClOrvGuiDocBrowse::OnUpdateFindInContents(CCmdUI* ui)
{
    // Only the attribute is checked. Whether the document has a place in the contents is found out
    // when the command runs, and without one nothing is posted.
    ui->Enable(m_pContentsAttr != nullptr);
}
