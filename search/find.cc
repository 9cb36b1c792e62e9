#include "search/find.h"

#include <algorithm>
#include <vector>

#include "classlib/services/progressnotify.h"
#include "search/schandop.h"
#include "search/schbuilder.h"
#include "search/schcontext.h"
#include "search/schnode.h"
#include "search/schopbuilder.h"
#include "search/schoperator.h"
#include "search/schstreamop.h"
#include "search/schterminator.h"

ClFind::ClFind(IUnknown* base, const ClQuery& query)
{
    (void)Create(base, query);
}

ClFind::ClFind() : ClFind(nullptr, ClQuery(true)) {}

ClFind::~ClFind()
{
    RemoveAll();
}

void ClFind::RemoveAll()
{
    m_pOperators.reset();
    m_pLoneLeaf = nullptr;
    m_pOverBase = nullptr;
    m_pFieldsOverBase = nullptr;
    m_walker = Walker::kNone;
    m_pRoot.reset();
    delete m_pTerminator;
    delete m_pContext;
    m_pTerminator = nullptr;
    m_pContext = nullptr;
    m_pBaseDocs = nullptr;
    m_bBaseRun = false;
    m_bBaseReports = false;
    m_pFieldFilter = nullptr;
    ReleaseProgress();
}

void ClFind::ReleaseProgress()
{
    if (m_pProgress)
        m_pProgress->Release();
    m_pProgress = nullptr;
}

void ClFind::SetBaseDocuments(const ClDocIdArr* docs, bool run)
{
    m_pBaseDocs = docs;
    m_bBaseRun = run;
    ShareBaseDocuments();
}

void ClFind::ShareBaseDocuments()
{
    if (m_pContext)
        m_pContext->SetBaseDocuments(m_bBaseReports ? nullptr : m_pBaseDocs, m_bBaseRun);
}

bool ClFind::Create(IUnknown* base, const ClQuery& query)
{
    RemoveAll();
    m_last.SetUndef();
    m_pContext = new ClSchContext(base);
    m_pTerminator = new ClSchTerminator(m_pContext);
    return Build(query);
}

bool ClFind::Build(const ClQuery& query)
{
    m_pOperators.reset();
    m_pLoneLeaf = nullptr;
    m_pOverBase = nullptr;
    m_pFieldsOverBase = nullptr;
    m_walker = Walker::kNone;
    m_bTreeOnly = false;
    m_bTakes = false;
    m_bDecides = false;
    m_pContext->ForgetPositions();
    // Over no base the AND would be with TRUE, which changes nothing but
    // puts one more node on every step of the walk. Over a base the query
    // is built as the left operand of the AND in place, not copied into a
    // query that joins the two.
    IUnknown* base = m_pContext->GetBase();
    const ClQuery baseQuery(base);
    const bool built = base ? ClSchBuilder(m_pContext).BuildAnd(query, baseQuery, &m_pRoot)
                            : ClSchBuilder(m_pContext).Build(query, 0, &m_pRoot);
    if (!built)
        return false;
    m_pOperators = base ? ClSchOpBuilder(m_pContext).BuildAnd(query, baseQuery) : ClSchOpBuilder(m_pContext).Build(query);
    if (m_pOperators && m_pOperators->IsStream())
        m_pLoneLeaf = static_cast<ClSchStreamOp*>(m_pOperators.get());
    else if (base && m_pOperators)
        m_pOverBase = dynamic_cast<ClSchAndOp*>(m_pOperators.get());
    m_pFieldsOverBase = m_pOverBase ? m_pOverBase->GetFieldsOverBase() : nullptr;
    m_bPassesOverBase = m_pOverBase && m_pOverBase->FieldsOverBasePass();
    m_bOrInOperators = m_pOperators && m_pOperators->HasOr();
    return true;
}

ClFind::Walk ClFind::HandOver(Walker walker)
{
    const bool operators = m_walker == Walker::kOperators;
    if (operators ? m_pOperators->AtEnd() : m_pRoot->GetState() == -1)
        return Walk::kEnded;
    if (!(operators ? m_pOperators->Rewind() : m_pRoot->Reset(true)))
        return Walk::kFailed;
    m_walker = walker;
    return Walk::kWalk;
}

