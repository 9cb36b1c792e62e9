/*
 * Finds documents with damaged contents or faulty links, and marks such links for display. Init
 * binds the object to a configuration, its storage and the linked bases; CreateSearchObject or
 * Prepare then sets the checks. Check fetches a document's contents and, for link checks,
 * ScanForFaults reads them through the link filter until a callback sets m_bFound.
 * CreateLightStream installs the same filter but hands the reading to the caller. Both paths share
 * one filter, one m_param and one mode flag, so starting either one ends the stream of the other.
 */
#include "storage/search/schsysbase.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/comhelp.h"
#include "classlib/services/sfctext.h"
#include "common/model/docid.h"
#include "common/model/hilightdata.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/storagemaster.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClSchSysBase, ClTavHTMLLightStream)

BEGIN_INTERFACE_MAP(ClSchSysBase, ClTavHTMLLightStream)
    INTERFACE_PART(ClSchSysBase, IID_ISchObject, SchFilter)
    INTERFACE_PART(ClSchSysBase, IID_ISchFilter, SchFilter)
    INTERFACE_PART(ClSchSysBase, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSchSysBase, IID_ISchPersist, Persist)
    INTERFACE_PART(ClSchSysBase, IID_TavSchSource, SchSource)
    INTERFACE_PART(ClSchSysBase, IID_IPrepLight, PrepLight)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSchSysBase, SchFilter)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchSysBase, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchSysBase, Persist)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchSysBase, SchSource)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchSysBase, PrepLight)

namespace {

// The piece in which the check reads the filtered contents.
constexpr ULONG kCheckChunk = 4096;

}  // namespace

// Until Init has succeeded there is no storage to search: Check and CreateSearchObject then answer
// E_FAIL.
ClSchSysBase::ClSchSysBase() = default;

ClSchSysBase::~ClSchSysBase()
{
    // The filter goes first, because its link callback works on m_law and m_param, which are
    // emptied next.
    DropFilter();
    EmptyLaw();
    ReleaseDocument();
    if (m_pStorage)
        m_pStorage->Release();
    if (m_pIni)
        m_pIni->Release();
}

// The entries hold raw pointers and have no destructor, so m_law must be emptied through here;
// clearing the vector alone would leak both references of an entry.
void ClSchSysBase::EmptyLaw()
{
    for (LAW_ENTRY& entry : m_law) {
        if (entry.m_pAttr)
            entry.m_pAttr->Release();
        if (entry.m_pStorage)
            entry.m_pStorage->Release();
    }
    m_law.clear();
}

// Ends the current stream and resets its counters and pending closing tags. The pointers are
// nulled, so a second call releases nothing; Filter, Init and the destructor can call it in any
// state.
void ClSchSysBase::DropFilter()
{
    if (m_pOutput)
        m_pOutput->Release();
    if (m_pSource)
        m_pSource->Release();
    m_pOutput = nullptr;
    m_pSource = nullptr;
    m_nPosition = 0;
    m_nProduced = 0;
    m_closing.clear();
}

