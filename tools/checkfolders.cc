// The folder-store pass. A folder store (a reference book's tree) is
// known by names: the record types "Folder" and "SYSTEM", the Folder
// fields "NumSubFolder" and "FolderID", the SYSTEM field "Reserved", and
// the keys "FolderFolder" (a folder's sub-folders) and
// "GrandParentFolderField" (its closure); the key "FolderField" (the
// documents a folder holds directly) is optional. For such a base:
//  - no folder lies below itself;
//  - "NumSubFolder" counts the folder's direct sub-folders;
//  - where the store has "FolderField", each closure is exactly the
//    documents attached to the folder or to a folder below it;
//  - every closure member is a document record ("Field") of the store;
//  - folder ids (6-byte key forms; shorter or all-zero values are no id)
//    are unique, and every one but the
//    root's (FF FF FF FF FF FF) is at most "Reserved", unless "Reserved"
//    holds no id.
#include <algorithm>
#include <map>
#include <set>

#include "platform/win/lebytes.h"
#include "recdb/dbopen.h"
#include "tools/checkstate.h"

namespace {

constexpr size_t kIdSize = 6;
const std::vector<uint8_t> kRootId(kIdSize, 0xFF);

struct FolderStore {
    uint16_t folderType = 0;
    uint16_t systemType = 0;
    uint16_t documentType = 0;
    bool hasDocumentType = false;
    uint16_t numSubFolder = 0;
    uint16_t folderId = 0;
    uint16_t reserved = 0;
    uint16_t subsKey = 0;
    uint16_t closureKey = 0;
    int directKey = -1;
};

bool Find(const ClCheckState& state, FolderStore* store)
{
    const int folder = ClCheckTypeNumber(state, "Folder");
    const int system = ClCheckTypeNumber(state, "SYSTEM");
    if (folder < 0 || system < 0)
        return false;
    const int count = ClCheckFieldNumber(state, static_cast<uint16_t>(folder), "NumSubFolder");
    const int id = ClCheckFieldNumber(state, static_cast<uint16_t>(folder), "FolderID");
    const int reserved = ClCheckFieldNumber(state, static_cast<uint16_t>(system), "Reserved");
    const int subs = ClCheckKeyNumber(state, "FolderFolder");
    const int closure = ClCheckKeyNumber(state, "GrandParentFolderField");
    if (count < 0 || id < 0 || reserved < 0 || subs < 0 || closure < 0)
        return false;
    store->folderType = static_cast<uint16_t>(folder);
    store->systemType = static_cast<uint16_t>(system);
    const int document = ClCheckTypeNumber(state, "Field");
    store->hasDocumentType = document >= 0;
    store->documentType = static_cast<uint16_t>(std::max(document, 0));
    store->numSubFolder = static_cast<uint16_t>(count);
    store->folderId = static_cast<uint16_t>(id);
    store->reserved = static_cast<uint16_t>(reserved);
    store->subsKey = static_cast<uint16_t>(subs);
    store->closureKey = static_cast<uint16_t>(closure);
    store->directKey = ClCheckKeyNumber(state, "FolderField");
    return true;
}

// A byte field's value: a variable field's bytes after its length.
bool ReadBytes(const ClCheckState& state, uint16_t type, dba address, uint16_t field, std::vector<uint8_t>* value)
{
    if (!ClCheckReadField(type, address, field, value))
        return false;
    const DB_DICTIONARY& d = state.Dictionary();
    if (!d.TypeField(d.Record(type), field).IsVariable())
        return true;
    if (value->size() < 2)
        return false;
    const size_t length = std::min<size_t>(LeLoad16(value->data()), value->size() - 2);
    value->erase(value->begin(), value->begin() + 2);
    value->resize(length);
    return true;
}

class FolderPass {
public:
    FolderPass(ClCheckState& state, const FolderStore& store) : m_state(state), m_store(store)
    {
        m_file = state.TypeFile(store.folderType);
        for (const auto& [address, record] : state.m_records[m_file])
            if (record.m_type == store.folderType)
                m_folders.push_back(address);
    }

    void Run()
    {
        for (const dba folder : m_folders) {
            CheckCount(folder);
            CheckMembers(folder);
        }
        FindCycles();
        if (m_store.directKey >= 0)
            for (const dba folder : m_folders)
                CheckClosure(folder);
        CheckIds();
    }

private:
    const std::vector<dba>& Members(dba owner, uint16_t key) const
    {
        static const std::vector<dba> none;
        auto found = m_state.m_indexRecords.find({owner, key});
        return found == m_state.m_indexRecords.end() ? none : found->second;
    }
    const std::vector<dba>& Subs(dba folder) const { return Members(folder, m_store.subsKey); }

