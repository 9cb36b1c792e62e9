// The dictionaries of a query file, written from the inquiry's trees.
#include "shell/find/finddicttree.h"

#include "base/debwin.h"
#include "common/model/coord.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfdatabaseattrib.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/tsinquiry.h"
#include "shell/docs/ovitabobjects.h"
#include "contracts/tavinterfaces.h"

ULONG ClOrvDictFolderTree::GetRootFolder()
{
    return m_pView->GetRootFolder();
}

bool ClOrvDictFolderTree::GetSubFolders(ULONG folder, std::vector<ULONG>* children)
{
    DBA_ARRAY list;
    // Any result but S_OK counts as a failed listing, success codes such as S_FALSE included. The
    // ids are appended without clearing children, so the caller passes an empty vector, as
    // OrvWriteDictLevel does.
    if (m_pView->GetSubFolders(folder, &list, 0) != S_OK)
        return false;
    for (int i = 0; i < list.GetSize(); ++i)
        children->push_back(list.GetAt(i));
    return true;
}

ULONG ClOrvDictFolderTree::GetFolderId(ULONG folder)
{
    return m_pView->GetFolderId(folder);
}

CString ClOrvDictFolderTree::GetFolderName(ULONG folder)
{
    // The order matters: the name attribute reads from the tree's current object, so the folder
    // must be current before its text is asked for. The text is copied into the result, with null
    // turned into an empty text.
    m_pView->SetCurrentFolder(folder);
    const char* text = m_pName->GetValueText(';');
    return CString(text != nullptr ? text : "");
}

bool ClOrvDictFolderTree::HasSubFolders(ULONG folder)
{
    return m_pView->HasSubFolders(folder) != 0;
}

namespace {

// The folder tree of the item's attribute, with a reference; empty when none.
ClComHeld<TavFolderView> ItemTree(TInquiryItem* item)
{
    ClNfAttrib* attribute = item != nullptr ? item->GetAttrib() : nullptr;
    TavSchSource* source = nullptr;
    if (attribute == nullptr ||
        FAILED(attribute->GetInterface(IID_TavSchSource, reinterpret_cast<void**>(&source), nullptr, nullptr)) ||
        source == nullptr)
        return nullptr;
    // The source is released on return; the view handed back has its own reference from
    // QueryInterface and so outlives this holder.
    ClComHeld<TavSchSource> held(source);
    return OviQuery<TavFolderView>(held.get(), IID_TavFolderView);
}

void WriteOne(TSInquiry* inquiry, TavAttr* name, const SOrvDictRequest& request)
{
    // An empty name is passed as null, so that the lookup goes by the id.
    TInquiryItem* item =
        inquiry->GetAttrInquiryItem(request.m_strName.IsEmpty() ? nullptr : request.m_strName.GetString(),
                                    request.m_lId, 0);
    // Failures run through: no item gives an empty tree, an empty tree gives an empty current
    // object, and the single test below catches them all.
    ClComHeld<TavFolderView> tree = ItemTree(item);
    ClComHeld<TavCurObj> current = OviQuery<TavCurObj>(tree.get(), IID_TavCurObj);
    // Binds the shared name attribute to this request's tree. It must be done anew for each
    // request, or the names would be read from the tree of the one before.
    if (!current || FAILED(name->SetCurObj(current.get()))) {
        AddDebFStr("Dictionary %s: no folder tree for \"%s\" (%ld)", request.m_strFile.GetString(),
                   request.m_strName.GetString(), static_cast<long>(request.m_lId));
        return;
    }
    SOrvDictFile file;
    file.m_strFile = request.m_strFile;
    file.m_bFormatted = request.m_bFormatted;
    // The item and its attribute are known to be non-null here, since a current object can only
    // come from a tree that ItemTree got through both.
    file.m_strName = item->GetName();
    file.m_lId = item->GetAttrib()->m_nIdAttrib;
    // Borrows the tree and the name attribute; both holders outlive it and the write below.
    ClOrvDictFolderTree folders(tree.get(), name);
    const HRESULT hr = OrvWriteDictionary(file, &folders);
    if (FAILED(hr))
        AddDebFStr("Dictionary %s: not written (0x%08X)", request.m_strFile.GetString(), static_cast<unsigned>(hr));
}

}  // namespace

void OrvWriteDictionaries(TSInquiry* inquiry, const std::vector<SOrvDictRequest>& requests)
{
    // Null unless the inquiry has a storage with at least one base; nothing is written then.
    ClNfDataBase* base = inquiry != nullptr && inquiry->m_pStorage != nullptr &&
                                 inquiry->m_pStorage->m_arrDataBases.GetCount() > 0
                             ? inquiry->m_pStorage->m_arrDataBases.GetAt(0)
                             : nullptr;
    TavAttr* name = nullptr;
    if (base == nullptr ||
        FAILED(base->GetInterface(IID_TavAttr, reinterpret_cast<void**>(&name), nullptr, "FindAttributes")) ||
        name == nullptr)
        return;
    // One name attribute serves all requests and is released after the last. A request that fails
    // does not stop those after it.
    ClComHeld<TavAttr> held(name);
    for (const SOrvDictRequest& request : requests) {
        if (!request.m_strFile.IsEmpty())
            WriteOne(inquiry, held.get(), request);
    }
}