HRESULT ClFind::OperatorStep(ClDocId& pos, bool orEqual)
{
    const Walk walk = WalkBy(Walker::kOperators);
    if (walk == Walk::kFailed)
        return E_FAIL;
    if (walk == Walk::kEnded || m_pOperators->AtEnd()) {
        pos.SetUndef();
        m_last.SetUndef();
    } else {
        m_pContext->MeetPosition(pos);
        pos = m_last = m_pOperators->Next(pos, orEqual);
    }
    return m_pContext->m_nError != 0 ? E_FAIL : S_OK;
}

HRESULT ClFind::TreeStep(ClDocId& pos, bool orEqual)
{
    const Walk walk = WalkBy(Walker::kTree);
    if (walk == Walk::kFailed)
        return E_FAIL;
    if (walk == Walk::kEnded || m_pRoot->GetState() == -1) {
        pos.SetUndef();
        m_last.SetUndef();
    } else if (orEqual && m_pRoot->GetState() == 1) {
        // Every position from here on matches: pos itself is the answer.
        m_last = pos;
    } else {
        if (!m_pRoot->CanEnumerate())
            return E_FAIL;
        pos = m_last = m_pRoot->GetNext(pos, orEqual);
    }
    return m_pContext->m_nError != 0 ? E_FAIL : S_OK;
}

HRESULT ClFind::Reset(const ClQuery& query)
{
    if (!m_pContext)
        return E_FAIL;
    m_last.SetUndef();
    m_pContext->ClearLeaves();
    ReleaseProgress();
    return Build(query) ? S_OK : E_FAIL;
}

HRESULT ClFind::Reset()
{
    if (!m_pContext)
        return E_FAIL;
    m_last.SetUndef();
    m_pContext->Reset();
    ReleaseProgress();
    // Each rewinds only the streams it moved.
    const bool operators = !m_pOperators || m_pOperators->Rewind();
    m_walker = Walker::kNone;
    return m_pRoot->Reset(true) && operators ? S_OK : E_FAIL;
}

ClFindError ClFind::GetError()
{
    return m_pContext ? static_cast<ClFindError::_ErrCodes>(m_pContext->m_nError) : ClFindError::ERR_NONE;
}

bool ClFind::IsError()
{
    return HasError();
}

bool ClFind::Terminate()
{
    return m_pTerminator && m_pTerminator->Terminate();
}

bool ClFind::IsFinished()
{
    return m_pContext && m_pContext->m_bFinished;
}

void ClFind::ClearFinish()
{
    if (m_pContext)
        m_pContext->m_bFinished = false;
}

int ClFind::GetDocCount()
{
    return m_pContext ? m_pContext->m_nFound : 0;
}

bool ClFind::GetSubdocPrecision() const
{
    return m_pContext && m_pContext->GetPrecision();
}

void ClFind::SetSubdocPrecision(bool precise)
{
    if (m_pContext)
        m_pContext->SetPrecision(precise);
}

