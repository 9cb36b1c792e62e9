// ClFind: the search evaluation. Given the object that stands for all
// documents of a base and a query whose leaves are search objects
// (contracts/schinterfaces.h), it delivers the matching documents in ascending
// order, one at a time or all at once. Every query is evaluated as the
// query AND the base, so a result never leaves the base; over no base the
// query stands alone (an AND with TRUE would change nothing).
//
// Not reference counted: the user creates it with new and deletes it. It
// holds one reference on the base and on each leaf object while it is
// built, and one on the progress sink it is given. Not copyable.
//
// Lifecycle: Create (or construct), then Reset or Find (each clears the
// error, the flags, the count and the progress sink), then the checking
// GetNext until document 0; Reset with a query for another query over the
// same base. The positional GetNext, GetNextOrEqual and Check share the
// last position with it; a position before the last rewinds.
//
// A query of ANDs, ORs and SUBs over ordered streams is walked by its
// operators (search/schoperator.h): the positional GetNext and
// GetNextOrEqual, and for a query without OR the checking GetNext while
// each stream either takes every position it delivers (its check answers
// E_NOTIMPL) or answers a check where it stands with a yes or a no about
// that very position (a text object's near check). Once anything needs
// the checking tree (Check, the checking walk of a query with an OR, or a
// check that moves, ends, fails or answers for good), it walks from then
// on until the query changes: its answers then shape its steps.
// The two share the streams, so the find rewinds the one that walked last
// before the other steps.
//
// Every HRESULT method answers E_FAIL while an error is recorded
// (GetError); Create fails without an error when a leaf object answers no
// search interface.
#pragma once

#include <memory>

#include "common/model/docid.h"
#include "common/model/query.h"
#include "search/schcontext.h"
#include "search/schfinderror.h"

struct ISrvProgressNotify;
class ClSchAndOp;
class ClSchFieldFilter;
class ClSchNode;
class ClSchOperator;
class ClSchStreamOp;
class ClSchTerminator;

class ClFind {
public:
    // As Create, without its result.
    ClFind(IUnknown* base, const ClQuery& query);
    // A find over no base whose query is TRUE.
    ClFind();
    ClFind(const ClFind&) = delete;
    ClFind& operator=(const ClFind&) = delete;

    // Starts over on base with query; false when the tree cannot be built.
    virtual bool Create(IUnknown* base, const ClQuery& query);
    virtual ~ClFind();
    // A new query over the same base.
    virtual HRESULT Reset(const ClQuery& query);
    // The same query from the start.
    virtual HRESULT Reset();
    virtual ClFindError GetError();
    // pos becomes the next candidate after pos, unchecked (0 at the end).
    virtual HRESULT GetNext(ClDocId& pos);
    // The next matching document; document number 0 at the end.
    virtual ClDocId GetNext();
    // GetNext over and over into out, up to room ids (room > 0): it stops
    // after room ids, at the end (document 0, which it does not store; ended
    // is then set) and once an error is recorded (the id given with it is
    // not stored). The count stored; the find stands as after as many calls
    // of GetNext.
    INT_PTR GetNextMany(ClDocId* out, INT_PTR room, bool& ended);
    // As GetNext with a position, pos itself qualifying.
    virtual HRESULT GetNextOrEqual(ClDocId& pos);
    // The answer for pos (contracts/schinterfaces.h); the check may move pos.
    virtual HRESULT Check(ClDocId& pos, int* answer);
    // Stops the evaluation: the find delivers nothing more and keeps error
    // 2 until the next reset.
    virtual bool Terminate();
    virtual bool IsFinished();
    virtual void ClearFinish();
    // Documents delivered by the checking GetNext since the last reset.
    virtual int GetDocCount();
    virtual bool IsError();
    // IsError without a call, for a loop that asks after every document.
    bool HasError() const { return m_pContext && m_pContext->m_nError != 0; }
    // Every matching document into result (a new array when null; the
    // caller owns it). Null when the query cannot be set up, with a given
    // array left as it was.
    virtual ClDocIdArr* Find(const ClQuery& query, ClDocIdArr* result);
    virtual ClDocIdArr* Find(ClDocIdArr* result);
    // Drops everything; afterwards only Create and destruction are allowed.
    virtual void RemoveAll();
    // Hands notify to the base object's ISrvSetProgressNotify and keeps it
    // (with a reference) when that succeeds. E_FAIL when the base has none.
    // Every reset drops it again.
    virtual HRESULT SetProgressNotify(ISrvProgressNotify* notify);

    // The base object's documents, sorted ascending: the array its steps
    // read, each step to a document it holds answering that document with
    // the field asked (the all-documents object's way). The array must not
    // change while a search runs (not owned; null: not known). While the
    // base object holds no progress sink, a step of the base to a document
    // the array holds then takes it without asking the object: a found
    // document crosses one call fewer. run: the array holds one element
    // for each document number from its first element's to its last's,
    // each number once (ACCESS_DOC_ATTRIBUTES::DocIdArrIsRun), told again
    // whenever the array changes. Kept until RemoveAll.
    void SetBaseDocuments(const ClDocIdArr* docs, bool run = false);

