/*
 * Turns a typed text query into a stream of matching documents. Init parses the text, maps the
 * parser's code to a result, a message and a choice of base, and builds the inner find from that.
 * The moves and Reset go to the find and are guarded by m_bFind, while Check and the find's field
 * filter share one nearness test on the parsed query. The status Init leaves behind is read
 * through the TavTextQuery part, so Init has to run before the other calls mean anything.
 */
#include "storage/search/schtxtbase.h"

#include <cstdio>

#include "common/model/coord.h"
#include "engine/query/fndquerytext.h"
#include "platform/framework/archive.h"
#include "platform/framework/olelock.h"
#include "search/find.h"

IMPLEMENT_DYNCREATE(ClSchTxtBase, CCmdTarget)

BEGIN_INTERFACE_MAP(ClSchTxtBase, CCmdTarget)
    INTERFACE_PART(ClSchTxtBase, IID_ISchObject, SchIterator)
    INTERFACE_PART(ClSchTxtBase, IID_ISchIterator, SchIterator)
    INTERFACE_PART(ClSchTxtBase, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSchTxtBase, IID_ISchPersist, Persist)
    INTERFACE_PART(ClSchTxtBase, IID_TavTextQuery, TextQuery)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSchTxtBase, SchIterator)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchTxtBase, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchTxtBase, Persist)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchTxtBase, TextQuery)

const char ClSchTxtBase::kStage[] = "Разбор строки";

namespace {

// How a parse result is reported: its code, the message when the parser
// gives none, whether the missing words are kept and over which base the
// find runs.
struct ParseOutcome {
    // The TAV_S_ codes are successes other than S_OK: 0x00040304 passes SUCCEEDED, 0x80040301 does
    // not. In the table below a find is built exactly for the success codes.
    HRESULT m_hr;
    const char* m_message;  // null: none
    bool m_parserMessage;   // the parser's own message comes first
    bool m_missing;
    // kQueryAlone gives the find no base; kAllDocs gives it the all-documents object from the init
    // record.
    enum { kNoFind, kQueryAlone, kAllDocs } m_find;
};

// The switch has no default, so a code it does not know drops to the last line and becomes E_FAIL
// with no message and no find.
ParseOutcome OutcomeOf(EnFndParseRC rc)
{
    switch (rc) {
    case FND_PARSE_OK:
        return {S_OK, nullptr, false, false, ParseOutcome::kQueryAlone};
    case FND_PARSE_INTERNAL:
        return {TAV_E_SCH_INTERNAL, "Внутренняя ошибка", false, false, ParseOutcome::kNoFind};
    case FND_PARSE_SYNTAX:
        return {TAV_E_SCH_SYNTAX, "Ошибка синтаксиса", true, false, ParseOutcome::kNoFind};
    case FND_PARSE_CHARACTER:
        return {TAV_E_SCH_CHARACTER, "Встретился неизвестный символ", true, false, ParseOutcome::kNoFind};
    case FND_PARSE_BRACKET:
        return {TAV_E_SCH_BRACKET, "Ошибка в растановке скобок", true, false, ParseOutcome::kNoFind};
    case FND_PARSE_TOO_MANY:
        // The first "c" of the second word is a Latin letter: the message
        // is kept as users have always seen it.
        return {TAV_S_SCH_TOO_MANY, "в слове с '*' cлишком много подходящих слов; используется 100 первых", true,
                false, ParseOutcome::kAllDocs};
    // No message here, because Init words it by the number of missing words.
    case FND_PARSE_NOT_FOUND:
        return {TAV_S_SCH_MISSING, nullptr, false, true, ParseOutcome::kAllDocs};
    case FND_PARSE_EMPTY:
        return {TAV_S_SCH_EMPTY, "Пустой запрос", false, false, ParseOutcome::kAllDocs};
    case FND_PARSE_MEANINGLESS:
        return {TAV_S_SCH_MEANINGLESS, "Поиск не имеет смысла", false, true, ParseOutcome::kAllDocs};
    }
    return {E_FAIL, nullptr, false, false, ParseOutcome::kNoFind};
}

}  // namespace

ClSchTxtBase::ClSchTxtBase() { AfxOleLockApp(); }