namespace {

// What the checking enumeration asks of the root it walks: the tree's root
// node, or the operators' root (which may hand the walk over to the tree).
struct ClTreeRoot {
    ClSchNode& m_root;
    ClDocId Next(const ClDocId& from, bool orEqual) { return m_root.GetNext(from, orEqual); }
    int Check(ClDocId& pos) { return m_root.Check(pos); }
    bool CanEnumerate() const { return m_root.CanEnumerate(); }
    int State() const { return m_root.GetState(); }
    void Found() {}
};

// kDeciding: the walk has learned that the operators' checks depend on
// where their streams stand alone, and that they do not take every
// position (GetNext's NextDeciding).
template <bool kDeciding>
struct ClOperatorRoot {
    ClSchOperator& m_root;
    const ClSchContext& m_context;
    bool& m_bTakes;    // the find's: kept from one call to the next
    bool& m_bDecides;  // alike
    ClDocId Next(const ClDocId& from, bool orEqual) { return m_root.Next(from, orEqual); }
    // Once every stream has said it cannot check, an AND of them takes each
    // position its steps meet on, and a SUB's answer is where its right
    // side stands.
    int Check(ClDocId& pos)
    {
        if (!kDeciding && !m_bDecides)
            return m_root.Check(pos);
        if (m_context.ShouldStop())
            return 0;
        if (!kDeciding && m_bTakes)
            return 2;
        if (!m_context.GetPrecision() && m_context.MetBothKinds())
            return m_root.Check(pos);
        return m_root.CheckStanding(pos);
    }
    // Only a step ends an operator (a check steps only a SUB's right side,
    // whose end ends nothing).
    bool CanEnumerate() const { return !m_root.AtEnd(); }
    int State() const { return m_root.State(); }
    // A check learns whether a stream takes every position: only found
    // positions are worth asking again.
    void Found()
    {
        if (kDeciding || m_bDecides)
            return;
        m_bDecides = m_root.DecidesByPosition();
        m_bTakes = m_bDecides && m_root.Takes();
    }
};

}  // namespace

template <class Root>
ClDocId ClFind::Enumerate(Root root, Walk walk, bool* needsTree)
{
    ClSchContext& context = *m_pContext;
    ClDocId start = m_last;
    context.m_bFinished = false;
    // A root that cannot enumerate ends the walk; its state says whether
    // that is an orderly end.
    bool judgeState = walk == Walk::kEnded || !root.CanEnumerate();
    bool orEqual = false;  // start is the last position given
    while (!judgeState) {
        m_last = start = root.Next(start, orEqual);
        // No candidate left is the end of the walk, even when the root's
        // state is not final (an OR whose streams ran out while a filter
        // operand still answers for single documents).
        if (start.IsUndef() && !context.ShouldStop())
            break;
        int answer = root.Check(start);
        if (answer == ClSchOperator::kNeedsTree) {
            *needsTree = true;
            return ClDocId();
        }
        if (answer == 2) {
            root.Found();
            ++context.m_nFound;
            return m_last;
        }
        if (answer == -2 && !start.IsUndef()) {
            if (root.CanEnumerate()) {
                // A check that moved start forward names the next position
                // worth a check: step to it, itself included.
                orEqual = ClDocId::Compare(start, m_last, FALSE) > 0;
                continue;
            }
            judgeState = true;
        } else if (answer == 0) {
            if (context.m_bTerminate)
                context.m_bStopped = true;
        } else if (answer != -1) {
            context.m_nError = ClFindError::ERR_OUT_OF_ORDER;
        }
        break;
    }
    if (judgeState && walk == Walk::kWalk && root.State() != -1 && root.State() != 0)
        context.m_nError = ClFindError::ERR_OUT_OF_ORDER;
    m_last.SetUndef();
    context.m_bFinished = true;
    return ClDocId();
}

bool ClFind::DecidesNext() const
{
    return m_bDecides && m_walker == Walker::kOperators && !m_bTreeOnly && !m_bOrInOperators && !m_pOperators->AtEnd();
}

ClDocId ClFind::GetNext()
{
    // The usual call once a walk by the operators has learned that their
    // checks take every position. An operator walk has a context and
    // operators. Either way a call of its own, so that neither pays for the
    // other's registers.
    if (DecidesNext())
        return m_bTakes ? NextTaken() : NextDeciding();
    return EnumerateNext();
}

ClDocId ClFind::StepDeciding()
{
    const ClDocId before = m_last;
    bool needsTree = false;
    const ClDocId found =
        Enumerate(ClOperatorRoot<true>{*m_pOperators, *m_pContext, m_bTakes, m_bDecides}, Walk::kWalk, &needsTree);
    return needsTree ? TreeWalkOn(before) : found;
}

ClDocId ClFind::NextDeciding()
{
    return StepDeciding();
}