HRESULT ClSchSysBase::Init(ISrvIniData* ini)
{
    if (ini) {
        // Taken before the old reference is dropped, so passing the configuration already held
        // cannot destroy it in between.
        ini->AddRef();
        if (m_pIni)
            m_pIni->Release();
        m_pIni = ini;
    }
    // A null ini is accepted when a configuration is held from an earlier call: the object is then
    // set up again from that one.
    if (!m_pIni)
        return E_FAIL;
    if (m_pStorage) {
        m_pStorage->Release();
        m_pStorage = nullptr;
    }
    // The configuration object itself answers for the storage. On failure the pointer is nulled,
    // so that neither Check nor the destructor uses it.
    if (FAILED(m_pIni->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&m_pStorage))) || !m_pStorage) {
        m_pStorage = nullptr;
        return E_FAIL;
    }
    EmptyLaw();
    DropFilter();
    m_strPrefix.Empty();
    m_strSuffix.Empty();
    m_bMode = 0;
    m_bFound = 0;

    // Without the base's entry the address of this base cannot be made.
    ClNfStorageMaster* master = ClOrvParam::m_pSMaster;
    // A base found here also proves that master is not null, which the law loop below relies on.
    ClNfDataBase* base = master ? master->GetDbFromIni(m_pIni) : nullptr;
    if (!base)
        return E_FAIL;
    m_param.m_strProtocol = "Orvp";
    m_param.SetDbid(base->m_guidDb);
    m_param.m_strObjPath = "<ViewerID>";
    m_param.Substitute(nullptr, nullptr, nullptr);
    // Bound to its base from the start, so that the first document's
    // address is made through the base's configuration: relative links
    // resolve against it.
    if (!m_param.UpdateParam(nullptr, ClOrvParam::kBaseBound))
        return E_FAIL;

    // The key names are copied first, so the loop does not depend on the returned array staying
    // valid through the further calls on the configuration.
    std::vector<std::string> keys;
    LPCSTR* names = nullptr;
    int count = 0;
    if (SUCCEEDED(m_pIni->GetSectionKeys(&names, &count, "Law")) && names) {
        for (int i = 0; i < count; ++i)
            keys.emplace_back(names[i] ? names[i] : "");
    }
    for (const std::string& key : keys) {
        LPCSTR value = nullptr;
        // A key without a readable value, or whose base id does not parse, is skipped; a
        // well-formed id whose base cannot be reached makes the whole Init fail.
        if (FAILED(m_pIni->GetKeyValue(key.c_str(), &value, nullptr)))
            continue;
        CString baseText;
        CString section;
        CString number;
        // A value "<id>,Status,0x10" gives the base id, the sub-section "Status" and the number
        // text "0x10".
        SfcParseString(value ? value : "", ',', &baseText, &section, &number, nullptr);
        LAW_ENTRY entry;
        if (FAILED(SrvChartoCLSID(baseText, &entry.m_base)))
            continue;
        ClNfDataBase* linked = master->GetDbFromGuid(entry.m_base);
        if (!linked || !linked->m_pStorage)
            return E_FAIL;
        HRESULT hr = linked->m_pStorage->GetStorageInterface(reinterpret_cast<void**>(&entry.m_pStorage));
        if (FAILED(hr))
            return hr;
        ISrvIniData* linkedIni = linked->GetIni();
        if (!linkedIni) {
            // The entry is not in m_law yet, so EmptyLaw would not reach it: each failure from
            // here on must release the storage itself.
            entry.m_pStorage->Release();
            return E_FAIL;
        }
        {
            // The attribute's section lies below this object's section,
            // reached through the linked base's configuration.
            IniSectionGuard guard(linkedIni);
            ClSrvIniSection own;
            m_pIni->GetCurrentSection(&own);
            hr = linkedIni->SetSection(&own);
            if (SUCCEEDED(hr))
                hr = linkedIni->SetSubSection(section);
            if (SUCCEEDED(hr))
                hr = linkedIni->CreateInstance("CLSID", nullptr, 0, IID_TavAttr, reinterpret_cast<void**>(&entry.m_pAttr),
                                               nullptr, nullptr, 0);
        }
        if (FAILED(hr) || !entry.m_pAttr) {
            entry.m_pStorage->Release();
            return FAILED(hr) ? hr : E_FAIL;
        }
        // Base 0 lets the prefix choose the radix: "16", "0x10" and "020" all give 16, and an
        // empty text gives 0.
        entry.m_nValue = static_cast<uint32_t>(std::strtoul(number, nullptr, 0));
        // The copy in the vector takes over both references; the local entry releases nothing when
        // it goes out of scope.
        m_law.push_back(entry);
    }
    return S_OK;
}

// Drops only the document object and its flag. The address that BindDocument worked out stays in
// m_param, and Broken later resolves links against a copy of it.
void ClSchSysBase::ReleaseDocument()
{
    if (m_param.m_pCurObj)
        m_param.m_pCurObj->Release();
    m_param.m_pCurObj = nullptr;
    // Pointer and flag change together, since Broken tests the flag to tell whether a target is
    // bound to a document.
    m_param.m_dwParamFlags &= ~ClOrvDocParam::kCurObjBound;
}

