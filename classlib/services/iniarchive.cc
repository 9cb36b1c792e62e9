// Writing and reading the archive form of an ini tree.
#include "classlib/services/iniarchive.h"

#include <unordered_map>

#include "classlib/services/inidata.h"
#include "classlib/services/initree.h"

// The extern declaration in the header gives this constant external linkage, which a
// namespace-scope const would otherwise lack.
const char INI_ARCHIVE_END_TEXT[] = "End of ini archive";

namespace {

// The fewest bytes a node record and a section record take.
constexpr uint64_t kNodeRecordBytes = 3 + 5 * 4;
// Three empty lines of one byte each and five numbers make 23 bytes for a node; three more numbers
// make 35 for a section.
constexpr uint64_t kSectionRecordBytes = kNodeRecordBytes + 3 * 4;

// The text must hold no line feed, since the reader ends the line at the first one.
void WriteLine(CArchive& ar, LPCSTR text)
{
    ar.WriteString(text);
    ar.WriteString("\n");
}

// Works in two passes. Number must have run over all files before the first WriteSection, because
// a link may point to a node that is written later; the tree must not change in between.
class ArchiveWriter {
public:
    explicit ArchiveWriter(CArchive& ar) : m_ar(ar) {}

    // Identities in the order the records are written, from 1.
    void Number(ClIniSectionNode* section)
    {
        // The right side of an assignment is evaluated first in C++17, so the size is taken before
        // the new entry exists and the first node gets 1. A file with two keys takes 1, 2 and 3,
        // and its first sub-section 4.
        m_ids[section] = static_cast<uint32_t>(m_ids.size() + 1);
        for (int i = 0; i < section->GetKeyCount(); ++i)
            m_ids[section->GetKey(i)] = static_cast<uint32_t>(m_ids.size() + 1);
        for (int i = 0; i < section->GetSectionCount(); ++i)
            Number(section->GetSubSection(i));
    }

    // Each count precedes its records, and sub-sections recurse, in the order ReadMembers reads
    // them back.
    void WriteSection(ClIniSectionNode* section)
    {
        WriteNode(section);
        m_ar << static_cast<uint32_t>(section->GetModifiedCount());
        m_ar << static_cast<uint32_t>(section->GetKeyCount());
        for (int i = 0; i < section->GetKeyCount(); ++i)
            WriteNode(section->GetKey(i));
        m_ar << static_cast<uint32_t>(section->GetSectionCount());
        for (int i = 0; i < section->GetSectionCount(); ++i)
            WriteSection(section->GetSubSection(i));
    }

private:
    // A null pointer or a node outside the numbered files gives 0, which the reader takes as no
    // node.
    uint32_t IdOf(const ClIniKeyNode* node) const
    {
        auto found = m_ids.find(node);
        return found == m_ids.end() ? 0 : found->second;
    }

    void WriteNode(ClIniKeyNode* node)
    {
        WriteLine(m_ar, node->m_strName);
        WriteLine(m_ar, node->m_strValue);
        WriteLine(m_ar, node->m_strBaseValue);
        // These two bits are left out of the archive; the reader's Fill does not accept them
        // either.
        m_ar << static_cast<uint32_t>(node->m_dwFlags & ~(INI_NAME_EXPANDING | INI_VALUE_RESOLVING));
        m_ar << IdOf(node) << IdOf(node->m_pParent) << IdOf(node->m_pLink) << IdOf(node->m_pFile);
    }

    CArchive& m_ar;
    std::unordered_map<const ClIniKeyNode*, uint32_t> m_ids;
};

// Nodes are put into the set while reading, so a failed read leaves it partly filled. The reader
// does not release the set; that is up to IniArchiveLoad.
class ArchiveReader {
public:
    ArchiveReader(CArchive& ar, ClIniFileSet* set) : m_ar(ar), m_pSet(set)
    {
        // The whole file length serves as an upper bound for the counts. An archive without a file
        // gets 0, so any count above zero is refused and the load fails.
        CFile* file = ar.GetFile();
        m_budget = file ? file->GetLength() : 0;
    }

