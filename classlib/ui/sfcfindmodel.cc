/*
 * Runs the find dialog's logic against a search target and ini data, reaching the window only
 * through the host passed to each call. Setup must come first, because searching needs the target
 * and the history needs the ini data. Typing only sets a flag, which OnIdle turns into a silent
 * search, while Find searches at once and reports a miss. Both go through Search, which refreshes
 * the stored text and options from the controls. End records the last text and writes the history.
 */
#include "classlib/ui/sfcfindmodel.h"

#include <string>

#include "base/texthelp.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcmisc.h"

namespace {

// Whether entry begins with prefix, ignoring case (Windows-1251).
bool BeginsWithNoCase(const CString& entry, const CString& prefix)
{
    // An entry shorter than the prefix cannot match, and this check also keeps entry[i] in range
    // below. An empty prefix would match any entry.
    if (entry.GetLength() < prefix.GetLength())
        return false;
    for (int i = 0; i < prefix.GetLength(); ++i) {
        if (cp1251CharLower(static_cast<unsigned char>(entry[i])) !=
            cp1251CharLower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

}  // namespace

ClSfcFindModel::ClSfcFindModel(DWORD constructionFlags)
    : m_dwFlags(constructionFlags),
      m_bFromStart((constructionFlags & SFC_LS_LINESTART) != 0),
      m_bWholeWords((constructionFlags & SFC_LS_WHOLEWORD) != 0),
      m_bMatchCase((constructionFlags & SFC_LS_MATCHCASE) != 0),
      m_nDirection((constructionFlags & SFC_LS_BACKWARD) != 0 ? 1 : 0)
{
}

ClSfcFindModel::~ClSfcFindModel()
{
    Release();
}

void ClSfcFindModel::Setup(ISfcLocalSearch* target, ISrvIniData* ini, const ClSrvIniSection* section,
                           const char* text)
{
    // Gives up what an earlier Setup took, so the pointers below can be overwritten without losing
    // a reference.
    Release();
    m_pTarget = target;
    if (m_pTarget != nullptr)
        m_pTarget->AddRef();
    m_pIni = ini;
    if (m_pIni != nullptr)
        m_pIni->AddRef();
    if (section != nullptr) {
        // A section is duplicated by the ini data that owns it; the given ini data serves when the
        // section names no owner.
        ISrvIniData* owner = section->m_pOwner != nullptr ? section->m_pOwner : ini;
        m_pSection = new ClSrvIniSection;
        // On failure the copy is dropped and m_pSection stays null, which makes the history use
        // the ini data's current section.
        if (owner == nullptr || FAILED(owner->DuplicateSection(section, m_pSection))) {
            delete m_pSection;
            m_pSection = nullptr;
        }
    }
    m_strText = text;
}

void ClSfcFindModel::SetISearch(ISfcLocalSearch* target)
{
    if (target == nullptr)
        return;
    // The new reference is taken before the old one is released, so passing the present target
    // again cannot destroy it in between.
    target->AddRef();
    if (m_pTarget != nullptr)
        m_pTarget->Release();
    m_pTarget = target;
}

void ClSfcFindModel::Release()
{
    if (m_pTarget != nullptr) {
        m_pTarget->Release();
        m_pTarget = nullptr;
    }
    // Deleted before the ini reference is released, because closing the handle needs its owner,
    // which may be this same ini data.
    delete m_pSection;  // the handle closes itself through its owner
    m_pSection = nullptr;
    if (m_pIni != nullptr) {
        m_pIni->Release();
        m_pIni = nullptr;
    }
}

DWORD ClSfcFindModel::OptionFlags(BOOL fromStart, BOOL wholeWords, BOOL matchCase, int direction)
{
    DWORD flags = 0;
    if (fromStart)
        flags |= SFC_LS_LINESTART;
    if (wholeWords)
        flags |= SFC_LS_WHOLEWORD;
    if (matchCase)
        flags |= SFC_LS_MATCHCASE;
    // Only the value 1 means upwards; any other direction searches down.
    if (direction == 1)
        flags |= SFC_LS_BACKWARD;
    return flags;
}

void ClSfcFindModel::LoadHistory(ClSfcFindHost* host)
{
    if (m_pIni == nullptr)
        return;
    {
        // The guard puts the ini data's current section back when this block ends, on the early
        // returns too, and before the host is called.
        IniSectionGuard guard(m_pIni);
        if (m_pSection != nullptr && FAILED(m_pIni->SetSection(m_pSection)))
            return;
        LPCSTR* listed = nullptr;
        int count = 0;
        if (FAILED(m_pIni->GetSectionKeys(&listed, &count, kHistoryPrefix)))
            return;
        // The listing lives in a shared buffer: copy it before reading values.
        std::vector<CString> names(listed, listed + count);
        for (const CString& name : names) {
            LPCSTR value = nullptr;
            if (SUCCEEDED(m_pIni->GetKeyValue(name, &value, "")) && value != nullptr && *value != '\0')
                m_list.emplace_back(value);
        }
    }
    // No entry is selected, so that loading the history does not replace the text in the combo
    // box.
    host->ShowList(m_list, -1);
}

BOOL ClSfcFindModel::SaveHistory()
{
    if (m_pIni == nullptr)
        return FALSE;
    IniSectionGuard guard(m_pIni);
    if (m_pSection != nullptr && FAILED(m_pIni->SetSection(m_pSection)))
        return FALSE;
    // Only the stored part is limited. With 13 entries, keys 0 to 9 are written and the list in
    // memory keeps all 13.
    const size_t saved = m_list.size() < kMaxHistory ? m_list.size() : kMaxHistory;
    for (size_t i = 0; i < saved; ++i) {
        CString key;
        key.Format("%s%d", kHistoryPrefix, static_cast<int>(i));
        // Stops at the first failure; the keys set before it are not undone.
        if (FAILED(m_pIni->SetKeyValue(key, m_list[i], TRUE, TRUE)))
            return FALSE;
    }
    return TRUE;
}

void ClSfcFindModel::PutFirst(ClSfcFindHost* host, const CString& text)
{
    if (text.IsEmpty())
        return;
    // With "Invoice 12" in the list, putting "inv" first removes that entry and adds "inv" at the
    // top. Only the first match goes, and the loop must stop there because erase invalidates the
    // iterator.
    for (auto entry = m_list.begin(); entry != m_list.end(); ++entry) {
        if (BeginsWithNoCase(*entry, text)) {
            m_list.erase(entry);
            break;
        }
    }
    m_list.insert(m_list.begin(), text);
    host->ShowList(m_list, 0);
}

BOOL ClSfcFindModel::OnIdle(ClSfcFindHost* host, long count)
{
    if (count != 0 || !m_bPending)
        return FALSE;
    // Cleared before the search, so a miss or an error is not repeated at each idle call but waits
    // for the next edit.
    m_bPending = FALSE;
    Search(host, SFC_LS_INCCURRENT | SFC_LS_WRAP);
    return TRUE;
}

HRESULT ClSfcFindModel::Search(ClSfcFindHost* host, DWORD flags)
{
    if (m_pTarget == nullptr)
        return E_NOINTERFACE;
    // Reads straight into the members, so Find puts into its message and the history the same text
    // that was searched for.
    if (!host->ReadControls(&m_strText, &m_bFromStart, &m_bWholeWords, &m_bMatchCase, &m_nDirection))
        return E_FAIL;
    // For example, an idle search (0x30) with whole words (0x02) and upwards (0x08) passes 0x3A.
    flags |= OptionFlags(m_bFromStart, m_bWholeWords, m_bMatchCase, m_nDirection);
    const HRESULT result = m_pTarget->Search(m_strText, flags);
    // Compared with 0 and not tested with FAILED, because the answer 1, nothing found, is also a
    // success code.
    if (result != 0)
        return result;
    RECT found{};
    RECT dialog{};
    RECT parent{};
    RECT place{};
    // Out of the found item's way: above it when the search goes down
    // (the next hits are below), below it when the search goes up.
    if (SUCCEEDED(m_pTarget->GetFoundRect(&found)) && host->GetPlacement(&dialog, &parent) &&
        SfcGetNotOverlapRect(&dialog, &found, &parent, &place, m_nDirection == 1 ? -1 : 1, 0))
        host->MoveTo(place);
    return result;
}

HRESULT ClSfcFindModel::Find(ClSfcFindHost* host)
{
    // Without the include-current and wrap flags, a repeated Find moves on from the current item
    // and stops at the end.
    const HRESULT result = Search(host, 0);
    if (result == 0) {
        PutFirst(host, m_strText);
        return result;
    }
    CString message;
    message.Format("Больше вхождений \"%s\" не найдено", m_strText.GetString());
    SfcMessageBox(host->BoxOwner(), message, nullptr, MB_OK | MB_ICONINFORMATION);
    return result;
}

BOOL ClSfcFindModel::Insert()
{
    if (m_pTarget == nullptr)
        return FALSE;
    // The answer of Mark is ignored: the key counts as consumed even when the target has nothing
    // to mark.
    m_pTarget->Mark();
    return TRUE;
}

HRESULT ClSfcFindModel::Select()
{
    return m_pTarget != nullptr ? m_pTarget->Mark() : E_NOINTERFACE;
}

void ClSfcFindModel::End(ClSfcFindHost* host)
{
    // ReadControls fills all the values together, but only the text is kept here. If the controls
    // cannot be read, the text of the last search goes into the history instead.
    BOOL fromStart = m_bFromStart;
    BOOL wholeWords = m_bWholeWords;
    BOOL matchCase = m_bMatchCase;
    int direction = m_nDirection;
    CString text;
    if (host->ReadControls(&text, &fromStart, &wholeWords, &matchCase, &direction))
        m_strText = text;
    PutFirst(host, m_strText);
    SaveHistory();
}
