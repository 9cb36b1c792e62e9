// Loading a search from an XML query file: the file named by an address,
// its query restored into the search document, the settings it changes,
// and the files it asks for.
//
// The file's name is the address's path joined to the base's "DbRootPath".
// The origin of the navigation decides what the file may do:
// - from outside (the command line, a second instance) a rooted path
//   ("\\x", "/x", "C:\\x") is taken as it is, and the result-set file and
//   the dictionaries the file names are honoured;
// - from inside (a link of a base page, a menu) the file must lie inside
//   the base's root folder (links and ".." resolved), else it cannot be
//   opened; the result-set file and dictionaries it names are ignored with
//   a debug-window line, and its query is still restored.
// An address query holding `search="` keeps the automatic search off and
// the not-found report on whatever the file says.
//
// Failures show "Ошибка открытия файла" (the file cannot be opened or
// parsed, or is refused) or "Ошибка xml формата в файле" (its root is no
// "OrvFind") under "Результаты поиска"; nothing is restored then.
// GUI thread only.
#pragma once

#include <vector>

#include "platform/com/guid.h"
#include "platform/framework/cstring.h"
#include "shell/find/findqueryfile.h"

class ClOrvURL;

// The search document's settings that a query file sets.
struct SOrvQueryOptions {
    int m_bAutomatic = 0;       // SEARCH "Y": finish on its own
    int m_bReportNotFound = 1;  // NOTFOUND "N" clears it
    int m_bOpenNavigator = 1;   // HIDDEN "Y" clears it
    int m_bFormattedResultSet = 0;
    CString m_strResultSetFile;  // empty: none
};

// What loading does to the search document.
class OrvIQueryFileTarget {
public:
    // Restores the inquiry from the query element; S_OK or a failure.
    virtual HRESULT RestoreQuery(IXMLDOMNode* query) = 0;
    // Writes the dictionaries that the file asks for.
    virtual void WriteDictionaries(const std::vector<SOrvDictRequest>& requests) = 0;
    // Takes the selected document attributes (TypeId texts) for the result set.
    virtual void ReadSelection(const std::vector<CString>& ids) = 0;

protected:
    ~OrvIQueryFileTarget() = default;
};

// The full name of the query file for the path of an address of base into
// *path; false when an inside navigation names a file outside the base's
// root folder (or the base has none), *path then holding the refused name.
bool OrvQueryFilePath(const GUID& base, LPCSTR addressPath, bool outside, CString* path);

// Loads the query file of address (a base's address with a path) into
// target and options. True when the inquiry was restored.
bool OrvLoadQueryFile(const ClOrvURL& address, bool outside, OrvIQueryFileTarget* target, SOrvQueryOptions* options);
