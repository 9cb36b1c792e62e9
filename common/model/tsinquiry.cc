// TSInquiry: items, whole-inquiry dumps and the storage seams.
#include "common/model/tsinquiry.h"

#include <cstring>

#include "platform/win/lebytes.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfdatabaseattrib.h"
#include "common/model/nfstorageinfo.h"
#include "contracts/tavinterfaces.h"

namespace {

constexpr char kDefaultName[] = "Запрос";

}  // namespace

// The root dump starts as a borrower, since GetDump lends it masters that belong to the items. Clr
// has to run before Init, because it wipes the items and the storage pointer that Init sets.
TSInquiry::TSInquiry(ClNfStorageInfo* storage, LPCSTR name) : m_pRootDump(new ClInqDump)
{
    SetType(Q4_TYPE_INQUIRY);
    m_pRootDump->m_subItems.SetOwner(false);
    Clr();
    Init(storage);
    SetNewName(name ? name : kDefaultName);
}

TSInquiry::~TSInquiry()
{
    Reset();
    DropRootSubs(false);
    delete m_pRootDump;
}

// Builds one item per visible attribute, database by database, so a lookup by name or id finds the
// earliest database's match first. Null storage leaves the inquiry with no items.
void TSInquiry::Init(ClNfStorageInfo* storage)
{
    m_items.RemoveAll();
    m_pStorage = storage;
    if (!storage)
        return;
    for (int i = 0; i < storage->m_arrDataBases.GetCount(); ++i) {
        const ClNfDataBase* base = storage->m_arrDataBases[i];
        for (int j = 0; base && j < base->m_arrAttribs.GetCount(); ++j) {
            ClNfAttrib* attribute = base->m_arrAttribs[j];
            if (!attribute || attribute->m_nVisible == 0)
                continue;
            auto* item = new TInquiryItem(this, attribute);
            // An item that finds no room is deleted, so no null enters the array and the other
            // loops here dereference entries untested.
            if (m_items.Add(item) < 0)
                delete item;
        }
    }
}

void TSInquiry::Clr()
{
    m_bFilled = 0;
    m_bModified = 0;
    DropRootSubs(false);  // borrowed masters may belong to the items below
    m_items.RemoveAll();
    m_pStorage = nullptr;
    m_pFind = nullptr;
    m_pView = nullptr;
    m_pNameAttr = nullptr;
}

void TSInquiry::Reset()
{
    ComRelease(m_pFind);
    ComRelease(m_pView);
    ComRelease(m_pNameAttr);
    Clr();
}

void TSInquiry::ClrItems()
{
    for (int i = 0; i < m_items.GetCount(); ++i)
        m_items[i]->ClrItem();
}

// Filled filter items do not count here, though GetDump still writes them.
bool TSInquiry::IsFilled()
{
    for (int i = 0; i < m_items.GetCount(); ++i) {
        TInquiryItem* item = m_items[i];
        if (item->IsFilled() && !item->IsFilter())
            return true;
    }
    return false;
}

// Binds the search interfaces of the first database only. On a 0 return, pointers already obtained
// stay in the members until a later call or Reset releases them.
int TSInquiry::InitIFind()
{
    if (!m_pStorage)
        return 0;
    ClNfDataBase* base = m_pStorage->m_arrDataBases.GetAt(0);
    if (!base)
        return 0;
    ComRelease(m_pFind);
    ComRelease(m_pView);
    ComRelease(m_pNameAttr);
    if (FAILED(base->GetInterface(IID_TavFind, reinterpret_cast<void**>(&m_pFind), nullptr, "FindAttributes")) ||
        FAILED(base->GetInterface(IID_TavFolderView, reinterpret_cast<void**>(&m_pView), nullptr,
                                  "FindAttributes")) ||
        FAILED(base->GetInterface(IID_TavAttr, reinterpret_cast<void**>(&m_pNameAttr), nullptr, "FindAttributes")) ||
        !m_pFind || !m_pView || !m_pNameAttr)
        return 0;
    TavCurObj* current = nullptr;
    if (FAILED(m_pView->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&current))) || !current)
        return 0;
    m_pNameAttr->SetCurObj(current);
    current->Release();
    return 1;
}

