/*
 * Gives a list navigator its pane, its link to the marks, its saver and the parameter that opens
 * one item's document. The functions keep no state of their own: results live in pointers that the
 * caller passes in, keeps and later hands to the matching release function. They treat old values
 * differently, though. OrvMakeListSaver releases what it finds in its pointers, while
 * OrvMakeListPane only overwrites them, so a pane must go through OrvReleaseListPane before
 * another is made in its place.
 */
#include "guiobjects/orvlistsupport.h"

#include <memory>
#include <new>

#include "classlib/services/sfccreate.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvname.h"
#include "classlib/services/srvsink.h"
#include "classlib/ui/sfclocalsearch.h"
#include "classlib/ui/srvguiobj.h"
#include "common/gui/orvcomlistiface.h"
#include "common/gui/orvsavefolder.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/model/orvdocparam.h"

namespace {

// What the document list fills into a parameter of one of its documents
// (highlights, bookmark position, anchor text and the rest).
constexpr unsigned kItemStateParts = 4288;

}  // namespace

HRESULT OrvMakeListPane(ISrvIniData* ini, const ClSrvIniSection* section, LPCSTR style, ISrvGuiObj** object,
                        OrvIComList** list, ISfcLocalSearch** search)
{
    *object = nullptr;
    *list = nullptr;
    *search = nullptr;
    if (FAILED(SfcCreateIniInstanceByID("ObjID", style, "_PilotListStyle_", section, ini, nullptr, nullptr, 0,
                                        IID_ISrvGuiObj, reinterpret_cast<void**>(object), nullptr, 0)) ||
        !*object) {
        *object = nullptr;
        return E_FAIL;
    }
    if (FAILED((*object)->QueryInterface(IID_OrvIComList, reinterpret_cast<void**>(list))) || !*list) {
        *list = nullptr;
        // A pane that is no list is given up as a whole, so the caller finds three null pointers.
        OrvReleaseListPane(object, list, search);
        return E_FAIL;
    }
    if (FAILED((*object)->QueryInterface(IID_ISfcLocalSearch, reinterpret_cast<void**>(search))))
        *search = nullptr;
    return S_OK;
}

void OrvReleaseListPane(ISrvGuiObj** object, OrvIComList** list, ISfcLocalSearch** search)
{
    ComRelease(*search);
    ComRelease(*list);
    ComRelease(*object);
}

// Turns the item's object into an address, parses that address back into the parameter, completes
// it and merges in the owner's parameter. Until it is handed out, a new parameter belongs to made,
// so each early return deletes it. A given fill stays the caller's and may be partly changed when
// null comes back.
ClOrvDocParam* OrvMakeListDocParam(const SOrvListDocSource& source, int item, ClOrvDocParam* fill)
{
    ClOrvParam* owner = source.m_pOwner;
    if (!owner || !source.m_pListData || !source.m_pIni)
        return nullptr;
    std::unique_ptr<ClOrvDocParam> made;
    ClOrvDocParam* param = fill;
    if (!param) {
        made.reset(new (std::nothrow) ClOrvDocParam);
        if (!made)
            return nullptr;
        // Only a new parameter takes the owner's base; a given one keeps the m_pDb it came with at
        // this point.
        made->m_pDb = owner->m_pDb;
        made->m_dwParamFlags |= ClOrvParam::kBaseBound;
        param = made.get();
    }

    auto* object = reinterpret_cast<TavCurObj*>(source.m_pListData->GetItemObject(item));
    if (!object)
        return nullptr;
    // A reused parameter may still hold the object of an earlier item, whose reference is given
    // back before the pointer is replaced. From then on the parameter holds the new reference, so
    // the failure returns below do not release object themselves.
    if (param->m_pCurObj)
        param->m_pCurObj->Release();
    param->m_pCurObj = object;  // the item's reference
    param->m_dwParamFlags |= ClOrvDocParam::kCurObjBound;
    CString address;
    if (!param->GetDbUrl(&address, object, source.m_pIni, source.m_pSection))
        return nullptr;
    param->m_dwParamFlags &= ~ClOrvParam::kBaseBound;
    if (!param->Parse(address, nullptr, nullptr))
        return nullptr;
    // Another program's address opens as it is.
    if (!param->m_strProtocol.IsEmpty() && param->m_strProtocol.CompareNoCase("orvp") != 0)
        return made ? made.release() : param;

    // Only addresses with no protocol or with orvp in any letter case get this far. Others have
    // been returned just as parsed, without substitution, combining or item state.
    CString id;
    // Remembered before a placeholder is put into the path, because the test for dropping the
    // object depends on whether the address itself had an id.
    const bool ownId = param->GetStObjID(&id, 0) != nullptr;
    const bool list = source.m_rule == EOrvDocIdRule::list;
    if (!ownId)
        param->m_strObjPath = !list || object->IsBaseDocument() ? "<ViewerID>" : "<ExtID>";
    if (!param->Decode(nullptr) || !owner->Substitute(param, nullptr, nullptr))
        return nullptr;
    param->Combine(owner);

    if (source.m_pDocList) {
        TavItemState* state = nullptr;
        // Optional: a document list that does not answer TavItemState leaves the display state
        // unfilled, and the parameter is still made.
        if (SUCCEEDED(source.m_pDocList->QueryInterface(IID_TavItemState, reinterpret_cast<void**>(&state))) &&
            state) {
            state->FillItemState(kItemStateParts, param);
            state->Release();
        }
    }
    // An address that opens its document anew does not carry the object
    // along.
    const bool namesBase = param->GetStDbid() != nullptr;
    // An address with its own id but no base drops the object under the list rule and keeps it
    // under the tree rule. With a base but no own id both rules drop it, with both only the list
    // rule does, and with neither both keep it.
    if (list ? ownId || namesBase : !ownId && namesBase) {
        if (source.m_pMarks)
            source.m_pMarks->SetMark(object, 1, 1);
        // The pointer and its flag are cleared before the release, so the parameter never refers
        // to an object whose reference is gone. The mark is set earlier, while that reference
        // still holds.
        param->m_pCurObj = nullptr;
        param->m_dwParamFlags &= ~ClOrvDocParam::kCurObjBound;
        object->Release();
    }
    // Runs last, when it is settled whether the object stays with the parameter.
    if (!param->UpdateParam(nullptr, ClOrvParam::kAllParts))
        return nullptr;
    return made ? made.release() : param;
}

