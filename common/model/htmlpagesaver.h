// ClOvcHtmlPageSaver: the state of one OvcSaveHtml call.
//
// It holds the page's file storage (one reference), the full target path,
// the companion folder, the page's object path, the saved-files map (object
// path in the storage, compared as a path, to the full path of the copy
// written for it; the page itself maps to the target path) and the
// used-names set (full paths written in this call, the target included).
// OnLink is the link finder's callback for the page's embedded links.
#pragma once

#include <map>
#include <set>

#include "platform/com/objidl.h"
#include "platform/framework/cstring.h"

class ClSfcFindLinks;
struct OvcSaveHtmlInitData;
struct TavFileStorage;

class ClOvcHtmlPageSaver {
public:
    ClOvcHtmlPageSaver() = default;
    ~ClOvcHtmlPageSaver();
    ClOvcHtmlPageSaver(const ClOvcHtmlPageSaver&) = delete;
    ClOvcHtmlPageSaver& operator=(const ClOvcHtmlPageSaver&) = delete;

    // Takes a reference to storage, makes the target path full and derives
    // the companion folder and the page's object path. E_FAIL without a
    // storage or a target path; HRESULT_FROM_WIN32 for a path that cannot
    // be made full.
    HRESULT Init(TavFileStorage* storage, const OvcSaveHtmlInitData& init);

    // Copies the storage's folder "<page name><dot?><suffix>" next to the
    // page into the target's folder, entry by entry. Entries that cannot be
    // opened or written, or whose path leaves the target's folder, are
    // skipped.
    void CopyCompanionFolder(LPCSTR suffix, bool withDot);

    // The link finder's callback: value is the saver.
    static LONG LinkCallBack(ClSfcFindLinks* finder, LONG_PTR value);
    // One embedded link: copies its file once and rewrites the link to the
    // copy. S_OK when rewritten, S_FALSE when the link stays as it was.
    LONG OnLink(ClSfcFindLinks* finder);

    const CString& GetPageUrl() const { return m_strPageUrl; }

private:
    // The copy's full path for a file name: the name in the companion
    // folder, with "(n)" inserted for odd n while the path is taken.
    CString FreeCopyName(const CString& fileName) const;
    bool IsUsed(const CString& fullPath) const;
    void Remember(const CString& objectPath, const CString& fullPath);
    // The name of the page's file without its extension.
    CString PageBaseName() const;

    TavFileStorage* m_pStorage = nullptr;
    CString m_strTargetPath;      // full
    CString m_strTargetFolder;    // full, ending with "\"
    CString m_strCompanionName;   // "<page name>.files"
    CString m_strCompanionPath;   // full, ending with "\"
    CString m_strPageUrl;         // composed, with scheme, no query or anchor
    CString m_strPageObjectPath;  // the page's path in the storage
    std::map<CString, CString> m_savedFiles;  // canonical object path -> copy
    std::set<CString> m_usedNames;            // canonical full paths
};