ClSchTxtBase::~ClSchTxtBase()
{
    // Member destruction would also take the find before the query, but only after this body; the
    // explicit resets get both done while the server lock is still held.
    m_pFind.reset();
    m_pQuery.reset();
    AfxOleUnlockApp();
}

void ClSchTxtBase::ClearStatus()
{
    m_hrResult = S_OK;
    m_strMessage.Empty();
    m_strStage.Empty();
    // The list belongs to the query object. Init clears the status before it destroys the old
    // query, so this pointer never outlives the words it points to.
    m_pMissing = nullptr;
}

void ClSchTxtBase::MakeFind(IUnknown* base)
{
    // An existing find is rebuilt in place, so its address stays the same over a new Init for
    // whoever got it from GetFind. m_pQuery must already be parsed.
    if (m_pFind)
        m_pFind->Create(base, m_pQuery->m_Query);
    else
        m_pFind = std::make_unique<ClFind>(base, m_pQuery->m_Query);
    m_bFind = true;
    m_pFind->SetSubdocPrecision(true);
    m_pFind->SetFieldRefinement(m_pQuery->m_dwRefine);
    // The find gets a plain pointer to a member of this object, which stays good because the
    // destructor drops the find before the members go.
    if (m_pQuery->IsNear())
        m_pFind->SetFieldFilter(&m_nearFields);
}

bool ClSchTxtBase::NearFields::Passes(ClDocId& pos)
{
    // Check's answer and position, without its calls through the interface;
    // the find's walk brought pos, so the words it stands on there are not
    // tested again.
    return m_owner.PassesNear(&pos, true);
}

// Needs a query, which both callers ensure: Check tests for one, and the field filter is installed
// only for a parsed query with nearness.
bool ClSchTxtBase::PassesNear(ClDocId* pos, bool walked) const
{
    // This changes the caller's position even when the answer is no.
    Refine(pos);
    ClFndNearFilter& filter = m_pQuery->m_NearFilter;
    const uint32_t distance = m_pQuery->m_dwDistance;
    return (walked ? filter.CheckWalked(pos, distance) : filter.Check(pos, distance)) != 0;
}

HRESULT ClSchTxtBase::Init(const TAV_TEXT_INIT* record)
{
    ClearStatus();
    // A null record changes only the status; the earlier query and find stay in place.
    if (!record) {
        m_hrResult = E_FAIL;
        m_strMessage = "Неправильно переданы параметры";
        m_strStage = kStage;
        return E_FAIL;
    }
    // A find over this object may step its find directly: the find object
    // stays (emptied, then built for the new query) while this object lives.
    if (m_pFind)
        m_pFind->RemoveAll();
    // The moves are shut off before the old query dies. The find has been emptied just above
    // because it steps word leaves owned by that query.
    m_bFind = false;
    // The old query is destroyed before the new one is built; the assignment alone would keep both
    // alive for a moment.
    m_pQuery.reset();
    m_pQuery = std::make_unique<ClFndQueryText>();
    m_pQuery->m_strQuery = record->m_pText ? record->m_pText : "";
    // Refine later ORs this value into a field id, so the high half must not leak in: 0x00050003
    // becomes 0x0003.
    m_pQuery->m_dwRefine = record->m_nRefine & 0xFFFF;
    m_pQuery->m_dwDistance = record->m_nDistance;
    // Text, refinement, distance and dictionaries are all in place before Parse runs.
    m_pQuery->SetDB(record->m_pDict, record->m_pWordStore);
    const EnFndParseRC rc = m_pQuery->Parse(true);
    const ParseOutcome outcome = OutcomeOf(rc);
    m_hrResult = outcome.m_hr;
    // A range test that relies on the order of the enum: each reported code from INTERNAL to
    // MEANINGLESS gets the stage text, while success and an unknown code leave it empty.
    if (rc >= FND_PARSE_INTERNAL && rc <= FND_PARSE_MEANINGLESS)
        m_strStage = kStage;
    // The parser's own wording wins where the outcome allows it, then the fixed text, then the
    // singular or plural text for missing words. A syntax error with an empty m_strErrMsg thus
    // shows the fixed text.
    if (outcome.m_parserMessage && !m_pQuery->m_strErrMsg.IsEmpty())
        m_strMessage = m_pQuery->m_strErrMsg;
    else if (outcome.m_message)
        m_strMessage = outcome.m_message;
    else if (rc == FND_PARSE_NOT_FOUND)
        m_strMessage = m_pQuery->m_arrNotFound.GetSize() == 1 ? "В текстах отсутствует слово"
                                                               : "В текстах отсутствуют некоторые слова";
    // Points into the query, so it is valid only until the next Init.
    if (outcome.m_missing)
        m_pMissing = &m_pQuery->m_arrNotFound;
    if (outcome.m_find == ParseOutcome::kQueryAlone)
        MakeFind(nullptr);
    else if (outcome.m_find == ParseOutcome::kAllDocs)
        MakeFind(record->m_pAllDocs);
    // May be a success code other than S_OK, so callers should test with SUCCEEDED or FAILED, not
    // by comparing with S_OK.
    return m_hrResult;
}

