/*
 * Serves text search and word highlighting over the word store of one base. Init gathers the
 * all-documents search object, the word store and its dictionary, which the later steps share.
 * CreateSearchObject turns a text condition into a search object and keeps its query interface,
 * from which the parse result, messages and missing words are read afterwards. For highlighting,
 * Prepare must come first: it stores the text and the current object, GetCoordinates runs that
 * text as a query on the current document, and CreateLightStream passes the positions found to a
 * marking stream.
 */
#include "storage/objects/tavtext.h"

#include <cstring>

#include "common/model/coord.h"
#include "common/model/hilightdata.h"
#include "common/model/texthilight.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/query/fndquerytext.h"
#include "engine/wordindex/morphdict.h"
#include "engine/store/refbookid.h"
#include "platform/framework/olelock.h"
#include "storage/search/schtxtbase.h"
#include "storage/search/tavwordlightstream.h"

IMPLEMENT_DYNCREATE(ClTavText, ClTavAttrib)

BEGIN_INTERFACE_MAP(ClTavText, ClTavAttrib)
    INTERFACE_PART(ClTavText, IID_TavWordCheck, WordCheck)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavText, WordCheck)

ClTavText::ClTavText() = default;

ClTavText::~ClTavText()
{
    ReleaseLastQuery();
    ReleaseParts();
}

// Clears the pointers as well, so it may run repeatedly: Init calls it before filling the parts
// and again when one is missing.
void ClTavText::ReleaseParts()
{
    if (m_pAllDocs)
        m_pAllDocs->Release();
    if (m_pDict)
        m_pDict->Release();
    if (m_pWordStore)
        m_pWordStore->Release();
    m_pAllDocs = nullptr;
    m_pDict = nullptr;
    m_pWordStore = nullptr;
}

void ClTavText::ReleaseLastQuery()
{
    if (m_pLastQuery)
        m_pLastQuery->Release();
    m_pLastQuery = nullptr;
}

HRESULT ClTavText::Init(LPBYTE data, int length)
{
    if (FAILED(ClTavAttrib::Init(data, length)) || !data)
        return E_FAIL;
    // data is not a byte record here but the address of a COM object, asked below for its search
    // source.
    auto* ini = reinterpret_cast<IUnknown*>(data);
    ReleaseLastQuery();
    ReleaseParts();
    TavSchSource* source = nullptr;
    if (SUCCEEDED(ini->QueryInterface(IID_TavSchSource, reinterpret_cast<void**>(&source))) && source) {
        source->CreateSearchObject(nullptr, 0, &m_pAllDocs);
        source->Release();
    }
    ACCESS_FOLDER* folder = nullptr;
    if (m_pAccMultyDB && SUCCEEDED(m_pAccMultyDB->hGetAccFldr(static_cast<int>(GetTypeId()), &folder)) && folder) {
        // The folder's reference passes to m_pWordStore when the type fits; otherwise it is
        // released at once.
        m_pWordStore = dynamic_cast<ACCESS_MORPH*>(folder);
        if (!m_pWordStore)
            folder->Release();
    }
    if (m_pWordStore && FAILED(m_pWordStore->GetMorphDict(&m_pDict)))
        m_pDict = nullptr;
    // All three parts or none: a partial set is dropped, so a failed Init leaves only null
    // pointers.
    if (!m_pAllDocs || !m_pWordStore || !m_pDict) {
        ReleaseParts();
        return E_FAIL;
    }
    return S_OK;
}

// On failure of the new object's Init, out is still set and the caller owns that object; only a
// null condition or out yields none. The previous query is dropped even then.
HRESULT ClTavText::CreateSearchObject(const void* condition, int /*size*/, IUnknown** out)
{
    if (out)
        *out = nullptr;
    ReleaseLastQuery();
    if (!condition || !out)
        return E_FAIL;
    const auto* text = static_cast<const TAV_TEXT_CONDITION*>(condition);
    // Made here, not through the run-time class: every search by text makes
    // one, and the class is known. Its creation reference becomes the
    // caller's.
    auto* made = new ClSchTxtBase;
    IUnknown* object = made->GetInterface(&IID_ISchPersist);
    auto* init = static_cast<ISrvInitInstance*>(made->GetInterface(&IID_ISrvInitInstance));
    // The record lives on this stack frame, so Init must not keep its address.
    TAV_TEXT_INIT record{m_pAllDocs, m_pWordStore, m_pDict, text->m_pText, text->m_nRefine, text->m_nDistance};
    const HRESULT hr = init->Init(reinterpret_cast<LPBYTE>(&record), sizeof record);
    // Asked for whatever hr says, so that the messages of a failed parse can be read too. This
    // reference is separate from the caller's.
    object->QueryInterface(IID_TavTextQuery, reinterpret_cast<void**>(&m_pLastQuery));
    // Warnings and errors alike: the caller decides what to do with it.
    *out = object;
    return hr;
}