void OrvConnectMarks(ISrvIniData* ini, CCmdTarget* owner, UINT sinkId, HIMAGELIST* images, TavMarks** marks,
                     ClSfcEventSink** sink)
{
    // Each step needs the one before, and a failure keeps what was already obtained: images may
    // remain without marks, or marks without events. OrvDisconnectMarks copes with any such mix.
    // The images pointer is overwritten, so earlier images must have been released.
    const CString overlays = SfcReadIniText(ini, "MarkOverlayImageList", "");
    if (overlays.IsEmpty())
        return;
    *images = SrvImageList_Create(overlays);
    if (!*images)
        return;
    TavStorage* storage = nullptr;
    if (FAILED(ini->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&storage))) || !storage)
        return;
    if (FAILED(storage->GetMarks(marks)))
        *marks = nullptr;
    // The storage serves only to reach the marks and is released whether or not it gave any.
    storage->Release();
    if (!*marks)
        return;
    IConnectionPointContainer* container = nullptr;
    if (FAILED((*marks)->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
        !container)
        return;
    // A sink the caller already has is connected again instead of being replaced.
    if (!*sink)
        *sink = new ClSfcEventSink;
    (*sink)->CreateEventConnections(owner, container, DIID_TavMarkEvents, 0, sinkId);
    container->Release();
}

void OrvDisconnectMarks(HIMAGELIST* images, TavMarks** marks, ClSfcEventSink** sink)
{
    // The sink is disconnected first, while the marks that send it events are still held.
    if (*sink) {
        (*sink)->DisconnectSink();
        (*sink)->GetIDispatch()->Release();
        *sink = nullptr;
    }
    if (*marks) {
        (*marks)->Release();
        *marks = nullptr;
    }
    if (*images)
        SrvImageList_Release(images);
    *images = nullptr;
}

void OrvMakeListSaver(ISrvIniData* ini, OrvISaveFolderWriter** saver, OrvISaveFolderOptions** options)
{
    // The old pair goes before the new saver is tried, so a failure leaves no saver at all rather
    // than the previous one.
    if (*options)
        (*options)->Release();
    if (*saver)
        (*saver)->Release();
    *options = nullptr;
    *saver = nullptr;
    if (FAILED(SfcNewInstance(RUNTIME_CLASS(ClOrvSaveFolderToFile), nullptr, IID_OrvISaveFolderWriter,
                              reinterpret_cast<void**>(saver), reinterpret_cast<LPBYTE>(ini), 0)) ||
        !*saver) {
        *saver = nullptr;
        return;
    }
    // A saver without the options interface is kept, so options can be null while saver is not.
    if (FAILED((*saver)->QueryInterface(IID_OrvISaveFolderOptions, reinterpret_cast<void**>(options))))
        *options = nullptr;
}