HRESULT ClSchSysBase::BindDocument(const ClDocId& id)
{
    // The previous document goes first, so on failure m_param holds none rather than the wrong
    // one.
    ReleaseDocument();
    IUnknown* document = nullptr;
    if (!m_pStorage || FAILED(m_pStorage->GetDocObject(&id, sizeof id, &IID_TavCurObj, &document)) || !document)
        return E_FAIL;
    // The reference from GetDocObject moves into m_param without another AddRef; ReleaseDocument
    // gives it back.
    m_param.m_pCurObj = document;
    m_param.m_dwParamFlags |= ClOrvDocParam::kCurObjBound;
    m_param.UpdateUrl(nullptr, ClOrvParam::kAllParts);
    m_param.UpdateParam(nullptr, ClOrvParam::kAllParts);
    return S_OK;
}

HRESULT ClSchSysBase::Check(ClDocId* pos, int* answer)
{
    if (!pos || !answer)
        return E_POINTER;
    *answer = SCH_NO_MATCH;
    if (!m_pStorage)
        return E_FAIL;
    // S_FALSE tells that the document or its contents attribute could not be had; the answer is
    // already set to no match.
    if (FAILED(BindDocument(*pos)))
        return S_FALSE;
    TavAttr* contentsAttr = nullptr;
    if (FAILED(m_param.GetDocContentsIAttr(&contentsAttr, nullptr, m_pIni, nullptr)))
        contentsAttr = nullptr;
    // The document was needed only to find the attribute. Its address remains for the link check.
    ReleaseDocument();
    if (!contentsAttr)
        return S_FALSE;
    IUnknown* contents = nullptr;
    if (FAILED(contentsAttr->GetValueObject(&contents)))
        contents = nullptr;
    contentsAttr->Release();

    // Damaged means that the attribute yields no contents object; the contents themselves are not
    // read. This test comes first and returns, so the link flags have no effect beside it.
    if (m_checks.m_nDamaged) {
        *answer = contents ? SCH_NO_MATCH : SCH_MATCH;
        if (contents)
            contents->Release();
        return S_OK;
    }
    if (!m_checks.m_nLaw && !m_checks.m_nBroken) {
        if (contents)
            contents->Release();
        return S_OK;
    }
    IStream* stream = nullptr;
    if (contents && FAILED(contents->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream))))
        stream = nullptr;
    if (contents)
        contents->Release();
    // Missing contents or contents without a stream are no match here: only the damaged check
    // reports them.
    if (!stream)
        return S_OK;
    bool found = false;
    // A scan that fails counts as no match, so one unreadable document does not end the search
    // with an error.
    const HRESULT hr = ScanForFaults(stream, &found);
    stream->Release();
    if (SUCCEEDED(hr) && found)
        *answer = SCH_MATCH;
    return S_OK;
}

HRESULT ClSchSysBase::ScanForFaults(IStream* contents, bool* found)
{
    *found = false;
    HRESULT hr = Filter(contents);
    if (FAILED(hr))
        return hr;
    // Set after Filter, which resets the mode to 0; set earlier, the callback would insert marks
    // instead of recording the fault.
    m_bMode = 1;
    m_bFound = 0;
    // The text read is thrown away. Reading only drives the parser, whose callback sets m_bFound,
    // so a fault in the first piece of a long document ends the loop after one Read.
    char chunk[kCheckChunk];
    for (;;) {
        ULONG got = 0;
        hr = Read(chunk, sizeof chunk, &got);
        if (hr != S_OK || got == 0 || m_bFound)
            break;
    }
    *found = m_bFound != 0;
    // Releases the parser and the contents at once, instead of holding them until the next
    // document.
    DropFilter();
    return S_OK;
}

HRESULT ClSchSysBase::CreateSearchObject(const void* condition, int, IUnknown** out)
{
    if (!out)
        return E_POINTER;
    // The object itself is the search object, handed out in every case.
    *out = &m_xPersist;
    m_xPersist.AddRef();
    if (!m_pIni || !m_pStorage || !condition)
        return E_FAIL;
    // The size argument is not consulted: condition must point to at least 12 readable bytes.
    std::memcpy(&m_checks, condition, sizeof m_checks);
    return S_OK;
}