// The old entries go under the old ownership flag, and only then does ownNext take effect. Setting
// the flag first would make DropRootSubs(true) delete masters still borrowed from the items.
void TSInquiry::DropRootSubs(bool ownNext)
{
    m_pRootDump->m_subItems.RemoveAll();  // deletes only what it owns
    m_pRootDump->m_subItems.SetOwner(ownNext);
}

// Lends each filled item's master to the root for the time of writing. The return is 1 whatever
// was written; only length, which may be null, reports the size.
int TSInquiry::GetDump(BYTE** bytes, int* length)
{
    DropRootSubs(false);
    for (int i = 0; i < m_items.GetCount(); ++i) {
        TInquiryItem* item = m_items[i];
        if (item->IsFilled())
            m_pRootDump->AddSubItem(item->GetDumMaster());
    }
    m_pRootDump->SetName(GetName());
    const int written = m_pRootDump->GetDump(bytes);
    // The dump buffer stays the root's; the borrowed masters go back.
    DropRootSubs(false);
    if (length)
        *length = written;
    return 1;
}

int TSInquiry::InitByDump(const BYTE* bytes, int length)
{
    if (!bytes)
        return 0;
    // Subs parsed from the bytes belong to the root, so ownership goes on before SetNewDump; the
    // DropRootSubs(false) that ends InitByDump() then deletes them.
    DropRootSubs(true);
    if (length > 0)
        m_pRootDump->SetNewDump(bytes, static_cast<size_t>(length));
    else
        m_pRootDump->SetNewDump(bytes);
    return InitByDump();
}

int TSInquiry::InitByDump()
{
    SetNewName(m_pRootDump->GetName());
    for (int i = 0; i < m_pRootDump->GetSubCount(); ++i) {
        ClInqDump* sub = m_pRootDump->GetSubItem(i);
        if (!sub)
            continue;
        const BYTE* binary = nullptr;
        const DWORD binaryLength = sub->GetBinPart(&binary);
        TInquiryItem* item = nullptr;
        // A non-zero little-endian id opening the binary part wins over the name: bytes 05 00 00
        // 00 look up attribute 5. An id that matches nothing is not retried by name, and the sub
        // is skipped.
        if (binaryLength >= 4 && binary && LeLoad32(binary) != 0)
            item = GetAttrInquiryItem(nullptr, static_cast<LONG>(LeLoad32(binary)), 0);
        else if (sub->GetName() && *sub->GetName())
            item = GetAttrInquiryItem(sub->GetName(), 0, 0);
        if (!item)
            continue;
        BYTE* dump = nullptr;
        const int length = sub->GetDump(&dump);
        if (dump && length > 0)
            item->Init(dump, length);
    }
    DropRootSubs(false);
    return 1;
}

// The first usable key decides alone: a non-empty name, else a positive id, else a positive type.
// With name "A" and id 5 the id is ignored. Names compare case-sensitively, and with no usable key
// the result is null.
TInquiryItem* TSInquiry::GetAttrInquiryItem(LPCSTR name, LONG id, LONG type) const
{
    for (int i = 0; i < m_items.GetCount(); ++i) {
        TInquiryItem* item = m_items[i];
        const ClNfAttrib* attribute = item->GetAttrib();
        if (name && *name) {
            if (item->GetName() && std::strcmp(item->GetName(), name) == 0)
                return item;
        } else if (id > 0) {
            if (attribute && attribute->m_nIdAttrib == id)
                return item;
        } else if (type > 0) {
            if (attribute && attribute->m_nType == type)
                return item;
        } else {
            return nullptr;
        }
    }
    return nullptr;
}

int TSInquiry::SetModified(int modified)
{
    const int old = m_bModified;
    m_bModified = modified;
    return old;
}

// out must not be null: it is cleared before the attribute is tested, so E_FAIL for a null
// attribute leaves a null pointer behind.
HRESULT TSInquiry::GetAttrSchSource(ClNfAttrib* attribute, TavSchSource** out)
{
    *out = nullptr;
    if (!attribute)
        return E_FAIL;
    return attribute->GetInterface(IID_TavSchSource, reinterpret_cast<void**>(out), nullptr, nullptr);
}

HRESULT TSInquiry::GetStorageInterface(TavStorage** out)
{
    *out = nullptr;
    if (!m_pStorage)
        return E_FAIL;
    return m_pStorage->GetStorageInterface(reinterpret_cast<void**>(out));
}
