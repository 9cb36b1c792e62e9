// ClOrvTextFormModel: what the text input form of a search window holds,
// without its window: one query line and the greatest distance in words
// between the words of a near group, the condition dump that the inquiry
// item keeps of them, and the search object made from them through the
// attribute's text search source.
//
// Condition dump (the binary part of the item's dump; the one an outside
// XML query makes for a text condition, so the form shows either):
//
//   OFFSET  SIZE  MEANING
//   0       4     the attribute's IdAttrib, little-endian
//   4       4     its IdRootAttrib
//   8       1     1: a text to include, +2: a text to exclude
//   9       1     1: titles only
//   10      1     1: in the contents
//   11      I+1   the text to include, NUL-terminated
//   ..      E+1   the text to exclude, NUL-terminated
//   ..      4     the distance in words
//
// The form writes no exclusion; one it reads is kept until the query line
// changes. The dump's display node holds the query line; the highlight data
// (the source's type id) holds {1, text, distance} for the viewer.
//
// A change (SetQuery, DeleteCondition) is taken by the item
// (TInquiryItem::OnChanged) and reported to the window with
// kOrvFormChanged and restart 1. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "common/model/inquirydump.h"
#include "platform/framework/cstring.h"
#include "platform/win/types.h"

class TInquiryItem;
struct OrvIFormNotify;
struct TavSchSource;

// The text condition of a dump's binary part.
struct SOrvTextCondition {
    CString m_strInclude;
    CString m_strExclude;
    BYTE m_bTitle = 0;
    BYTE m_bContent = 1;
    uint32_t m_nDistance = 0;
};

// Reads a text condition from bytes [data, data + length): false (and out
// untouched) when the bytes hold none.
bool OrvReadTextCondition(const BYTE* data, size_t length, SOrvTextCondition* out);
// The binary part of condition for the attribute's two ids.
std::vector<BYTE> OrvWriteTextCondition(const SOrvTextCondition& condition, uint32_t idAttrib, uint32_t idRoot);

class ClOrvTextFormModel {
public:
    static constexpr uint32_t kDefaultDistance = 6;
    static constexpr unsigned kPriority = 10;

    ClOrvTextFormModel();
    ~ClOrvTextFormModel();
    ClOrvTextFormModel(const ClOrvTextFormModel&) = delete;
    ClOrvTextFormModel& operator=(const ClOrvTextFormModel&) = delete;

    // The item whose condition the form edits, and its attribute's text
    // search source (a reference is taken; null: no search object). The
    // item's dump gives the query line and distance.
    void Bind(TInquiryItem* item, TavSchSource* source);
    // The window to tell of changes (a reference is taken; null: none).
    void SetNotify(OrvIFormNotify* notify);

    // The user changed the line or the distance.
    void SetQuery(LPCSTR text, uint32_t distance);
    // Any condition (-1, 0, 1) empties the line; other numbers name no
    // condition of this form: E_INVALIDARG.
    HRESULT DeleteCondition(int which);

    // The full dump of the current condition; the bytes stay the model's.
    HRESULT GetCurrentDump(const BYTE** bytes, int* length);
    // A new ClQuery over the source's search object for the line, the
    // caller's to delete: S_OK, S_FALSE (empty line, null out) or the
    // source's failure.
    HRESULT GetSearchObject(void** out);

    // The text search's message on the last line it read (words it does
    // not know, a line it cannot read); null when it has none.
    LPCSTR ParseMessage() const;

    const SOrvTextCondition& Condition() const { return m_condition; }
    TInquiryItem* Item() const { return m_pItem; }

private:
    void BuildDump();
    void Report();

    TInquiryItem* m_pItem = nullptr;
    TavSchSource* m_pSource = nullptr;
    OrvIFormNotify* m_pNotify = nullptr;
    SOrvTextCondition m_condition;
    ClInqDump m_dump;
};