int ClTavText::GetPriority()
{
    return 10;
}

// Reads into a local record first: data of another attribute type or an unreadable record leaves
// the earlier highlight state untouched.
HRESULT ClTavText::Prepare(TavCurObj* current, const ClHilightData* data)
{
    TAV_TEXT_HILIGHT read;
    if (!data || data->GetId() != GetTypeId() || !ReadTextHilight(data->GetData(), data->GetDataLength(), &read))
        return E_FAIL;
    SetCurObj(current);
    m_nHilightRefine = read.m_nRefine;
    m_strHilight = read.m_strText;
    m_nHilightDistance = read.m_nDistance;
    return S_OK;
}

HRESULT ClTavText::GetCoordinates(A_COORD* out)
{
    const ClDocId* id = CurrentId();
    // A file (a document's or not) and a folder item have no words of the
    // base to find; an item's "id" is only its handle.
    if (m_strHilight.IsEmpty() || !id || CurrentIsItem() || GetCurObj()->GetFileName())
        return E_UNEXPECTED;
    ClFndQueryText query;
    query.m_strQuery = m_strHilight;
    query.m_dwRefine = m_nHilightRefine;
    query.m_dwDistance = m_nHilightDistance;
    // The query borrows the dictionary and word store gathered by Init and must have them before
    // it looks for positions.
    query.SetDB(m_pDict, m_pWordStore);
    return query.GetCoordinates(*id, out, 1) == 1 ? S_OK : E_FAIL;
}

HRESULT ClTavText::CreateLightStream(IStream* source, const char* marks[2], IStream** out)
{
    if (out)
        *out = nullptr;
    if (!source || !out)
        return E_FAIL;
    A_COORD positions;
    if (const HRESULT hr = GetCoordinates(&positions); FAILED(hr))
        return hr;
    return ClTavHTMLWordLightStream::Create(source, &positions, marks ? marks[0] : nullptr,
                                            marks ? marks[1] : nullptr, out);
}

// Returns a set of flags; 0x80000000 alone means no answer, for a null word, a missing dictionary
// or an unlisted result.
uint32_t ClTavText::CheckWord(const char* word)
{
    if (!m_pDict || !word)
        return 0x80000000u;
    FULL_REF_BOOK_ID_ARR ids;
    uint32_t flags;
    // The ids are only needed to make the call; the flags come from the result code.
    switch (m_pDict->GetIdlArr(word, &ids, ClFndQueryText::kMaxWordIds)) {
    case ACC_DICT_FOUND:
        flags = 0x101;
        break;
    case ACC_DICT_UNKNOWN:
        flags = 0x4;
        break;
    case ACC_DICT_NOT_INDEXED:
        flags = 0x1;
        break;
    case ACC_DICT_LITERAL:
        flags = 0x104;
        break;
    case ACC_DICT_KIT_FAILED:
        flags = 0x10;
        break;
    default:
        return 0x80000000u;
    }
    // A word with an asterisk trades bit 0x1 for 0x2 and keeps the rest: found gives 0x102 instead
    // of 0x101, unknown 0x6 instead of 0x4.
    if (std::strchr(word, '*'))
        flags = (flags & ~0x1u) | 0x2u;
    return flags;
}

// --- TavWordCheck -----------------------------------------------------------

uint32_t ClTavText::XWordCheck::CheckWord(const char* word)
{
    // Must stand first: it switches the framework to this module's state for the length of the
    // call.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavText, WordCheck)
    return pThis->CheckWord(word);
}

// --- TavTextQuery: the last text search object's ----------------------------

HRESULT ClTavText::GetParseResult(HRESULT* out)
{
    // This and the getters below answer for the latest CreateSearchObject call only, and fail
    // before the first one or after a new Init.
    return m_pLastQuery ? m_pLastQuery->GetParseResult(out) : E_FAIL;
}

HRESULT ClTavText::GetStageText(const char** out)
{
    return m_pLastQuery ? m_pLastQuery->GetStageText(out) : E_FAIL;
}

HRESULT ClTavText::GetMessageText(const char** out)
{
    return m_pLastQuery ? m_pLastQuery->GetMessageText(out) : E_FAIL;
}

HRESULT ClTavText::Reserved6(void* first, void* second)
{
    return m_pLastQuery ? m_pLastQuery->Reserved6(first, second) : E_FAIL;
}

HRESULT ClTavText::GetMissingWords(const CStringArray** out)
{
    return m_pLastQuery ? m_pLastQuery->GetMissingWords(out) : E_FAIL;
}
