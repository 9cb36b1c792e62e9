/*
 * Reduces ids and their record addresses to the documents an attributes store knows, then orders
 * them by a sort file. Two of the Create forms only gather input: one finds the folder for a
 * reference-book id, the next lists that folder's documents, and the array form builds the
 * entries. SetIndex uses the store pointer kept there and moves entries but not addresses, so
 * address indexes stay valid while entry positions change.
 */
#include "engine/lists/docidlist.h"

#include <algorithm>
#include <numeric>

#include "classlib/services/errchain.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/store/docerror.h"
#include "engine/store/refbookid.h"

namespace {

constexpr uint16_t kDocListNotMade = 4400;
constexpr uint16_t kDocListNoSortFile = 4401;

}  // namespace

bool ClDocIdList::Create(ACCESS_DOC_ATTRIBUTES* store, const ClDocIdArr& ids, const DBA_ARRAY& addresses, int merge)
{
    if (ids.GetSize() != addresses.GetSize())
        return false;
    m_store = store;
    const size_t count = static_cast<size_t>(ids.GetSize());
    // Sorting indexes instead of ids keeps both arrays in step: ids 30, 10, 20 give indexes 1, 2,
    // 0, and the addresses are added in that same order.
    std::vector<uint32_t> inputIndex(count);
    std::iota(inputIndex.begin(), inputIndex.end(), 0u);
    std::stable_sort(inputIndex.begin(), inputIndex.end(),
                     [&](uint32_t a, uint32_t b) { return ids[a] < ids[b]; });
    m_entries.clear();
    m_entries.reserve(count);
    m_addresses.SetSize(0, 1000);
    for (size_t i = 0; i < count; ++i) {
        m_entries.push_back({ids[inputIndex[i]], 0, 0, static_cast<uint32_t>(i), 0});
        m_addresses.Add(addresses[inputIndex[i]]);
    }
    // The index advances only past a kept entry, since an erase moves the next one into its place.
    // With a null store every entry goes and the result is an empty list, still true.
    for (size_t i = 0; i < m_entries.size();) {
        Entry& entry = m_entries[i];
        if (!store || !store->GetHandlDoc(ClDocId(entry.m_id.GetArtId(), 0))) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        entry.m_position = static_cast<uint32_t>(i);
        entry.m_parts = 1;
        if (merge) {
            // The id sort has put parts of one document side by side. Articles 5, 5, 5, 8 stop
            // next at 3, so the first entry gets 1 + 2 parts; the addresses of the merged parts
            // stay in the array.
            size_t next = i + 1;
            while (next < m_entries.size() && m_entries[next].m_id.GetArtId() == entry.m_id.GetArtId())
                ++next;
            entry.m_parts += static_cast<uint32_t>(next - i - 1);
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i + 1),
                            m_entries.begin() + static_cast<std::ptrdiff_t>(next));
        }
        ++i;
    }
    m_entries.shrink_to_fit();
    return true;
}

bool ClDocIdList::Create(ACCESS_DOC_ATTRIBUTES* store, uint32_t folder, ACCESS_FOLDER* folders, int merge)
{
    DBA_ARRAY addresses;
    ClDocIdArr ids;
    if (folders)
        folders->GetAllSubDoc(folder, &addresses, &ids);
    if (!folders || IsError()) {
        CDocSetErrorCode(kDocListNotMade);
        return false;
    }
    return Create(store, ids, addresses, merge);
}

bool ClDocIdList::Create(ACCESS_DOC_ATTRIBUTES* store, const FULL_REF_BOOK_ID& id, int merge)
{
    auto* folders = dynamic_cast<ACCESS_FOLDER*>(id.GetAccDocBase());
    // A failed cast leaves folder at 0, the same as an id not found, so one test covers both.
    const uint32_t folder = folders ? folders->FindFolderById(id) : 0;
    if (!folder) {
        CDocSetErrorCode(kDocListNotMade);
        return false;
    }
    return Create(store, folder, folders, merge);
}

bool ClDocIdList::SetIndex(int typeId)
{
    if (m_entries.empty())
        return true;
    if (!m_store || !m_store->SetSortIndex(typeId)) {
        CDocSetErrorCode(kDocListNoSortFile);
        return false;
    }
    for (Entry& entry : m_entries)
        entry.m_order = m_store->GetDocOrder(entry.m_id);
    // Ranks 7, all ones and 3 sort as 3, 7, all ones, and are then overwritten with 0, 1, 2.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.m_order != b.m_order ? a.m_order < b.m_order : a.m_id < b.m_id;
    });
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].m_order = static_cast<uint32_t>(i);
    return true;
}

int ClDocIdList::GetDocOrder(ClDocId id) const
{
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.m_id == id; });
    return found == m_entries.end() ? 0 : static_cast<int>(found - m_entries.begin());
}
