/*
 * Turns the chosen leaves of a multi-base search into entries holding the interfaces the search
 * needs. A leaf leads through its attribute to the owning base, whose storage must open before
 * interfaces are requested. Leaves failing at any stage are left out without a report, so the
 * result may be shorter than the input, in the same order.
 */
#include "shell/find/multifindbases.h"

#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "shell/find/multifindtree.h"
#include "contracts/tavinterfaces.h"

namespace {

// The storage's object made if need be; only whether that worked matters here.
bool OpenStorage(ClNfStorageInfo* storage)
{
    IUnknown* object = nullptr;
    if (storage == nullptr || FAILED(storage->GetStorageInterface(reinterpret_cast<void**>(&object))) ||
        object == nullptr)
        return false;
    // The reference was only needed for the test and is given back at once.
    object->Release();
    return true;
}

}  // namespace

std::vector<SMultiFindBase> MultiFindTakeBases(const std::vector<SMultiFindItem*>& leaves)
{
    std::vector<SMultiFindBase> bases;
    for (const SMultiFindItem* leaf : leaves) {
        ClNfAttrib* attrib = leaf->m_pAttrib;
        ClNfDataBase* base = attrib != nullptr ? attrib->m_pOwner : nullptr;
        if (base == nullptr || !OpenStorage(base->m_pStorage))
            continue;
        SMultiFindBase entry;
        entry.m_pBase = base;
        base->GetInterface(IID_TavFind, reinterpret_cast<void**>(&entry.m_pFind), nullptr, "FindAttributes");
        base->GetInterface(IID_TavAttr, reinterpret_cast<void**>(&entry.m_pName), nullptr, "FindAttributes");
        attrib->GetInterface(IID_TavSchSource, reinterpret_cast<void**>(&entry.m_pSource), nullptr, nullptr);
        // All three or none: a complete entry leaves with its references still held, so releasing
        // them falls to whoever takes the result.
        if (entry.m_pFind != nullptr && entry.m_pName != nullptr && entry.m_pSource != nullptr) {
            bases.push_back(entry);
            continue;
        }
        // An incomplete entry is dropped, so whatever it did obtain is released here.
        ComRelease(entry.m_pFind);
        ComRelease(entry.m_pName);
        ComRelease(entry.m_pSource);
    }
    return bases;
}
