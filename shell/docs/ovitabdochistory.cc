// ClOviTabDoc: the window's state in the history, and Back and Forward.
#include "classlib/services/srvenum.h"
#include "classlib/ui/sfctabviewroot.h"
#include "common/model/navhistory.h"
#include "common/model/orvparam.h"
#include "guiobjects/orvnavifaces.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"
#include "shell/docs/guihistoryitem.h"
#include "shell/app/guiwindows.h"
#include "shell/docs/ovitabdoc.h"
#include "shell/docs/ovitabobjects.h"

namespace {

// The tab window of the object at index (-1, the parent: none).
HWND TabWindow(ClSfcTabViewRoot* view, int index)
{
    return view != nullptr && index >= 0 ? static_cast<HWND>(view->GetGuiHandle(index)) : nullptr;
}

}  // namespace

void ClOviTabDoc::OnNewWindow()
{
    SaveState(HistoryCurrent());
}

// The item gets its own duplicate of the address, since the window's parameter is replaced on the
// next load. Old states are cleared first, so saving twice into one item leaves one set. Index -1
// stands for the tree object.
void ClOviTabDoc::SaveState(ClOrvGuiHistoryItem* item)
{
    if (item == nullptr)
        return;
    item->SetParam(m_pParam != nullptr ? m_pParam->Duplicate() : nullptr);
    item->ClearStates();
    ClSfcTabViewRoot* view = TabView();
    item->m_nTab = view != nullptr ? view->GetTabID() : -1;
    const int count = m_pObjects != nullptr ? m_pObjects->GetCount() : 0;
    for (int i = -1; i < count; ++i) {
        ClComHeld<IUnknown> object = OviTabObject(m_pObjects, i);
        ClComHeld<OrvIViewState> state = OviQuery<OrvIViewState>(object.get(), IID_OrvIViewState);
        if (!state)
            continue;
        CString text;
        // The result is not tested: an object that fails to save still gets an entry, which keeps
        // the entries in step with RestoreStates.
        state->SaveState(&text, TabWindow(view, i));
        CString keyA;
        CString keyB;
        OviTabObjectKeys(object.get(), &keyA, &keyB);
        item->AddState(keyA, keyB, text);
    }
}

// Pairs the objects that keep a state with the saved entries in the order SaveState wrote them. If
// the tree and object 1 keep states and object 0 does not, entry 0 goes to the tree, object 0 is
// skipped and entry 1 goes to object 1.
void ClOviTabDoc::RestoreStates(ClOrvGuiHistoryItem* item, int onlyIndex)
{
    if (item == nullptr || m_pObjects == nullptr)
        return;
    ClSfcTabViewRoot* view = TabView();
    const int count = m_pObjects->GetCount();
    int next = 0;
    // Objects without a state were not saved and are passed over.
    for (int i = -1; i < count && next < item->GetStateCount(); ++i) {
        ClComHeld<IUnknown> object = OviTabObject(m_pObjects, i);
        ClComHeld<OrvIViewState> state = OviQuery<OrvIViewState>(object.get(), IID_OrvIViewState);
        if (!state)
            continue;
        CString keyA;
        CString keyB;
        OviTabObjectKeys(object.get(), &keyA, &keyB);
        // next advances even for an object that onlyIndex leaves out; otherwise the following
        // object would be compared with the wrong entry.
        const SOrvStateTriple& saved = item->GetState(next++);
        if (keyA != saved.m_strKeyA || keyB != saved.m_strKeyB)
            return;
        if (onlyIndex == -2 || onlyIndex == i)
            state->RestoreState(saved.m_strState, TabWindow(view, i));
    }
}

// After a navigation from the window's own tree m_pCurHItem is null, so nothing is restored.
void ClOviTabDoc::RestoreObjectState(int index, HWND)
{
    RestoreStates(m_pCurHItem, index);
}

// The target must have a parameter; both callers check that. The pending tab is set before
// TakeNavigation because an OpenParam made during that call uses it up.
BOOL ClOviTabDoc::StepTo(ClOrvGuiHistoryItem* target)
{
    m_nPendingTab = target->m_nTab;
    // The document's own navigation may change the address it is given.
    ClOrvParam* address = target->GetParam()->Duplicate();
    if (address == nullptr)
        return FALSE;
    const BOOL taken = TakeNavigation(address);
    delete address;
    return taken && m_pObjects != nullptr;
}

void ClOviTabDoc::OnBack()
{
    if (m_pHistory == nullptr || !m_pHistory->OkPrev())
        return;
    ClGuiWaitCursor wait;
    ClOrvGuiHistoryItem* current = HistoryCurrent();
    auto* target = dynamic_cast<ClOrvGuiHistoryItem*>(m_pHistory->GetPrevHItem());
    if (target == nullptr)
        return;
    if (current != nullptr && current->m_bCloseOnBack) {
        // The window's first state: going back closes the window.
        OnNewWindow();
        GuiWindows()->PostCloseFrame(this);
        m_pHistory->Sync();
        return;
    }
    // An item with the window's own object id has its address taken again. Others go straight to
    // the saved states, where a difference in keys ends the restoring.
    if (target->GetParam() != nullptr && m_pParam != nullptr && target->GetParam()->ObjIdIsEqual(m_pParam)) {
        if (!StepTo(target))
            return;
    }
    // Comes after StepTo, so that the states reach the objects now loaded for the item's address.
    RestoreStates(target, -2);
}

void ClOviTabDoc::OnForward()
{
    if (m_pHistory == nullptr || !m_pHistory->OkNext())
        return;
    ClGuiWaitCursor wait;
    auto* target = dynamic_cast<ClOrvGuiHistoryItem*>(m_pHistory->GetNextHItem());
    if (target == nullptr || target->GetParam() == nullptr)
        return;
    if (target->m_bCloseOnBack) {
        // The item began another window: that window opens again and its
        // objects take their states from the item as their tabs are made.
        if (target->m_bNoRestore)
            target->GetParam()->m_strPath.Empty();
        // Duplicated after the path may have been emptied, so the copy carries the same change.
        // Dispatch passes this document by, since the address belongs to another window.
        ClOrvParam* address = target->GetParam()->Duplicate();
        if (address != nullptr)
            Dispatch(SFC_UCMD_NAVIGATE_PARAM, reinterpret_cast<LPARAM>(address));
        delete address;
        return;
    }
    if (m_pParam != nullptr && target->GetParam()->ObjIdIsEqual(m_pParam)) {
        if (!StepTo(target))
            return;
    }
    RestoreStates(target, -2);
}

void ClOviTabDoc::OnUpdateForward(CCmdUI* ui)
{
    ui->Enable(m_pHistory != nullptr && m_pHistory->OkNext());
}

void ClOviTabDoc::OnUpdateBack(CCmdUI* ui)
{
    ui->Enable(m_pHistory != nullptr && m_pHistory->OkPrev());
}