    void CheckCount(dba folder)
    {
        std::vector<uint8_t> value;
        if (!ClCheckReadField(m_store.folderType, folder, m_store.numSubFolder, &value) || value.size() < 4) {
            m_state.ReportAt(m_file, folder, "folder: its NumSubFolder cannot be read");
            return;
        }
        const uint32_t count = LeLoad32(value.data());
        if (count != Subs(folder).size())
            m_state.ReportAt(m_file, folder, "folder: NumSubFolder " + std::to_string(count) + " but " +
                                                 std::to_string(Subs(folder).size()) + " sub-folders");
    }

    void CheckMembers(dba folder)
    {
        if (!m_store.hasDocumentType)
            return;
        for (const dba document : Members(folder, m_store.closureKey))
            if (!m_state.RecordOfType(document, m_store.documentType))
                m_state.ReportAt(m_file, folder, "folder: its closure names " + ClCheckState::Where(document) +
                                                     ", which is no document record");
    }

    // Depth first over sub-folder links; a link back to a folder on the
    // current path closes a cycle.
    void FindCycles()
    {
        enum Mark { kNew, kOnPath, kDone };
        std::map<dba, Mark> marks;
        for (const dba start : m_folders) {
            if (marks[start] != kNew)
                continue;
            std::vector<std::pair<dba, size_t>> path{{start, 0}};
            marks[start] = kOnPath;
            while (!path.empty()) {
                auto& [folder, next] = path.back();
                const std::vector<dba>& subs = Subs(folder);
                if (next == subs.size()) {
                    marks[folder] = kDone;
                    path.pop_back();
                    continue;
                }
                const dba sub = subs[next++];
                if (marks[sub] == kOnPath) {
                    m_state.ReportAt(m_file, sub, "folder lies below itself");
                } else if (marks[sub] == kNew) {
                    marks[sub] = kOnPath;
                    path.emplace_back(sub, 0);
                }
            }
        }
    }

    // The documents attached at or below folder.
    std::set<dba> Expected(dba folder)
    {
        std::set<dba> documents;
        std::set<dba> met{folder};
        std::vector<dba> pending{folder};
        while (!pending.empty()) {
            const dba at = pending.back();
            pending.pop_back();
            const std::vector<dba>& direct = Members(at, static_cast<uint16_t>(m_store.directKey));
            documents.insert(direct.begin(), direct.end());
            for (const dba sub : Subs(at))
                if (met.insert(sub).second)
                    pending.push_back(sub);
        }
        return documents;
    }

    void CheckClosure(dba folder)
    {
        const std::vector<dba>& held = Members(folder, m_store.closureKey);
        const std::set<dba> closure(held.begin(), held.end());
        const std::set<dba> expected = Expected(folder);
        size_t missing = 0, extra = 0;
        for (const dba document : expected)
            missing += closure.count(document) == 0;
        for (const dba document : closure)
            extra += expected.count(document) == 0;
        if (missing)
            m_state.ReportAt(m_file, folder, "folder: its closure lacks " + std::to_string(missing) +
                                                 " documents attached at or below it");
        if (extra)
            m_state.ReportAt(m_file, folder, "folder: its closure holds " + std::to_string(extra) +
                                                 " documents attached neither to it nor below it");
    }

    void CheckIds()
    {
        std::vector<uint8_t> reserved;
        for (const auto& [address, record] : m_state.m_records[m_state.TypeFile(m_store.systemType)])
            if (record.m_type == m_store.systemType &&
                ReadBytes(m_state, m_store.systemType, address, m_store.reserved, &reserved))
                break;
        // Fewer than 6 bytes, or all zero, is no id.
        const bool bounded = reserved.size() >= kIdSize &&
                             std::any_of(reserved.begin(), reserved.begin() + kIdSize, [](uint8_t b) { return b; });
        reserved.resize(std::min(reserved.size(), kIdSize));
        std::map<std::vector<uint8_t>, dba> seen;
        for (const dba folder : m_folders) {
            std::vector<uint8_t> id;
            if (!ReadBytes(m_state, m_store.folderType, folder, m_store.folderId, &id)) {
                m_state.ReportAt(m_file, folder, "folder: its FolderID cannot be read");
                continue;
            }
            if (id.size() < kIdSize)
                continue;  // a short id reads as no id
            id.resize(kIdSize);
            if (std::none_of(id.begin(), id.end(), [](uint8_t b) { return b; }))
                continue;  // nor is the empty id one
            auto [at, fresh] = seen.emplace(id, folder);
            if (!fresh)
                m_state.ReportAt(m_file, folder, "folder: its id is also the id of " + ClCheckState::Where(at->second));
            if (bounded && id != kRootId && id > reserved)
                m_state.ReportAt(m_file, folder, "folder: its id lies above Reserved");
        }
    }

    ClCheckState& m_state;
    const FolderStore& m_store;
    uint16_t m_file = 0;
    std::vector<dba> m_folders;
};

}  // namespace

void ClCheckFolders(ClCheckState& state)
{
    FolderStore store;
    if (state.Dictionary().m_recordCount == 0 || !Find(state, &store))
        return;
    FolderPass(state, store).Run();
}
