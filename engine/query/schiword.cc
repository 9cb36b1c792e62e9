#include "engine/query/schiword.h"

#include <cstdio>

#include "engine/query/fndwordobj.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClSchIWord, CCmdTarget)

BEGIN_INTERFACE_MAP(ClSchIWord, CCmdTarget)
    INTERFACE_PART(ClSchIWord, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSchIWord, IID_ISchObject, SchIterator)
    INTERFACE_PART(ClSchIWord, IID_ISchIterator, SchIterator)
    INTERFACE_PART(ClSchIWord, IID_ISchWordSteps, WordSteps)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSchIWord, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchIWord, SchIterator)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchIWord, WordSteps)

ClSchIWord::ClSchIWord() { AfxOleLockApp(); }

ClSchIWord::~ClSchIWord() { AfxOleUnlockApp(); }

HRESULT ClSchIWord::Init(ClFndWordObj* word)
{
    if (!word)
        return E_FAIL;
    m_pWord = word;
    const FULL_REF_BOOK_ID& id = word->GetId();
    return word->GetCon().CreateCon(id.GetAccDocBase(), id, id.GetField(), nullptr) == 1 ? S_OK : E_FAIL;
}

HRESULT ClSchIWord::Step(ClDocId* pos, uint16_t mode)
{
    if (!m_pWord)
        return E_FAIL;
    SEARCH_CONECTION& con = m_pWord->GetCon();
    const int r = con.FindArticleField(pos, mode);
    if (r < 0)
        return E_FAIL;
    *pos = r > 0 ? ClDocId(0, 0) : con.GetCurrentId();
    return S_OK;
}

// --- ISrvInitInstance -------------------------------------------------------

HRESULT ClSchIWord::XInitInstance::Init(LPBYTE data, int /*length*/)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIWord, InitInstance)
    return pThis->Init(reinterpret_cast<ClFndWordObj*>(data));
}

// --- ISchObject and ISchIterator --------------------------------------------

HRESULT ClSchIWord::XSchIterator::Dump(LPSTR buffer, int size)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIWord, SchIterator)
    if (!buffer || size <= 0)
        return S_OK;
    const ClFndWordObj* word = pThis->m_pWord;
    const FULL_REF_BOOK_ID* id = word ? &word->GetId() : nullptr;
    // snprintf cuts the text to size - 1 characters and terminates it.
    std::snprintf(buffer, static_cast<size_t>(size), "EngSchWord: %08x, %d \"%s\"", id ? id->GetLowId() : 0u,
                  id ? static_cast<int>(id->GetHightId()) : 0,
                  word ? word->GetCon().GetText().GetString() : "");
    return S_OK;
}

HRESULT ClSchIWord::XSchIterator::GetFind(ClFind** find)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (find)
        *find = nullptr;
    return S_OK;
}

HRESULT ClSchIWord::XSchIterator::GetNext(ClDocId* pos)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIWord, SchIterator)
    return pThis->Step(pos, SEARCH_CONECTION::kNext);
}

HRESULT ClSchIWord::XSchIterator::GetNextOrEqual(ClDocId* pos)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIWord, SchIterator)
    return pThis->Step(pos, SEARCH_CONECTION::kNextOrEqual);
}

HRESULT ClSchIWord::XSchIterator::Check(ClDocId* /*pos*/, int* /*answer*/)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return E_NOTIMPL;
}

HRESULT ClSchIWord::XSchIterator::Reset()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIWord, SchIterator)
    return pThis->m_pWord && pThis->m_pWord->GetCon().SearchReset() ? S_OK : E_FAIL;
}

// --- ISchWordSteps ----------------------------------------------------------

// The module's state is not switched: the step calls nothing that reads it.
HRESULT ClSchIWord::XWordSteps::Step(ClDocId* pos, BOOL orEqual)
{
    METHOD_PROLOGUE(ClSchIWord, WordSteps)
    // Each mode a step of its own: the connection's step is put into each
    // with its mode known.
    return orEqual ? pThis->Step(pos, SEARCH_CONECTION::kNextOrEqual) : pThis->Step(pos, SEARCH_CONECTION::kNext);
}
