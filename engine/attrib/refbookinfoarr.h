// ClRefBookInfoArr: the reference-book definitions of one attributes store,
// in the order they were made. The array owns its elements: its destructor
// deletes each, and each releases its store.
//
// AttachRefBookDef reads one definition from the base definition file,
// under the "RefBooks" section that the definition reader last recorded
// (SetRefBooksSection). GUI thread only.
#pragma once

#include <vector>

#include "engine/attrib/refbookinfo.h"

struct ISrvIniData;
class ClSrvIniSection;

class ClRefBookInfoArr {
public:
    ClRefBookInfoArr() = default;
    ~ClRefBookInfoArr();
    ClRefBookInfoArr(const ClRefBookInfoArr&) = delete;
    ClRefBookInfoArr& operator=(const ClRefBookInfoArr&) = delete;

    // Appends info and takes it over; -1 (info not taken) when its key
    // section is already present, else its index.
    int Add(ClRefBookInfo* info);
    // The first element whose key section equals key byte for byte; null.
    ClRefBookInfo* FindRefBookInfo(const char* key) const;
    int GetSize() const { return static_cast<int>(m_items.size()); }
    ClRefBookInfo* GetAt(int i) const
    {
        return i >= 0 && i < GetSize() ? m_items[static_cast<size_t>(i)] : nullptr;
    }

private:
    std::vector<ClRefBookInfo*> m_items;
};

// Records the "RefBooks" section that AttachRefBookDef reads from (null
// section: none, so every attachment fails). False when it cannot be kept.
bool SetRefBooksSection(ISrvIniData* ini, const ClSrvIniSection* section);
// Reads the definition of the reference book key from its sub-section of
// the recorded "RefBooks" section and creates its store (not opened). A
// new definition (the caller owns it), or null after 8051 when the section
// is missing, "RefBook" is empty or the store cannot be made. The current
// section of ini is current again afterwards.
ClRefBookInfo* AttachRefBookDef(ISrvIniData* ini, const char* key);
