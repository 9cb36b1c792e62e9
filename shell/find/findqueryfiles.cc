// The search document's query file and result-set file.
#include "shell/find/findqueryfiles.h"

#include <ctime>

#include "base/comhelp.h"
#include "common/model/docid.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/tsinquiry.h"
#include "shell/find/finddicttree.h"
#include "contracts/tavinterfaces.h"

namespace {

// Connects a search document's inquiry with the query-file loader and the result-set writer. Load
// remembers the inquiry and passes this object as the loader's target, so RestoreQuery,
// WriteDictionaries and ReadSelection are called back before Load returns. ReadSelection fills the
// selection from the inquiry's first base; WriteResultSet later combines that selection with the
// kept options and the same base.
ClNfDataBase* FirstBase(TSInquiry* inquiry)
{
    ClNfStorageInfo* storage = inquiry != nullptr ? inquiry->m_pStorage : nullptr;
    return storage != nullptr ? storage->m_arrDataBases.GetAt(0) : nullptr;
}

}  // namespace

bool ClOrvFindQueryFiles::Load(const ClOrvURL& address, bool outside, TSInquiry* inquiry)
{
    // Set before the loader runs, because its callbacks work on this inquiry.
    m_pInquiry = inquiry;
    return OrvLoadQueryFile(address, outside, this, &m_options);
}

HRESULT ClOrvFindQueryFiles::RestoreQuery(IXMLDOMNode* query)
{
    return m_pInquiry != nullptr ? m_pInquiry->RestoreQueryFromXml(query) : E_FAIL;
}

void ClOrvFindQueryFiles::WriteDictionaries(const std::vector<SOrvDictRequest>& requests)
{
    OrvWriteDictionaries(m_pInquiry, requests);
}

void ClOrvFindQueryFiles::ReadSelection(const std::vector<CString>& ids)
{
    ClNfDataBase* base = FirstBase(m_pInquiry);
    if (base == nullptr || base->GetIni() == nullptr)
        return;
    // SelectOwnSection moves the current section of an ini that others share; the guard puts it
    // back on return.
    IniSectionGuard guard(base->GetIni());
    if (SUCCEEDED(base->SelectOwnSection()))
        OrvReadSelection(base->GetIni(), ids, &m_selection);
}

HRESULT ClOrvFindQueryFiles::WriteResultSet(LPCSTR address, const ClDocIdArr& ids)
{
    if (!HasResultSetFile())
        return S_FALSE;
    SOrvResultSetFile file;
    file.m_strFile = m_options.m_strResultSetFile;
    file.m_bFormatted = m_options.m_bFormattedResultSet;
    file.m_strAddress = address != nullptr ? address : "";
    // An empty result needs neither base nor storage: the writer only makes an empty file and does
    // not ask the null source.
    if (ids.GetSize() == 0)
        return OrvWriteResultSet(file, ids, nullptr, std::time(nullptr));

    ClNfDataBase* base = FirstBase(m_pInquiry);
    TavStorage* storage = nullptr;
    if (base == nullptr || base->GetIni() == nullptr ||
        FAILED(m_pInquiry->m_pStorage->GetStorageInterface(reinterpret_cast<void**>(&storage))) || storage == nullptr)
        return E_FAIL;
    // Takes over the reference just obtained, so each return below releases it.
    ClComHeld<TavStorage> held(storage);
    // A GUID text in braces has 38 characters; the last place is for the terminating null.
    char baseId[39];
    if (FAILED(SrvCLSIDtoChar(base->m_guidDb, baseId, sizeof baseId)))
        return E_FAIL;
    file.m_strBaseId = baseId;
    ISrvIniData* ini = base->GetIni();
    IniSectionGuard guard(ini);
    ClOrvResultSetBinding binding(&m_selection);
    if (FAILED(base->SelectOwnSection()))
        return E_FAIL;
    // The address is for an outside caller, which has no macros to expand
    // it with: it gets the address the program itself opens. One that
    // cannot be expanded is written as it stands, so the results still go.
    CString expanded;
    if (ini->Substitute(file.m_strAddress, &expanded) == S_OK)
        file.m_strAddress = expanded;
    if (FAILED(binding.Create(ini, held.get())))
        return E_FAIL;
    return OrvWriteResultSet(file, ids, &binding, std::time(nullptr));
}