    BOOL ReadFiles()
    {
        uint32_t count = 0;
        if (!ReadCount(count, kSectionRecordBytes))
            return FALSE;
        for (uint32_t i = 0; i < count; ++i) {
            Fields fields;
            if (!ReadFields(fields))
                return FALSE;
            ClIniFileNode* file = m_pSet->AddFile(new ClIniFileNode(fields.name));
            // Must be set before Fill and ReadMembers, which both record it as the file containing
            // the nodes they read.
            m_pCurrentFile = file;
            if (!Fill(file, fields, INI_SECTION_NODE | INI_FILE_NODE) || !ReadMembers(file, 0))
                return FALSE;
        }
        return TRUE;
    }

    // Links and files by identity, once every node exists.
    void Translate()
    {
        for (const Pending& pending : m_pending) {
            ClIniKeyNode* node = pending.node;
            ClIniKeyNode* file = Find(pending.file);
            // IsFile is checked before the downcast, as the identity read may name a key or a
            // plain section.
            node->m_pFile = file && file->IsFile() ? static_cast<ClIniFileNode*>(file) : pending.container;
            ClIniKeyNode* link = Find(pending.link);
            // A key link must lead to a key and a section link to a section. Otherwise the flag
            // goes, and for a key also INI_VALUE_RESOLVED, so the held value no longer counts as
            // resolved.
            bool keyLink = node->HasFlag(INI_LINKED_KEY) && link && !link->IsSection();
            bool sectionLink = node->HasFlag(INI_LINKED_SECTION) && link && link->IsSection();
            if (node->HasFlag(INI_LINKED_KEY) && !keyLink)
                node->m_dwFlags &= ~(INI_LINKED_KEY | INI_VALUE_RESOLVED);
            if (node->HasFlag(INI_LINKED_SECTION) && !sectionLink)
                node->m_dwFlags &= ~INI_LINKED_SECTION;
            // An identity without a matching link flag is ignored as well.
            node->m_pLink = keyLink || sectionLink ? link : nullptr;
        }
    }

private:
    struct Fields {
        CString name, value, base;
        uint32_t flags = 0, id = 0, parent = 0, link = 0, file = 0;
    };
    // What Translate needs for one node; container is the file being read at the time, used when
    // the file identity leads nowhere.
    struct Pending {
        ClIniKeyNode* node;
        ClIniFileNode* container;
        uint32_t link;
        uint32_t file;
    };

    // A count is refused when that many records could not fit in the archive.
    BOOL ReadCount(uint32_t& count, uint64_t recordBytes)
    {
        m_ar >> count;
        // With a budget of 1000 bytes, 28 sections pass (980) and 29 are refused (1015). The
        // product is computed in 64 bits, so a 32-bit count cannot overflow it.
        return !m_ar.IsFailed() && count * recordBytes <= m_budget;
    }

    // The three lines and five numbers must be read in exactly the order WriteNode writes them.
    BOOL ReadFields(Fields& f)
    {
        if (!m_ar.ReadString(f.name) || !m_ar.ReadString(f.value) || !m_ar.ReadString(f.base))
            return FALSE;
        m_ar >> f.flags >> f.id >> f.parent >> f.link >> f.file;
        return !m_ar.IsFailed();
    }

    // Copies the fields into node (kind: the section and file bits it must have).
    BOOL Fill(ClIniKeyNode* node, const Fields& f, DWORD kind)
    {
        node->m_strName = f.name;
        node->m_strValue = f.value;
        node->m_strBaseValue = f.base;
        // Only listed bits are taken from the archive. The section and file bits come from kind,
        // that is from the record's place in the nesting, so they agree with the class of the node
        // that Translate casts.
        const DWORD kept = INI_MODIFIED | INI_NAME_EXPANDED | INI_VALUE_RESOLVED | INI_SECTION_FROM_KEY |
                           INI_LINKED_SECTION | INI_LINKED_KEY | ((kind & INI_FILE_NODE) ? INI_DIRECTIVES_ONLY : 0);
        node->m_dwFlags = (f.flags & kept) | kind;
        if (f.id != 0)
            m_byId.emplace(f.id, node);
        m_pending.push_back({node, m_pCurrentFile, f.link, f.file});
        return TRUE;
    }