HRESULT ClSchSysBase::Prepare(TavCurObj* current, const ClHilightData* data)
{
    if (!current)
        return E_POINTER;
    ClDocId id;
    const HRESULT hr = current->CopyDocId(&id);
    if (FAILED(hr))
        return hr;
    // Bound and released at once: the call is made for the address it leaves in m_param, against
    // which relative links resolve while the stream is read. Prepare therefore comes before
    // reading the light stream.
    if (FAILED(BindDocument(id)))
        return E_FAIL;
    ReleaseDocument();
    // Data of 12 bytes or more replaces the checks, with the rest ignored; with 11 or fewer, or
    // none, the earlier checks stay in force.
    if (data && data->GetDataLength() > 11)
        std::memcpy(&m_checks, data->GetData(), sizeof m_checks);
    return S_OK;
}

HRESULT ClSchSysBase::CreateLightStream(IStream* source, const char* marks[2], IStream** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    const HRESULT hr = Filter(source);
    if (FAILED(hr))
        return hr;
    m_bMode = 0;
    // The marks are stored after Filter because it empties both strings. A missing mark becomes an
    // empty one, for which the callbacks insert nothing.
    m_strPrefix = marks && marks[0] ? marks[0] : "";
    m_strSuffix = marks && marks[1] ? marks[1] : "";
    *out = &m_xStream;
    // The stream is this same object, so the caller's reference keeps the whole object alive, and
    // a later call redirects a stream already handed out.
    m_xStream.AddRef();
    return S_OK;
}

// --- ISchObject and ISchFilter ----------------------------------------------

HRESULT ClSchSysBase::XSchFilter::Dump(LPSTR buffer, int size)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (buffer && size > 0) {
        // Copies at most size - 1 characters and ends the text in the last byte: a buffer of 8
        // gets "Filter," and the terminator.
        std::strncpy(buffer, "Filter, Damage files", static_cast<size_t>(size) - 1);
        buffer[size - 1] = '\0';
    }
    return S_OK;
}

HRESULT ClSchSysBase::XSchFilter::GetFind(ClFind** find)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (find)
        *find = nullptr;
    return S_OK;
}

HRESULT ClSchSysBase::XSchFilter::Check(ClDocId* pos, int* answer)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchSysBase, SchFilter)
    return pThis->Check(pos, answer);
}

HRESULT ClSchSysBase::XSchFilter::Reset()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return E_NOTIMPL;
}

// --- ISrvInitInstance -------------------------------------------------------

HRESULT ClSchSysBase::XInitInstance::Init(LPBYTE data, int)
{
    // The data pointer is itself the configuration interface, not a record to copy, and the length
    // is ignored.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchSysBase, InitInstance)
    return pThis->Init(reinterpret_cast<ISrvIniData*>(data));
}

// --- ISchPersist ------------------------------------------------------------

HRESULT ClSchSysBase::XPersist::GetName(const char**)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return S_OK;
}

HRESULT ClSchSysBase::XPersist::Serialize(CArchive*)
{
    // Nothing is written or read, so the checks do not travel with a stored query through this
    // interface.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return S_OK;
}

// --- TavSchSource -----------------------------------------------------------

LONG ClSchSysBase::XSchSource::GetTypeId()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return 0;
}

HRESULT ClSchSysBase::XSchSource::CreateSearchObject(const void* condition, int size, IUnknown** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchSysBase, SchSource)
    return pThis->CreateSearchObject(condition, size, out);
}

int ClSchSysBase::XSchSource::GetPriority()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return 0;
}

// --- IPrepLight -------------------------------------------------------------

HRESULT ClSchSysBase::XPrepLight::CreateLightStream(IStream* source, const char* marks[2], IStream** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchSysBase, PrepLight)
    return pThis->CreateLightStream(source, marks, out);
}

HRESULT ClSchSysBase::XPrepLight::Prepare(TavCurObj* current, const ClHilightData* data)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchSysBase, PrepLight)
    return pThis->Prepare(current, data);
}
