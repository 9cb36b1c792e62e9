// ClSchTxtBase (run-time class "ClSchTxtBase"; made only by the text search
// control): a typed full-text query as a search object. Init parses the
// text with the engine's ClFndQueryText and reports the outcome as an
// HRESULT with a stage text, a message and the words that were not found
// (TavTextQuery); the object then iterates the documents of an inner
// ClFind over the query's word iterators, each delivered position carrying
// the refinement value in the low 16 bits of its field id, and checks a
// candidate against the query's near filter when the query has nearness.
// Such a query's find carries that check as its field filter, for a walk
// that steps the find itself (ClFind::SetFieldFilter).
//
// Parse results and what they make:
//   0 ok             S_OK        a find over the query alone
//   1 internal       0x80040300  no find
//   2 syntax         0x80040301  no find
//   3 character      0x80040302  no find
//   4 brackets       0x80040303  no find
//   5 too many       0x00040307  a find over the all-documents object
//   6 words missing  0x00040304  the same, missing words kept
//   7 empty          0x00040305  the same (so every document is found)
//   8 meaningless    0x00040306  the same, missing words kept
// Every find works with sub-document precision. Without a find GetNext,
// GetNextOrEqual and Reset answer E_FAIL.
//
// The init record and the text condition are shared structs holding
// pointers; their sizes are not checked (they never leave the process).
// The object owns its query text and its find (the find steps the query
// text's word leaves, so it goes first), and holds the server lock while it
// lives. Interface map: ISchObject and ISchIterator (one part),
// ISrvInitInstance, ISchPersist, TavTextQuery. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "classlib/services/srvinidata.h"
#include "common/model/docid.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"
#include "contracts/schinterfaces.h"
#include "contracts/tavinterfaces.h"
#include "search/schfieldfilter.h"

class A_COORD;
class ACCESS_MORPH;
class ClFind;
class ClFndQueryText;
class MORPH_DICT;

// What the text search control passes to Init.
struct TAV_TEXT_INIT {
    IUnknown* m_pAllDocs;
    ACCESS_MORPH* m_pWordStore;
    MORPH_DICT* m_pDict;
    const char* m_pText;
    uint32_t m_nRefine;  // only the low 16 bits are used
    uint32_t m_nDistance;
};

class ClSchTxtBase : public CCmdTarget {
    DECLARE_DYNCREATE(ClSchTxtBase)

public:
    // The stage text of a parse that reported something.
    static const char kStage[];

    ClSchTxtBase();
    ~ClSchTxtBase() override;

    HRESULT Init(const TAV_TEXT_INIT* record);
    HRESULT GetNext(ClDocId* pos);
    HRESULT GetNextOrEqual(ClDocId* pos);
    HRESULT Check(ClDocId* pos, int* answer);
    HRESULT Reset();
    void Dump(LPSTR buffer, int size) const;
    HRESULT Serialize(CArchive* archive);
    // The positions of the query's words in the current object's document.
    HRESULT GetCoordinates(TavCurObj* current, A_COORD* out);

protected:
    void ClearStatus();
    // The find over the parsed query and base (null: the query alone).
    void MakeFind(IUnknown* base);
    // The refinement value in the low 16 bits of pos's field id.
    void Refine(ClDocId* pos) const;
    // Whether the near filter takes pos, refined first (a query with
    // nearness): the answer of Check and of the find's field filter;
    // walked: the find's walk brought pos (the field filter's case).
    bool PassesNear(ClDocId* pos, bool walked) const;

    // Check of a query with nearness as the find's field filter.
    class NearFields final : public ClSchFieldFilter {
    public:
        explicit NearFields(const ClSchTxtBase& owner) : m_owner(owner) {}
        bool Passes(ClDocId& pos) override;

    private:
        const ClSchTxtBase& m_owner;
    };

    CString m_strStage;
    HRESULT m_hrResult = S_OK;
    CString m_strMessage;
    const CStringArray* m_pMissing = nullptr;  // the query text's
    std::unique_ptr<ClFndQueryText> m_pQuery;
    std::unique_ptr<ClFind> m_pFind;  // steps m_pQuery's leaves; kept over a new Init
    bool m_bFind = false;             // m_pFind is built for the current query
    NearFields m_nearFields{*this};

    BEGIN_INTERFACE_PART(SchIterator, ISchIterator)
        STDMETHOD(Dump)(LPSTR buffer, int size) override;
        STDMETHOD(GetFind)(ClFind** find) override;
        STDMETHOD(GetNext)(ClDocId* pos) override;
        STDMETHOD(GetNextOrEqual)(ClDocId* pos) override;
        STDMETHOD(Check)(ClDocId* pos, int* answer) override;
        STDMETHOD(Reset)() override;
    END_INTERFACE_PART(SchIterator)

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(Persist, ISchPersist)
        STDMETHOD(GetName)(const char** out) override;
        STDMETHOD(Serialize)(CArchive* archive) override;
    END_INTERFACE_PART(Persist)

    BEGIN_INTERFACE_PART(TextQuery, TavTextQuery)
        STDMETHOD(GetParseResult)(HRESULT* out) override;
        STDMETHOD(GetStageText)(const char** out) override;
        STDMETHOD(GetMessageText)(const char** out) override;
        STDMETHOD(Reserved6)(void* first, void* second) override;
        STDMETHOD(GetMissingWords)(const CStringArray** out) override;
    END_INTERFACE_PART(TextQuery)

    DECLARE_INTERFACE_MAP()
};
