// Saved searches as folders of the saved-search tree: each folder keeps a
// dump node's mini dump as its data and its name through the name
// attribute; the inquiry's folder holds the root, its children the
// conditions and theirs the display sub-nodes.
#include <cstring>

#include "common/model/coord.h"
#include "common/model/docid.h"
#include "common/model/tsinquiry.h"
#include "contracts/tavinterfaces.h"

namespace {

// Stores an inquiry as a folder tree three levels deep and reads such a tree back. Saving walks a
// copy of the whole-inquiry dump, makes one folder per node, and then attaches the documents to
// the top folder. Restoring rebuilds the nodes under the root dump and hands them to the items
// through InitByDump. Both directions keep moving the view's current folder, because the name
// attribute reads and writes the name of whichever folder is current.
constexpr char kDefaultName[] = "Запрос";

}  // namespace

// Only a failed move to the folder counts as failure; a folder without data leaves the node with
// just its name.
bool TSInquiry::ReadFolderNode(ULONG folder, ClInqDump* node)
{
    if (FAILED(m_pView->SetCurrentFolder(folder)))
        return false;
    if (m_pNameAttr)
        node->SetName(m_pNameAttr->GetValueText(';'));
    void* data = nullptr;
    unsigned size = 0;
    if (SUCCEEDED(m_pView->GetUserData(folder, &data, &size)) && data && size)
        node->SetMiniDump(static_cast<const BYTE*>(data), size);
    return true;
}

HRESULT TSInquiry::RestoreQueryFromFolder(ULONG folder)
{
    if (folder == 0) {
        for (int i = 0; i < m_items.GetCount(); ++i)
            m_items[i]->SetDefault();
        return E_FAIL;
    }
    if (!m_pView)
        return E_FAIL;
    // Has to run before Reset and before any node is added: what the root dump holds now may be
    // the items' own dump masters, which it must not delete, while the nodes made below are its to
    // delete.
    DropRootSubs(true);
    m_pRootDump->Reset();
    bool good = SUCCEEDED(m_pView->SetCurrentFolder(folder));
    if (good) {
        m_pRootDump->SetName(kDefaultName);
        void* data = nullptr;
        unsigned size = 0;
        if (SUCCEEDED(m_pView->GetUserData(folder, &data, &size)) && data && size)
            m_pRootDump->SetMiniDump(static_cast<const BYTE*>(data), size);
    }
    DBA_ARRAY children;
    good = good && SUCCEEDED(m_pView->GetSubFolders(folder, &children, 1));
    for (INT_PTR i = 0; good && i < children.GetSize(); ++i) {
        auto* condition = new ClInqDump;
        // The node joins the tree before it is filled, so a later failure frees it with the rest.
        // Only a node the tree did not accept is deleted here.
        if (m_pRootDump->AddSubItem(condition) < 0) {
            delete condition;
            good = false;
            break;
        }
        DBA_ARRAY parts;
        good = ReadFolderNode(children[i], condition) &&
               SUCCEEDED(m_pView->GetSubFolders(children[i], &parts, 1));
        for (INT_PTR j = 0; good && j < parts.GetSize(); ++j) {
            auto* part = new ClInqDump;
            if (condition->AddSubItem(part) < 0) {
                delete part;
                good = false;
            } else {
                good = ReadFolderNode(parts[j], part);
            }
        }
    }
    if (!good) {
        // Deletes the partly read tree and returns to borrowing. InitByDump has not run yet, so
        // the items keep their conditions.
        DropRootSubs(false);
        return E_FAIL;
    }
    InitByDump();
    return S_OK;
}

bool TSInquiry::WriteFolderNode(ULONG parent, ClInqDump* node, ULONG* made)
{
    if (FAILED(m_pView->NewFolder(parent, made)))
        return false;
    if (!node->GetName() || !*node->GetName())
        return true;
    BYTE* mini = nullptr;
    const int length = node->GetMiniDump(&mini);
    return SUCCEEDED(m_pView->SetCurrentFolder(*made)) && SUCCEEDED(m_pNameAttr->SetValueText(node->GetName())) &&
           SUCCEEDED(m_pView->SetUserData(*made, mini, static_cast<unsigned>(length)));
}

ULONG TSInquiry::AddNewInq(ClDocIdArr* documents)
{
    if (!documents || !m_pView || !m_pNameAttr)
        return 0;
    // Fetched before the first folder is made, so a missing storage interface leaves nothing
    // behind in the tree.
    TavStorage* storage = nullptr;
    if (FAILED(GetStorageInterface(&storage)) || !storage)
        return 0;

    ULONG folder = 0;
    bool good = SUCCEEDED(m_pView->NewFolder(m_pView->GetRootFolder(), &folder));
    if (good && std::strcmp(GetName() ? GetName() : "", kDefaultName) != 0)
        good = SUCCEEDED(m_pView->SetCurrentFolder(folder)) && SUCCEEDED(m_pNameAttr->SetValueText(GetName()));

    // A separate tree of the dump, so that the items' masters stay untouched.
    BYTE* dump = nullptr;
    int length = 0;
    GetDump(&dump, &length);
    ClInqDump tree(dump, static_cast<size_t>(length));
    if (good) {
        BYTE* mini = nullptr;
        const int miniLength = tree.GetMiniDump(&mini);
        good = SUCCEEDED(m_pView->SetUserData(folder, mini, static_cast<unsigned>(miniLength)));
    }
    for (int i = 0; good && i < tree.GetSubCount(); ++i) {
        ClInqDump* condition = tree.GetSubItem(i);
        ULONG conditionFolder = 0;
        good = WriteFolderNode(folder, condition, &conditionFolder);
        for (int j = 0; good && j < condition->GetSubCount(); ++j) {
            ULONG partFolder = 0;
            good = WriteFolderNode(conditionFolder, condition->GetSubItem(j), &partFolder);
        }
    }
    // Writing the conditions left one of their folders current, so the inquiry's own folder is
    // selected again before documents are added.
    good = good && SUCCEEDED(m_pView->SetCurrentFolder(folder));
    for (INT_PTR i = 0; good && i < documents->GetSize(); ++i) {
        ClDocId id = documents->GetAt(i);
        TavCurObj* object = storage->GetCurObj(&id);  // the storage's own, no reference
        // One document the storage cannot supply ends the loop and makes the whole save answer 0.
        good = object && SUCCEEDED(m_pView->AddObject(folder, object));
    }
    good = good && SUCCEEDED(m_pView->Flush());
    storage->Release();
    return good ? folder : 0;
}