INT_PTR ClFind::GetNextMany(ClDocId* out, INT_PTR room, bool& ended)
{
    ended = false;
    INT_PTR count = 0;
    while (count < room) {
        // Once the operators' checks take every position, the rest is
        // NextTaken's, until the end or the room is full; once they decide
        // by position, NextDeciding's, until the tree takes the walk over.
        if (DecidesNext()) {
            if (m_bTakes)
                return NextTakenMany(out, count, room, ended);
            count = NextDecidingMany(out, count, room, ended);
            if (ended || HasError())
                break;
            continue;
        }
        if (!Keep(EnumerateNext(), out, count, ended))
            break;
    }
    return count;
}

bool ClFind::Keep(const ClDocId& id, ClDocId* out, INT_PTR& count, bool& ended) const
{
    if (id.IsUndef()) {
        ended = true;
        return false;
    }
    if (HasError())
        return false;
    out[count++] = id;
    return true;
}

INT_PTR ClFind::NextDecidingMany(ClDocId* out, INT_PTR count, INT_PTR room, bool& ended)
{
    // A found position is never the operators' end and a check that finds
    // one learns nothing more, so after one each step is NextDeciding's
    // again, unless the tree took the walk over.
    while (count < room) {
        if (!Keep(StepDeciding(), out, count, ended) || m_bTreeOnly)
            break;
    }
    return count;
}

INT_PTR ClFind::NextTakenMany(ClDocId* out, INT_PTR count, INT_PTR room, bool& ended)
{
    if (m_pFieldsOverBase) {
        const INT_PTR taken =
            m_bPassesOverBase
                ? m_pFieldsOverBase->NextOverBaseMany<true>(*m_pOverBase, m_last, out + count, room - count, ended)
                : m_pFieldsOverBase->NextOverBaseMany<false>(*m_pOverBase, m_last, out + count, room - count, ended);
        if (taken > 0) {
            m_pContext->m_bFinished = false;
            m_pContext->m_nFound += static_cast<int>(taken);
        }
        if (ended)
            EndTaken();
        return count + taken;
    }
    // A found position is never the operators' end, so after one each
    // step is NextTaken's again.
    while (count < room) {
        if (!StepTaken(out[count])) {
            ended = true;
            break;
        }
        ++count;
    }
    return count;
}

bool ClFind::StepTaken(ClDocId& found)
{
    // Enumerate's step with the answers it then gives.
    ClSchContext& context = *m_pContext;
    if (!m_pFieldsOverBase)
        found = m_pOperators->Next(m_last, false);
    else
        found = m_bPassesOverBase ? m_pFieldsOverBase->NextOverBase<true>(*m_pOverBase, m_last)
                                  : m_pFieldsOverBase->NextOverBase<false>(*m_pOverBase, m_last);
    m_last = found;
    if (!found.IsUndef() && !context.ShouldStop()) {
        context.m_bFinished = false;
        ++context.m_nFound;
        return true;
    }
    return EndTaken();
}

bool ClFind::EndTaken()
{
    // The end, or a stop (a terminate pending only then).
    if (m_pContext->m_bTerminate)
        m_pContext->m_bStopped = true;
    m_last.SetUndef();
    m_pContext->m_bFinished = true;
    return false;
}

ClDocId ClFind::NextTaken()
{
    ClDocId found;
    return StepTaken(found) ? found : ClDocId();
}

ClDocId ClFind::EnumerateNext()
{
    if (!m_pContext)
        return ClDocId();
    if (m_pOperators && !m_bTreeOnly && !m_bOrInOperators) {
        const ClDocId before = m_last;
        const Walk walk = WalkBy(Walker::kOperators);
        if (walk == Walk::kFailed)
            return ClDocId();
        bool needsTree = false;
        const ClDocId found =
            Enumerate(ClOperatorRoot<false>{*m_pOperators, *m_pContext, m_bTakes, m_bDecides}, walk, &needsTree);
        return needsTree ? TreeWalkOn(before) : found;
    }
    // An OR's checks move its streams as only the tree knows.
    m_bTreeOnly = m_bTreeOnly || m_pOperators;
    const Walk walk = WalkBy(Walker::kTree);
    if (walk == Walk::kFailed)
        return ClDocId();
    bool needsTree = false;
    return Enumerate(ClTreeRoot{*m_pRoot}, walk, &needsTree);
}