void ClSchTxtBase::Refine(ClDocId* pos) const
{
    // If the refined field id is 0x00120000 and the refinement is 3, the position gets 0x00120003.
    // Without a query nothing is added.
    pos->SetFieldId(pos->GetRefineFieldId() | (m_pQuery ? m_pQuery->m_dwRefine & 0xFFFF : 0));
}

HRESULT ClSchTxtBase::GetNext(ClDocId* pos)
{
    if (!pos)
        return E_POINTER;
    // The position is still reduced to its refined field, although the call fails.
    if (!m_bFind) {
        pos->RefineFieldId();
        return E_FAIL;
    }
    return m_pFind->GetNextField(*pos, false);
}

HRESULT ClSchTxtBase::GetNextOrEqual(ClDocId* pos)
{
    if (!pos)
        return E_POINTER;
    if (!m_bFind) {
        pos->RefineFieldId();
        return E_FAIL;
    }
    // The flag is the only difference from GetNext: true lets the find answer with the starting
    // position itself.
    return m_pFind->GetNextField(*pos, true);
}

HRESULT ClSchTxtBase::Check(ClDocId* pos, int* answer)
{
    // A query is enough here; no find is needed. The nearness test comes before the argument test,
    // so a query without nearness answers E_NOTIMPL even to null pointers.
    if (!m_pQuery)
        return E_FAIL;
    // Without nearness the word streams decide alone.
    if (!m_pQuery->IsNear())
        return E_NOTIMPL;
    if (!pos || !answer)
        return E_POINTER;
    *answer = PassesNear(pos, false) ? SCH_MATCH : SCH_NO_MATCH;
    return S_OK;
}

HRESULT ClSchTxtBase::Reset()
{
    // m_pFind is no substitute for this flag: after an Init whose parse gave no find, it may still
    // exist, emptied.
    if (!m_bFind)
        return E_FAIL;
    return m_pFind->Reset();
}

// A non-zero refinement prints as Head, zero as Text: the query abc without refinement gives
// IteratorExt, Text "abc".
void ClSchTxtBase::Dump(LPSTR buffer, int size) const
{
    if (!buffer || size <= 0)
        return;
    // snprintf cuts the text to size - 1 characters and terminates it.
    if (!m_pQuery)
        std::snprintf(buffer, static_cast<size_t>(size), "%s", "IteratorExt, ???");
    else
        std::snprintf(buffer, static_cast<size_t>(size), "IteratorExt, %s \"%s\"",
                      m_pQuery->m_dwRefine ? "Head" : "Text", m_pQuery->m_strQuery.GetString());
}

HRESULT ClSchTxtBase::Serialize(CArchive* archive)
{
    // The archive is read into or written from an existing query object, so Init must have made
    // one first.
    if (!archive || !m_pQuery)
        return E_FAIL;
    m_pQuery->SerializeObj(*archive);
    // SerializeObj serves both directions, but a failed archive is reported only when loading.
    return archive->IsLoading() && archive->IsFailed() ? E_FAIL : S_OK;
}

