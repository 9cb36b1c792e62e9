/*
 * Turns the result of a multi-base search into a folder of the common base and builds the address
 * of that folder. MultiFindCommonBase supplies the view and storage that MultiFindStore writes
 * through, and the folder number MultiFindStore returns is what MultiFindFolderAddress takes. The
 * caller holds the references to both objects throughout.
 */
#include "shell/find/multifindstore.h"

#include "common/model/hilightdata.h"
#include "common/model/inquirydump.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvdocparam.h"
#include "common/model/storagemaster.h"
#include "common/model/texthilight.h"
#include "shell/find/multifindsearch.h"
#include "contracts/tavinterfaces.h"

namespace {

constexpr LONG kHilightId = 5000;
constexpr char kFolderAddress[] = "OrvP://<DBID_CommonDB>/<PilotID>/<OID_Find>::/0x%08X/0x%08X";

}  // namespace

bool MultiFindHilightData(const CString& text, int proximity, ClHilightData* out)
{
    TAV_TEXT_HILIGHT words;
    words.m_strText = text;
    words.m_nDistance = static_cast<uint32_t>(proximity);
    return WriteTextHilight(kHilightId, words, out);
}

bool MultiFindCommonBase(ClNfStorageMaster* master, TavFolderView** view, TavStorage** storage)
{
    *view = nullptr;
    *storage = nullptr;
    ClNfDataBase* common = master != nullptr ? master->GetDb("DBID_CommonDB", TRUE) : nullptr;
    if (common == nullptr || common->m_pStorage == nullptr ||
        FAILED(common->GetInterface(IID_TavFolderView, reinterpret_cast<void**>(view), nullptr, "FindAttributes")) ||
        *view == nullptr || FAILED(common->m_pStorage->GetStorageInterface(reinterpret_cast<void**>(storage))) ||
        *storage == nullptr) {
        // The view may already hold a reference when the storage fails, so both outputs are
        // released; they were nulled at the top because a failure can come before either is
        // filled.
        ComRelease(*view);
        ComRelease(*storage);
        return false;
    }
    return true;
}

// The search must have run to its end: a base gets its entry in Counts when it ends, and hits
// beyond those counts are not stored.
unsigned long MultiFindStore(const ClOrvMultiFindSearch& search, TavFolderView* view, TavStorage* storage)
{
    ULONG folder = 0;
    if (view == nullptr || storage == nullptr || FAILED(view->NewFolder(view->GetRootFolder(), &folder)) ||
        folder == 0)
        return 0;
    ClInqDump dump;
    ClHilightData hilight;
    BYTE* mini = nullptr;
    if (!MultiFindHilightData(search.FindText(), search.Proximity(), &hilight) || !dump.SetHilightData(hilight))
        return 0;
    const int length = dump.GetMiniDump(&mini);
    if (mini == nullptr || FAILED(view->SetUserData(folder, mini, static_cast<unsigned>(length))))
        return 0;

    const ClDocIdArr& found = search.Found();
    // Runs on across the bases, since the hits lie in one list in base order. With counts {2, 1},
    // ids 0 and 1 belong to the first base and id 2 to the second.
    INT_PTR next = 0;
    for (size_t b = 0; b < search.Counts().size() && b < search.Bases().size(); ++b) {
        const SMultiFindBase& base = search.Bases()[b];
        for (int i = 0; i < search.Counts()[b] && next < found.GetSize(); ++i, ++next) {
            const ClDocId id = found[next];
            // The name is read by the hit's own base's attribute: the
            // common storage's object carries only the id.
            TavCurObj* current = storage->GetCurObj(&id);
            if (current == nullptr || FAILED(base.m_pName->SetCurObj(current)))
                return 0;
            // The text is read after SetCurObj has put the attribute on this hit; a null name is
            // stored as an empty one.
            const char* name = base.m_pName->GetValueText(0);
            CString address;
            if (ClOrvDocParam::BuildDocIdUrl(&address, base.m_pBase->m_guidDb, &id) == nullptr)
                return 0;
            TavCurObj* reference = nullptr;
            if (FAILED(storage->CreateDocument(address, 1, name != nullptr ? name : "", &reference)) ||
                reference == nullptr)
                return 0;
            // The result is held back so that the reference is released whether or not the folder
            // took it.
            const HRESULT added = view->AddObject(folder, reference);
            reference->Release();
            if (FAILED(added))
                return 0;
        }
    }
    // The folder number is handed out once Flush has succeeded; a failed commit answers 0 like the
    // earlier failures.
    return SUCCEEDED(view->Flush()) ? folder : 0;
}

CString MultiFindFolderAddress(TavFolderView* view, unsigned long folder)
{
    CString address;
    const ULONG root = view != nullptr ? view->GetRootFolder() : 0;
    if (root == 0 || folder == 0)
        return address;
    const ULONG rootId = view->GetFolderId(root);
    const ULONG folderId = view->GetFolderId(folder);
    // Ids 1 and 26 end the address with 0x00000001/0x0000001A.
    if (rootId != 0 && folderId != 0)
        address.Format(kFolderAddress, static_cast<unsigned>(rootId), static_cast<unsigned>(folderId));
    return address;
}
