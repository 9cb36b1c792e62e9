// ClEngItemList: filling the list, the selection and the items by display
// position. The orders are in engitemlistsort.cc.
#include "engine/lists/engitemlist.h"

#include <algorithm>

#include "classlib/services/errchain.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/store/docerror.h"

namespace {

constexpr uint16_t kItemListNotMade = 4400;

// One kept document while the list is made.
struct KeptDoc {
    ClDocId m_id;
    int32_t m_position;  // among the kept documents
    std::vector<uint32_t> m_handles;
};

}  // namespace

HRESULT ClEngItemList::Create(ACCESS_DOC_ATTRIBUTES* attrib, const ClDocIdArr* ids, const DBA_ARRAY* handles,
                              ACCESS_FOLDER* folders, const DBA_ARRAY* subFolders, int fold)
{
    const INT_PTR idCount = ids ? ids->GetSize() : 0;
    // Null ids count as zero, so handles given without ids must be an empty array. Both checks
    // come before any member is written.
    if (!m_items.empty() || (handles && handles->GetSize() != idCount))
        return E_FAIL;
    m_attrib = attrib;
    m_folderStore = folders;

    std::vector<KeptDoc> docs;
    for (INT_PTR i = 0; i < idCount; ++i) {
        const ClDocId id = (*ids)[i];
        if (handles) {
            // The store is asked about a refined copy; the item keeps the id as it was given.
            ClDocId main = id;
            main.RefineFieldId();
            if (!attrib || !attrib->GetHandlDoc(main))
                continue;
        }
        // Dropped documents take no number, so positions run without gaps over the kept ones.
        KeptDoc doc{id, static_cast<int32_t>(docs.size()), {}};
        if (handles)
            doc.m_handles.push_back((*handles)[i]);
        docs.push_back(std::move(doc));
    }
    if (fold) {
        // Runs of one document (a whole document matching any of its
        // fields) become one item holding the handles of the run.
        std::stable_sort(docs.begin(), docs.end(), [](const KeptDoc& a, const KeptDoc& b) {
            // The position tie-break makes the first kept id of a document lead its run and keeps
            // the handles in input order. Folding also leaves the documents in article order:
            // articles 9, 4, 9 become 4, 9, 9.
            return a.m_id.GetArtId() != b.m_id.GetArtId() ? a.m_id.GetArtId() < b.m_id.GetArtId()
                                                          : a.m_position < b.m_position;
        });
        std::vector<KeptDoc> folded;
        for (KeptDoc& doc : docs) {
            // Each id is compared with the id that opened the run, not with the one just before
            // it. A document moved into the folded list is not read again.
            if (!folded.empty() && ClDocId::Compare(folded.back().m_id, doc.m_id, FALSE) == 0) {
                KeptDoc& run = folded.back();
                run.m_handles.insert(run.m_handles.end(), doc.m_handles.begin(), doc.m_handles.end());
            } else {
                folded.push_back(std::move(doc));
            }
        }
        docs = std::move(folded);
    }

    m_folders = subFolders ? static_cast<int>(subFolders->GetSize()) : 0;
    m_documents = static_cast<int>(docs.size());
    for (int i = 0; i < m_folders; ++i) {
        m_items.push_back({ENG_ITEM_FOLDER, ClDocId(), static_cast<int32_t>(m_handles.size()), 1});
        m_handles.push_back((*subFolders)[i]);
        m_order.push_back({i, 0, i, 0, 0, false, {}});
    }
    for (int i = 0; i < m_documents; ++i) {
        const KeptDoc& doc = docs[static_cast<size_t>(i)];
        // Handles of all items share one array, and an item names its slice by start and count.
        // Without handles the count is 0 and the start may equal the array's size, so readers must
        // test the count before they index.
        m_items.push_back({0, doc.m_id, static_cast<int32_t>(m_handles.size()),
                           static_cast<int32_t>(doc.m_handles.size())});
        m_handles.insert(m_handles.end(), doc.m_handles.begin(), doc.m_handles.end());
        m_order.push_back({m_folders + i, 0, i, 0, 0, false, {}});
    }
    return S_OK;
}

HRESULT ClEngItemList::Create(ACCESS_DOC_ATTRIBUTES* attrib, ACCESS_FOLDER* folders, uint32_t folder, int fold)
{
    DBA_ARRAY handles;
    ClDocIdArr ids;
    DBA_ARRAY subFolders;
    if (folders)
        folders->GetAllSubDoc(folder, &handles, &ids);
    // Sub-folders are read only if listing the documents raised no error. The test after it
    // catches a failure of either call before the list is touched.
    if (folders && !IsError())
        folders->GetAllSubFolder(folder, &subFolders);
    if (!folders || IsError()) {
        CDocSetErrorCode(kItemListNotMade);
        return E_FAIL;
    }
    return Create(attrib, &ids, &handles, folders, &subFolders, fold);
}

// The mark lives in the item, not in the order array, so a selection follows its item through
// later sorts.
void ClEngItemList::Select(int position, int on)
{
    const int first = position < 0 ? 0 : position;
    const int last = position < 0 ? GetSize() : position + 1;
    for (int p = first; p < last; ++p) {
        SEngItem& item = Item(p);
        const bool selected = (item.m_flags & ENG_ITEM_SELECTED) != 0;
        // Items already in the wanted state are skipped. This keeps the counts right, and lets the
        // flip below set or clear the mark correctly: selecting a selected document again leaves
        // the count as it was.
        if (selected == (on != 0))
            continue;
        item.m_flags ^= ENG_ITEM_SELECTED;
        int& count = (item.m_flags & ENG_ITEM_FOLDER) ? m_selectedFolders : m_selectedDocuments;
        count += on ? 1 : -1;
    }
}

int ClEngItemList::GetFirstSelectedItemPosition() const
{
    for (int p = 0; p < GetSize(); ++p)
        if (IsSelected(p))
            return p + 1;
    return 0;
}

// Walks the selection together with GetFirstSelectedItemPosition; the caller stops when the
// position becomes 0 and must not pass 0 in. With items 2 and 5 selected, position 3 returns 2 and
// becomes 6; the next call returns 5 and sets 0.
int ClEngItemList::GetNextSelectedItem(int* position) const
{
    const int current = *position - 1;
    *position = 0;
    for (int p = current + 1; p < GetSize(); ++p) {
        if (IsSelected(p)) {
            *position = p + 1;
            break;
        }
    }
    return current;
}

uint32_t ClEngItemList::GetHandle(int position) const
{
    const SEngItem& item = Item(position);
    return item.m_handles > 0 ? m_handles[static_cast<size_t>(item.m_firstHandle)] : 0;
}

// The pointer leads into the list's own array, which sorting does not change, so it stays good
// across a SetIndex.
int ClEngItemList::GetHandles(int position, const uint32_t** handles) const
{
    const SEngItem& item = Item(position);
    *handles = item.m_handles > 0 ? &m_handles[static_cast<size_t>(item.m_firstHandle)] : nullptr;
    return item.m_handles;
}

// Searches the order array from the front, as only the way from position to item is stored. The
// answer holds until the next sort.
int ClEngItemList::FindItem(int item) const
{
    for (int p = 0; p < GetSize(); ++p)
        if (GetItemPos(p) == item)
            return p;
    return -1;
}
