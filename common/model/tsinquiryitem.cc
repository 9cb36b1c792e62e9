// TInquiryItem: one attribute's condition, taken from its form or a dump.
#include "common/model/tsinquiryitem.h"

#include "common/model/nfdatabaseattrib.h"
#include "common/model/tsinquiry.h"
#include "contracts/tavinterfaces.h"

// Keeps one attribute's condition in a dump master and tracks whether it is filled, modified or a
// default. Both the attribute's default and the user's edits arrive as a form's dump and pass
// through Init, which decides whether the item counts as filled. The attribute and inquiry
// pointers are borrowed; only the bound form is released.
TInquiryItem::TInquiryItem(TSInquiry* inquiry, ClNfAttrib* attribute)
    : Q4BaseObj(nullptr, 0, attribute ? attribute->GetName() : nullptr)
{
    SetType(Q4_TYPE_INQUIRY_ITEM);
    m_pInquiry = inquiry;
    m_pAttrib = attribute;
}

TInquiryItem::~TInquiryItem()
{
    Reset();
}

void TInquiryItem::Clr()
{
    m_bFilled = 0;
    m_bModified = 0;
    m_bDefault = 0;
    m_pForm = nullptr;
    m_pAttrib = nullptr;
    m_pInquiry = nullptr;
}

void TInquiryItem::Reset()
{
    // Must precede Clr, which forgets the pointer without releasing it.
    if (m_pForm)
        m_pForm->Release();
    m_dumpMaster.Reset();
    Clr();
}

int TInquiryItem::Init(const BYTE* bytes, int length)
{
    ClrItem();
    if (length > 0)
        m_dumpMaster.SetNewDump(bytes, static_cast<size_t>(length));
    else
        m_dumpMaster.SetNewDump(bytes);
    // ClrItem has just zeroed the flag, so a dump that carries a name but no binary part leaves
    // the item unfilled.
    if (m_dumpMaster.GetBinLen() > 0)
        m_bFilled = 1;
    return 1;
}

int TInquiryItem::GetDump(BYTE** bytes, int* length)
{
    const int written = m_dumpMaster.GetDump(bytes);
    if (length)
        *length = written;
    return 1;
}

int TInquiryItem::SetDefault()
{
    if (!m_pAttrib || m_pAttrib->m_nHasDefault == 0)
        return 0;
    OrvIForm* form = m_pAttrib->GetAttrForm();
    if (!form)
        return 0;
    form->SetItem(this);
    const BYTE* bytes = nullptr;
    int length = 0;
    int taken = 0;
    if (SUCCEEDED(form->GetDefaultDump(&bytes, &length)) && bytes) {
        Init(bytes, length);
        m_bDefault = 1;
        taken = 1;
    }
    // Gives up only the reference GetAttrForm returned; the one held by m_pForm stays until Reset.
    form->Release();
    return taken;
}

int TInquiryItem::OnChanged()
{
    m_bModified = 1;
    if (m_pForm) {
        const BYTE* bytes = nullptr;
        int length = 0;
        // If the form yields no dump, the previous condition stays, though the item is still
        // marked modified.
        if (SUCCEEDED(m_pForm->GetCurrentDump(&bytes, &length)) && bytes)
            Init(bytes, length);
    }
    m_bDefault = 0;
    if (m_pInquiry)
        m_pInquiry->OnChanged();
    return 1;
}

int TInquiryItem::IsFilter()
{
    return m_pForm ? m_pForm->IsFilter() : 1;
}

int TInquiryItem::SetModified(int modified)
{
    const int old = m_bModified;
    m_bModified = modified;
    return old;
}
