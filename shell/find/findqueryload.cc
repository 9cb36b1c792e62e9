// Loading a search from an XML query file.
#include "shell/find/findqueryload.h"

#include <string>

#include "base/debwin.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdisplaypath.h"
#include "classlib/services/sfcpath.h"
#include "classlib/services/sfcxml.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "shell/app/guirunfile.h"

namespace {

// Turns an address into a restored search. OrvLoadQueryFile gets the file name from
// OrvQueryFilePath, loads and reads the XML, lets the target take dictionaries and selected
// attributes, and then has it restore the query. A refused path, an unreadable file or a wrong
// root shows a message and ends the load. The outside flag runs through both functions and decides
// which paths and which output files are accepted.
constexpr char kRootKey[] = "DbRootPath";
constexpr char kLoadedCaption[] = "Результаты поиска";
constexpr char kOpenFailed[] = "Ошибка открытия файла: \"%s\"";
constexpr char kNotQueryFile[] = "Ошибка xml формата в файле: \"%s\"";

void ShowFileMessage(LPCSTR format, LPCSTR path)
{
    CString text;
    text.Format(format, SfcDisplayPath(path).GetString());
    SfcMessageBox(nullptr, text, kLoadedCaption, MB_ICONEXCLAMATION);
}

// The base's root folder, or empty.
CString RootFolder(const GUID& base)
{
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ClNfDataBase* db = master != nullptr ? master->GetDbFromGuid(base) : nullptr;
    LPCSTR value = nullptr;
    if (db == nullptr || FAILED(db->GetKeyValue(kRootKey, &value, "")) || value == nullptr)
        return CString();
    return CString(value);
}

}  // namespace

bool OrvQueryFilePath(const GUID& base, LPCSTR addressPath, bool outside, CString* path)
{
    *path = addressPath != nullptr ? addressPath : "";
    // A colon anywhere counts as rooted, as does a leading slash of either kind: "C:/q/a.xml"
    // becomes "C:\q\a.xml", while "q/a.xml" goes on to be joined to the base's root.
    if (outside && (path->Find(':') >= 0 || (!path->IsEmpty() && ClSfcPath::IsSlash((*path)[0])))) {
        // An outside caller's rooted path is the file itself.
        path->Replace('/', '\\');
        return true;
    }
    OrvCombineDbPath(base, kRootKey, *path, nullptr);
    if (outside)
        return true;
    const CString root = RootFolder(base);
    std::string host;
    // The root is tested first: a base without a root folder has nothing a file could lie inside,
    // so the file is refused.
    return !root.IsEmpty() && GuiCanonicalInside(*path, root, &host);
}

bool OrvLoadQueryFile(const ClOrvURL& address, bool outside, OrvIQueryFileTarget* target, SOrvQueryOptions* options)
{
    GUID base = GUID_NULL;
    address.GetDbid(&base);
    CString path;
    if (!OrvQueryFilePath(base, address.m_strPath, outside, &path)) {
        ShowFileMessage(kOpenFailed, path);
        return false;
    }
    // Only the presence of the text counts, not the value after it.
    const bool keepSearch = address.m_strQuery.Find("search=\"") >= 0;

    IXMLDOMDocument* raw = nullptr;
    if (FAILED(SfcXmlLoadFromFile(&raw, path)) || raw == nullptr) {
        ShowFileMessage(kOpenFailed, path);
        return false;
    }
    ClComHeld<IXMLDOMDocument> document(raw);
    ClOrvQueryFile file;
    if (!file.Read(document.get())) {
        ShowFileMessage(kNotQueryFile, path);
        return false;
    }

    if (file.IsVersion11()) {
        // Handled ahead of the check for a query, so a file that only asks for dictionaries still
        // gets them although the load then returns false.
        if (!file.m_dicts.empty()) {
            if (outside)
                target->WriteDictionaries(file.m_dicts);
            else
                AddDebFStr("Query file %s: dictionaries ignored for a navigation from inside", path.GetString());
        }
        if (file.GetQuery() == nullptr)
            return false;
        if (file.m_bHidden)
            options->m_bOpenNavigator = 0;
        if (!file.m_strResultSetFile.IsEmpty()) {
            if (outside) {
                options->m_strResultSetFile = file.m_strResultSetFile;
                options->m_bFormattedResultSet = file.m_bFormattedResultSet;
            } else {
                AddDebFStr("Query file %s: result-set file ignored for a navigation from inside", path.GetString());
            }
        }
        // The attributes serve only the result-set file, so they are read once options names one.
        if (file.m_bHasSelect && !options->m_strResultSetFile.IsEmpty())
            target->ReadSelection(file.m_selection);
    }

    if (FAILED(target->RestoreQuery(file.GetQuery())))
        return false;
    // SEARCH sets the automatic search on or off, whereas NOTFOUND can only clear the report,
    // leaving the option's earlier value otherwise.
    if (!keepSearch) {
        options->m_bAutomatic = file.m_bSearch;
        if (file.m_bNoReport)
            options->m_bReportNotFound = 0;
    }
    return true;
}