    // "Найдено 5 документов" and its forms, to the progress sink if any.
    void NotifyFound(int count);
    // Lists the tree through the monitor's AddNode, indented from level.
    void Dump(int level);
    bool GetSubdocPrecision() const;
    void SetSubdocPrecision(bool precise);

    // The steps a text search object gives its outer walks: each field of
    // a document once, with refine (the low 16 bits) in place of its
    // sub-position. SetFieldRefinement turns them on; an object that gives
    // such a find (ISchIterator::GetFind) steps as GetNextField does.
    void SetFieldRefinement(DWORD refine)
    {
        m_nRefine = refine & 0xFFFFu;
        m_bFields = true;
    }
    bool DeliversFields() const { return m_bFields; }
    // The object's check as a test of the fields these steps give
    // (search/schfieldfilter.h), for an outer walk that steps this find
    // itself and can take a field that passes without asking the object.
    // The find steps as before; null, as after RemoveAll: none.
    void SetFieldFilter(ClSchFieldFilter* filter) { m_pFieldFilter = filter; }
    ClSchFieldFilter* GetFieldFilter() const { return m_pFieldFilter; }
    // GetNext (GetNextOrEqual with orEqual) delivering fields: the
    // sub-position asked is dropped, and a step past a field passes its
    // other sub-positions in one step.
    HRESULT GetNextField(ClDocId& pos, bool orEqual);
    // The same for an outer walk whose steps go forward from the last
    // position given (the operators' stream leaf): those go to the
    // operators without GetNext's calls and change of walker, when the
    // find walks by its operators.
    HRESULT GetNextFieldForward(ClDocId& pos, bool orEqual);
    // The operators' root when it is a lone stream leaf, else null. An
    // outer leaf stepping this find forward steps that leaf itself, through
    // StepFieldsForward (search/findfieldsteps.h): a found position then
    // crosses two calls fewer.
    ClSchStreamOp* GetLoneLeaf() const { return m_pLoneLeaf; }
    // GetNextFieldForward with next(pos, orEqual) as the operators' step.
    template <class OperatorsStep>
    [[gnu::always_inline]] inline HRESULT StepFieldsForward(ClDocId& pos, bool orEqual, OperatorsStep next);
    // The outer walk's usual step, GetNextFieldForward(pos, false) from
    // from, the field given last, by the shortest way: false, with nothing
    // changed, when the find does not stand where it gave that field, or
    // walks otherwise. Else true, with pos and hr as that step gives them.
    // kStanding: the walker knows the find stands where it gave from, by
    // its operators, as its own last step here left it and nothing has
    // stepped or checked the find since; only whether the operators ended
    // or met an error is asked.
    template <bool kStanding = false, class OperatorsStep>
    [[gnu::always_inline]] inline bool StepFieldOn(const ClDocId& from, ClDocId& pos, HRESULT& hr, OperatorsStep next);
    // The same with the operators' root as the step.
    template <bool kStanding = false>
    [[gnu::always_inline]] inline bool StepFieldOn(const ClDocId& from, ClDocId& pos, HRESULT& hr);

