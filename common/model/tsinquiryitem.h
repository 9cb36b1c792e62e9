// TInquiryItem: the condition of one searchable attribute within an
// inquiry. Its name is the attribute's name; its dump master holds the
// condition as an inquiry dump (name, highlight data, binary part and
// display sub-nodes).
//
// Fields after Q4BaseObj, in order (other deliverables read them). The
// bound form holds one reference, which Reset releases; the form itself
// sets it when it is bound to the item (OrvIForm::SetItem).
#pragma once

#include "common/model/inquirydump.h"
#include "common/model/q4baseobj.h"

class ClNfAttrib;
class TSInquiry;
struct OrvIForm;

class TInquiryItem : public Q4BaseObj {
public:
    TInquiryItem(TSInquiry* inquiry, ClNfAttrib* attribute);
    ~TInquiryItem() override;

    // Filled, modified and default flags 0; form, attribute and inquiry
    // pointers cleared (nothing released).
    void Clr();
    // Releases the form, empties the dump master, then Clr.
    void Reset();
    void ClrItem() { m_bFilled = 0; }

    // ClrItem, then the dump master reads bytes as a full dump, bounded by
    // length (a length of 0 or less lets the dump's own first field bound
    // it); filled when the binary part is not empty. 1.
    int Init(const BYTE* bytes, int length);
    // The dump master's full dump (the bytes stay the master's). 1.
    int GetDump(BYTE** bytes, int* length);
    // The attribute's default condition through its form: 1 when taken; 0
    // without an attribute, without "HasDefault", or when the form is
    // missing or refuses.
    int SetDefault();
    // The user changed the condition: the bound form's current dump is
    // taken, the default flag cleared and the inquiry told. 1.
    int OnChanged();
    // The bound form's answer whether the condition only filters; 1 when no
    // form is bound.
    int IsFilter();

    int IsFilled() const { return m_bFilled; }
    int IsModified() const { return m_bModified; }
    // Returns the old flag.
    int SetModified(int modified);
    ClInqDump* GetDumMaster() { return &m_dumpMaster; }
    ClNfAttrib* GetAttrib() const { return m_pAttrib; }

    int m_bFilled = 0;
    int m_bModified = 0;
    OrvIForm* m_pForm = nullptr;
    ClNfAttrib* m_pAttrib = nullptr;
    TSInquiry* m_pInquiry = nullptr;
    ClInqDump m_dumpMaster;
    int m_bDefault = 0;
};