ClDocId ClFind::TreeWalkOn(const ClDocId& before)
{
    // A check shapes the walk: the tree takes the streams over, rewound,
    // walks again to the last position given (so that it knows what it
    // would have learned on the way) and goes on.
    m_bTreeOnly = true;
    m_last.SetUndef();
    const int count = m_pContext->m_nFound;
    if (!before.IsUndef())
        for (ClDocId again = GetNext(); !again.IsUndef() && again != before; again = GetNext()) {
        }
    m_pContext->m_nFound = count;
    return GetNext();
}

HRESULT ClFind::GetNext(ClDocId& pos)
{
    if (!m_pContext || m_pContext->m_nError != 0)
        return E_FAIL;
    if (!m_last.IsUndef() && (pos.IsUndef() || ClDocId::Compare(pos, m_last, FALSE) < 0)) {
        if (FAILED(Reset()))
            return E_FAIL;
    }
    if (m_pOperators && !m_bTreeOnly)
        return OperatorStep(pos, false);
    return TreeStep(pos, false);
}

HRESULT ClFind::GetNextOrEqual(ClDocId& pos)
{
    if (!m_pContext || m_pContext->m_nError != 0)
        return E_FAIL;
    if (pos.IsUndef())
        return GetNext(pos);
    if (!m_last.IsUndef()) {
        int order = m_pContext->Compare(pos, m_last);
        if (order < 0) {
            if (FAILED(Reset()))
                return E_FAIL;
        } else if (order == 0) {
            pos = m_last;
            return S_OK;
        }
    }
    if (m_pOperators && !m_bTreeOnly)
        return OperatorStep(pos, true);
    return TreeStep(pos, true);
}

HRESULT ClFind::Check(ClDocId& pos, int* answer)
{
    if (!m_pContext || m_pContext->m_nError != 0 || pos.IsUndef())
        return E_FAIL;
    if (!m_last.IsUndef() && m_pContext->Compare(pos, m_last) < 0) {
        if (FAILED(Reset()))
            return E_FAIL;
    }
    m_bTreeOnly = true;
    const Walk walk = WalkBy(Walker::kTree);
    if (walk == Walk::kFailed)
        return E_FAIL;
    // At its end the find answers every position with no match.
    int result = walk == Walk::kEnded ? -1 : m_pRoot->Check(pos);
    m_last = pos;
    *answer = result;
    return m_pContext->m_nError != 0 || result == 0 ? E_FAIL : S_OK;
}

ClDocIdArr* ClFind::Find(const ClQuery& query, ClDocIdArr* result)
{
    if (m_pContext)
        m_pContext->m_bFinished = false;
    if (FAILED(Reset(query))) {
        if (m_pContext)
            m_pContext->m_bFinished = true;
        return nullptr;
    }
    return Collect(result);
}

ClDocIdArr* ClFind::Find(ClDocIdArr* result)
{
    if (m_pContext)
        m_pContext->m_bFinished = false;
    if (FAILED(Reset())) {
        if (m_pContext)
            m_pContext->m_bFinished = true;
        return nullptr;
    }
    return Collect(result);
}

ClDocIdArr* ClFind::Collect(ClDocIdArr* result)
{
    ClDocIdArr* found = result ? result : new ClDocIdArr;
    found->SetSize(0, 256);
    // Gathered first and stored in one piece: appending to an array that
    // grows by 256 elements would copy it over and over.
    std::vector<ClDocId> ids;
    for (ClDocId id = GetNext(); !id.IsUndef(); id = GetNext())
        ids.push_back(id);
    found->SetSize(static_cast<INT_PTR>(ids.size()));
    std::copy(ids.begin(), ids.end(), found->GetData());
    m_pContext->m_bFinished = true;
    return found;
}
