/*
 * Finds the first document in a folder and turns it into a ready navigation parameter. Make walks
 * the folder's list until its current row is a document, then Build fills a new parameter while
 * the list still stands on that row. Build's steps depend on one another: the address is read with
 * the base bound, parsed, given its viewer prefix, decoded and expanded, and completed from the
 * window's parameter at the end.
 */
#include "shell/docs/ovifolderchoice.h"

#include <memory>
#include <new>

#include "common/model/orvdocparam.h"
#include "shell/docs/ovitabdoc.h"
#include "shell/docs/ovitabobjects.h"
#include "contracts/tavinterfaces.h"

namespace {

// What the list fills into the parameter of one of its documents
// (highlights, bookmark position, anchor text).
constexpr unsigned kItemStateParts = 4288;

}  // namespace

ClOviFolderChoice::ClOviFolderChoice(ClOrvParam* docParam, ClNfDataBase* base, int tab, IUnknown* tree)
    : m_pDocParam(docParam), m_pBase(base), m_nTab(tab), m_pTree(tree)
{
}

ClOrvDocParam* ClOviFolderChoice::Make(TavFolderView* folders, DWORD folder)
{
    if (folders == nullptr || m_pDocParam == nullptr || m_pBase == nullptr)
        return nullptr;
    TavDList* list = nullptr;
    if (FAILED(folders->GetDocList(folder, &list)) || list == nullptr)
        return nullptr;
    ClComHeld<TavDList> held(list);
    ClComHeld<TavCurObj> current = OviQuery<TavCurObj>(list, IID_TavCurObj);
    if (!current)
        return nullptr;
    // The list's rows: its sub-folders first, then its documents.
    const int count = list->GetCount();
    // One query serves the whole walk: SetCurrent moves the row that current answers for. With two
    // sub-folders before the documents, i = 2 is the row built; a SetCurrent that fails ends the
    // search with null.
    for (int i = 0; i < count && SUCCEEDED(list->SetCurrent(i)); ++i) {
        if (!current->IsFolder())
            return Build(list, current.get());
    }
    return nullptr;
}

ClOrvDocParam* ClOviFolderChoice::Build(IUnknown* list, TavCurObj* document)
{
    std::unique_ptr<ClOrvDocParam> param(new (std::nothrow) ClOrvDocParam);
    if (!param)
        return nullptr;
    if (ClComHeld<TavItemState> state = OviQuery<TavItemState>(list, IID_TavItemState))
        state->FillItemState(kItemStateParts, param.get());
    // The list's current row moves on: the parameter keeps a document of its own.
    void* own = nullptr;
    // A failed clone is not fatal: the address below is read from the list's row, not from the
    // clone.
    if (SUCCEEDED(document->Clone(&own)) && own != nullptr) {
        if (param->m_pCurObj != nullptr)
            param->m_pCurObj->Release();
        param->m_pCurObj = static_cast<TavCurObj*>(own);
        param->m_dwParamFlags |= ClOrvDocParam::kCurObjBound;
    }
    param->m_pDb = m_pBase;
    param->m_dwParamFlags |= ClOrvParam::kBaseBound;

    CString address;
    if (!GetDocAddress(param.get(), document, &address))
        return nullptr;
    param->m_dwParamFlags &= ~ClOrvParam::kBaseBound;
    if (!param->Parse(address, nullptr, nullptr))
        return nullptr;
    // Tab 3 gives "<ViewerID>\3"; -1 leaves the number out.
    if (m_nTab >= 0)
        param->m_strObjPrefix.Format("<ViewerID>\\%u", static_cast<UINT>(m_nTab));
    else
        param->m_strObjPrefix = "<ViewerID>";
    if (const auto* docParam = dynamic_cast<const ClOrvDocParam*>(m_pDocParam);
        docParam != nullptr && (docParam->m_dwParamFlags & ClOrvDocParam::kHilightHeld) != 0)
        param->SetHilightData(docParam->m_hilightData);
    if (!param->Decode(nullptr) || !m_pDocParam->Substitute(param.get(), nullptr, nullptr))
        return nullptr;
    param->Combine(m_pDocParam);
    param->UpdateParam(nullptr, ClOrvParam::kAllParts);
    param->SetObj(m_pTree);
    // ClOviTabDoc::OpenParam recognises this value, adds no history item and resets it to 0.
    param->m_lUserValue = kDirViewMarker;
    return param.release();
}

BOOL ClOviFolderChoice::GetDocAddress(ClOrvDocParam* param, TavCurObj* document, CString* out)
{
    return param->GetDbUrl(out, document, m_pDocParam->GetIni(), m_pDocParam->GetDbSection()) != nullptr;
}