    // The evaluation tree (null after RemoveAll).
    const ClSchNode* GetRoot() const { return m_pRoot.get(); }

private:
    bool Build(const ClQuery& query);
    ClDocIdArr* Collect(ClDocIdArr* result);
    void ReleaseProgress();
    // Hands the base's documents to the evaluation while the base object
    // holds no sink: its progress is reported by its own steps.
    void ShareBaseDocuments();
    // Makes walker the one that steps the streams, rewinding the other
    // when it walked last: kWalk, or kFailed when that rewind failed. When
    // the other walked to its end, the find stays at its end until a reset,
    // whichever walks: kEnded, and nothing changes.
    enum class Walker { kNone, kTree, kOperators };
    enum class Walk { kWalk, kEnded, kFailed };
    Walk WalkBy(Walker walker)
    {
        // Inline: every step of a walk asks, and it is nearly always the
        // walker that moved the streams last.
        if (m_walker != walker && m_walker != Walker::kNone)
            return HandOver(walker);
        m_walker = walker;
        return Walk::kWalk;
    }
    // WalkBy when the other walker moved the streams last.
    Walk HandOver(Walker walker);
    // The positional step through the operators, and through the tree.
    HRESULT OperatorStep(ClDocId& pos, bool orEqual);
    HRESULT TreeStep(ClDocId& pos, bool orEqual);
    // The checking GetNext over root (the tree's or the operators'), as
    // walk let it; needsTree is set when a check the operators cannot
    // follow was met (nothing is given then).
    template <class Root>
    [[gnu::always_inline]] inline ClDocId Enumerate(Root root, Walk walk, bool* needsTree);
    // GetNext while the operators walk and their checks take every
    // position (m_bTakes), and otherwise.
    [[gnu::noinline]] ClDocId NextTaken();
    // GetNext while the operators walk and their checks depend on their
    // streams' positions alone (m_bDecides), without taking every one.
    [[gnu::noinline]] ClDocId NextDeciding();
    // NextDeciding's step.
    [[gnu::always_inline]] inline ClDocId StepDeciding();
    // GetNextMany's calls of NextDeciding from out[count] on, in one loop,
    // while the operators walk.
    INT_PTR NextDecidingMany(ClDocId* out, INT_PTR count, INT_PTR room, bool& ended);
    // Whether GetNext is NextTaken's or NextDeciding's (m_bTakes tells).
    [[gnu::always_inline]] inline bool DecidesNext() const;
    // GetNext once a check the operators cannot follow was met after
    // before, the last position given: the tree walks from now on.
    [[gnu::noinline]] ClDocId TreeWalkOn(const ClDocId& before);
    // NextTaken's step into found: false, with the find at its end, at the
    // end or a stop.
    [[gnu::always_inline]] inline bool StepTaken(ClDocId& found);
    // GetNextMany's keeping of id, the one GetNext gave next, as out[count]:
    // false when it ends the gathering (the end, or an error recorded).
    [[gnu::always_inline]] inline bool Keep(const ClDocId& id, ClDocId* out, INT_PTR& count, bool& ended) const;
    // GetNextMany's calls of NextTaken from out[count] on, in one loop.
    INT_PTR NextTakenMany(ClDocId* out, INT_PTR count, INT_PTR room, bool& ended);
    // StepTaken's answers at the end or a stop: false.
    bool EndTaken();
    [[gnu::noinline]] ClDocId EnumerateNext();
    // GetNextField over step, GetNext's or the forward one.
    template <class Step>
    [[gnu::always_inline]] inline HRESULT StepFields(ClDocId& pos, bool orEqual, Step step);
    // StepFields once step has answered pos with hr: on while it answers
    // from's field again, then the refinement.
    template <class Step>
    [[gnu::always_inline]] inline HRESULT StepFieldsOn(ClDocId& pos, const ClDocId& from, HRESULT hr, Step step);
    // One step of StepFieldsForward's walk: next(at, equal) when the find
    // stands where it gave its last position, else GetNext's own.
    template <class OperatorsStep>
    [[gnu::always_inline]] inline HRESULT StepForward(ClDocId& at, bool equal, OperatorsStep& next);
    // StepFieldOn's step that answered field again (a word stream that
    // could not pass the field's other entries): the rest of StepFields,
    // as a call of its own.
    template <class OperatorsStep>
    [[gnu::noinline]] HRESULT StepFieldOnAgain(ClDocId& pos, const ClDocId& field, OperatorsStep next);
    // The operators' step from at, handed a copy of it (SchStepCopy in
    // search/findfieldsteps.h says why).
    [[gnu::always_inline]] inline ClDocId OperatorsNext(const ClDocId& at, bool equal);

    ClSchContext* m_pContext = nullptr;
    std::unique_ptr<ClSchNode> m_pRoot;
    std::unique_ptr<ClSchOperator> m_pOperators;  // null: the query has no operators
    ClSchStreamOp* m_pLoneLeaf = nullptr;         // m_pOperators, when it is a stream leaf
    ClSchAndOp* m_pOverBase = nullptr;            // m_pOperators, when it is the AND with the base
    // m_pOverBase's GetFieldsOverBase: its step (ClSchStreamOp::NextOverBase)
    // is the AND's, put in whole with its left operand's.
    ClSchStreamOp* m_pFieldsOverBase = nullptr;
    bool m_bPassesOverBase = false;  // m_pOverBase's FieldsOverBasePass
    Walker m_walker = Walker::kNone;              // what moved the streams since the last rewind
    bool m_bOrInOperators = false;  // an OR is among the operators (they never change)
    bool m_bTreeOnly = false;  // the tree has checked: it walks from now on
    bool m_bTakes = false;     // the operators' checks answer yes wherever they stand
    bool m_bDecides = false;   // the operators' checks depend on their streams' positions alone
    ClSchTerminator* m_pTerminator = nullptr;
    ClDocId m_last;
    DWORD m_nRefine = 0;
    bool m_bFields = false;
    ClSchFieldFilter* m_pFieldFilter = nullptr;  // not owned
    ISrvProgressNotify* m_pProgress = nullptr;
    const ClDocIdArr* m_pBaseDocs = nullptr;
    bool m_bBaseRun = false;
    // The base object holds the sink last handed to it, which a reset of
    // the find does not take back.
    bool m_bBaseReports = false;
};