    // Called with depth 0 for a file and one more for each level of sub-sections.
    BOOL ReadMembers(ClIniSectionNode* section, int depth)
    {
        uint32_t ignoredModifiedCount = 0;  // recounted from the members
        m_ar >> ignoredModifiedCount;
        uint32_t keys = 0;
        if (!ReadCount(keys, kNodeRecordBytes))
            return FALSE;
        int modified = 0;
        for (uint32_t i = 0; i < keys; ++i) {
            Fields fields;
            if (!ReadFields(fields))
                return FALSE;
            ClIniKeyNode* key = section->AppendKey(new ClIniKeyNode("", "", m_pCurrentFile));
            Fill(key, fields, 0);
            // Only direct members count: a modified key or a sub-section that carries the flag
            // itself.
            modified += key->IsModified() ? 1 : 0;
        }
        uint32_t sections = 0;
        // A section at the depth limit may hold keys but no sub-sections, which bounds the
        // recursion however the archive is made.
        if (!ReadCount(sections, kSectionRecordBytes) || (sections > 0 && depth >= INI_MAX_DEPTH))
            return FALSE;
        for (uint32_t i = 0; i < sections; ++i) {
            Fields fields;
            if (!ReadFields(fields))
                return FALSE;
            auto* sub = section->AppendSection(new ClIniSectionNode("", "", m_pCurrentFile));
            if (!Fill(sub, fields, INI_SECTION_NODE) || !ReadMembers(sub, depth + 1))
                return FALSE;
            modified += sub->IsModified() ? 1 : 0;
        }
        section->SetModifiedCount(modified);
        return TRUE;
    }

    ClIniKeyNode* Find(uint32_t id) const
    {
        auto found = m_byId.find(id);
        return id == 0 || found == m_byId.end() ? nullptr : found->second;
    }

    CArchive& m_ar;
    ClIniFileSet* m_pSet;
    ClIniFileNode* m_pCurrentFile = nullptr;
    uint64_t m_budget;
    std::unordered_map<uint32_t, ClIniKeyNode*> m_byId;
    std::vector<Pending> m_pending;
};

}  // namespace

void IniArchiveStore(ClIniData& data, CArchive& ar)
{
    ClIniFileSet* set = data.GetFileSet();
    ClIniSectionNode* home = data.GetHomeNode();
    ar << INI_ARCHIVE_MARKER;
    // The loader finds the home section by comparing this line with the names in the records, so
    // the name must be made ready before either is written.
    if (home)
        IniNameReady(home);
    WriteLine(ar, home ? static_cast<LPCSTR>(home->m_strName) : "");
    ArchiveWriter writer(ar);
    int count = set ? set->GetFileCount() : 0;
    // All files are numbered before any is written, so links between files get their identities
    // too.
    for (int i = 0; i < count; ++i)
        writer.Number(set->GetFile(i));
    ar << static_cast<uint32_t>(count);
    for (int i = 0; i < count; ++i)
        writer.WriteSection(set->GetFile(i));
    WriteLine(ar, INI_ARCHIVE_END_TEXT);
    ar << INI_ARCHIVE_MARKER;
}

BOOL IniArchiveLoad(ClIniData& data, CArchive& ar)
{
    uint32_t marker = 0;
    ar >> marker;
    CString homeName;
    if (ar.IsFailed() || !ar.ReadString(homeName))
        return FALSE;
    // This function owns the new set until Attach takes it over; each failure path after this
    // point releases it, and data keeps its tree.
    auto* set = new ClIniFileSet;
    ArchiveReader reader(ar, set);
    ClIniSectionNode* home = nullptr;
    if (reader.ReadFiles() && set->GetFileCount() > 0) {
        ClIniFileNode* first = set->GetFile(0);
        // Only direct sub-sections of the first file are looked at, and the first match wins.
        for (int i = 0; i < first->GetSectionCount() && !home; ++i)
            if (first->GetSubSection(i)->m_strName.Compare(homeName) == 0)
                home = first->GetSubSection(i);
    }
    CString endText;
    // The trailer's content is not compared, but it has to be present: a missing marker puts the
    // archive in its failed state.
    if (home) {
        ar.ReadString(endText);
        ar >> marker;
    }
    if (!home || ar.IsFailed()) {
        set->Release();
        return FALSE;
    }
    // Links are resolved before Attach, so data never holds a tree with unresolved ones.
    reader.Translate();
    data.Attach(set, home, home);
    return TRUE;
}

void ClIniData::Serialize(CArchive& ar)
{
    // Storing leaves m_bValid as it is; only loading sets it.
    if (ar.IsStoring()) {
        IniArchiveStore(*this, ar);
        return;
    }
    m_bValid = IniArchiveLoad(*this, ar);
}