HRESULT ClSchTxtBase::GetCoordinates(TavCurObj* current, A_COORD* out)
{
    // No current object and an object without a document id are treated alike.
    const ClDocId* id = current ? current->GetDocId() : nullptr;
    if (!id || !m_pQuery)
        return E_FAIL;
    return m_pQuery->GetCoordinates(*id, out, 1) == 1 ? S_OK : E_FAIL;
}

// --- ISchObject and ISchIterator --------------------------------------------

HRESULT ClSchTxtBase::XSchIterator::Dump(LPSTR buffer, int size)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The part is embedded in the outer object, and this macro works pThis out from the part's own
    // address.
    METHOD_PROLOGUE(ClSchTxtBase, SchIterator)
    pThis->Dump(buffer, size);
    return S_OK;
}

// The pointer is lent, since the object keeps ownership. An emptied find is reported as null, so
// the caller never steps one that has no query behind it.
HRESULT ClSchTxtBase::XSchIterator::GetFind(ClFind** find)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTxtBase, SchIterator)
    if (find)
        *find = pThis->m_bFind ? pThis->m_pFind.get() : nullptr;
    return S_OK;
}

HRESULT ClSchTxtBase::XSchIterator::GetNext(ClDocId* pos)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTxtBase, SchIterator)
    return pThis->GetNext(pos);
}

HRESULT ClSchTxtBase::XSchIterator::GetNextOrEqual(ClDocId* pos)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTxtBase, SchIterator)
    return pThis->GetNextOrEqual(pos);
}

HRESULT ClSchTxtBase::XSchIterator::Check(ClDocId* pos, int* answer)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTxtBase, SchIterator)
    return pThis->Check(pos, answer);
}

HRESULT ClSchTxtBase::XSchIterator::Reset()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTxtBase, SchIterator)
    return pThis->Reset();
}

// --- ISrvInitInstance -------------------------------------------------------

HRESULT ClSchTxtBase::XInitInstance::Init(LPBYTE data, int /*length*/)
{
    // A null data pointer goes through on purpose: the outer Init turns it into a status the user
    // can read.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTxtBase, InitInstance)
    return pThis->Init(reinterpret_cast<const TAV_TEXT_INIT*>(data));
}

// --- ISchPersist ------------------------------------------------------------

HRESULT ClSchTxtBase::XPersist::GetName(const char** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Before Init the call succeeds but leaves out untouched. The text belongs to the query and
    // goes away with it.
    METHOD_PROLOGUE(ClSchTxtBase, Persist)
    if (out && pThis->m_pQuery)
        *out = pThis->m_pQuery->m_strQuery.GetString();
    return S_OK;
}

HRESULT ClSchTxtBase::XPersist::Serialize(CArchive* archive)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTxtBase, Persist)
    return pThis->Serialize(archive);
}

// --- TavTextQuery -----------------------------------------------------------

HRESULT ClSchTxtBase::XTextQuery::GetParseResult(HRESULT* out)
{
    // The returned S_OK only says that the value was fetched; how the parse went is in out.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTxtBase, TextQuery)
    if (!out)
        return E_POINTER;
    *out = pThis->m_hrResult;
    return S_OK;
}

HRESULT ClSchTxtBase::XTextQuery::GetStageText(const char** out)
{
    // The text lives in the object's own string, so a caller that needs it past the next Init must
    // copy it.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTxtBase, TextQuery)
    if (!out)
        return E_POINTER;
    *out = pThis->m_strStage.GetString();
    return S_OK;
}

HRESULT ClSchTxtBase::XTextQuery::GetMessageText(const char** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTxtBase, TextQuery)
    if (!out)
        return E_POINTER;
    *out = pThis->m_strMessage.GetString();
    return S_OK;
}

HRESULT ClSchTxtBase::XTextQuery::Reserved6(void* /*first*/, void* /*second*/)
{
    // Touches neither the object nor the module, so it needs no state switch.
    return E_NOTIMPL;
}

HRESULT ClSchTxtBase::XTextQuery::GetMissingWords(const CStringArray** out)
{
    // Null is a normal answer, meaning that the last parse kept no missing words.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTxtBase, TextQuery)
    if (!out)
        return E_POINTER;
    *out = pThis->m_pMissing;
    return S_OK;
}
