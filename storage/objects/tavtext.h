// ClTavText ("Z9-Kq.Text_Search_Control.1"): the text search control, an
// attribute object bound to the base's word index attribute. It turns a
// query text into a text search object (ClSchTxtBase), highlights the
// words of a found document's query, and tells the GUI how the word index
// knows a single word (TavWordCheck).
//
// Init (over the attribute object's own): the storage's all-documents
// object, the word index store of the attribute's TypeId and its word-form
// dictionary, all three held with one reference, or E_FAIL with none held.
//
// CreateSearchObject takes a TAV_TEXT_CONDITION (contracts/tavinterfaces.h; the size is
// not used) and gives the new object in out whatever its Init answered,
// warnings and errors alike: the caller reads the outcome through
// TavTextQuery, which this control answers for its last object (E_FAIL
// before the first).
//
// Prepare takes highlight data of this control's TypeId (common/model/texthilight.h);
// CreateLightStream then wraps the words of that query, as found again in
// the current document, in the view's marks. Priority 10.
//
// Interface map: TavWordCheck, then the attribute object's.
// GUI thread only.
#pragma once

#include <cstdint>

#include "platform/framework/cstring.h"
#include "storage/objects/tavattrib.h"

class ACCESS_MORPH;
class MORPH_DICT;

class ClTavText : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavText)

public:
    ClTavText();
    ~ClTavText() override;

    HRESULT Init(LPBYTE data, int length) override;
    HRESULT CreateSearchObject(const void* condition, int size, IUnknown** out) override;
    int GetPriority() override;
    HRESULT Prepare(TavCurObj* current, const ClHilightData* data) override;
    HRESULT CreateLightStream(IStream* source, const char* marks[2], IStream** out) override;
    // The last text search object's answers; E_FAIL before the first.
    HRESULT GetParseResult(HRESULT* out) override;
    HRESULT GetStageText(const char** out) override;
    HRESULT GetMessageText(const char** out) override;
    HRESULT Reserved6(void* first, void* second) override;
    HRESULT GetMissingWords(const CStringArray** out) override;
    HRESULT GetCoordinates(A_COORD* out) override;
    uint32_t CheckWord(const char* word);

protected:
    void ReleaseParts();
    void ReleaseLastQuery();

    ACCESS_MORPH* m_pWordStore = nullptr;  // one reference
    MORPH_DICT* m_pDict = nullptr;         // one reference
    IUnknown* m_pAllDocs = nullptr;        // one reference
    TavTextQuery* m_pLastQuery = nullptr;  // one reference
    CString m_strHilight;
    uint32_t m_nHilightRefine = 0;
    uint32_t m_nHilightDistance = 6;

    BEGIN_INTERFACE_PART(WordCheck, TavWordCheck)
        STDMETHOD_(uint32_t, CheckWord)(const char* word) override;
    END_INTERFACE_PART(WordCheck)

    DECLARE_INTERFACE_MAP()
};
