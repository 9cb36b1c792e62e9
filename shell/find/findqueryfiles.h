// What a search document keeps of the query file it was opened with, and
// the result-set file it writes when the search is finished.
//
// Load restores the file's query into the document's inquiry, writes the
// dictionaries it asks for, and keeps its settings (automatic search, the
// not-found report, the navigator, the result-set file) and the document
// attributes it selected. WriteResultSet writes the found documents of
// the inquiry's first base to the result-set file. The inquiry is
// borrowed from Load on and must outlive the object. GUI thread only.
#pragma once

#include "shell/find/findqueryload.h"
#include "shell/find/findresultsource.h"

class ClDocIdArr;
class ClOrvURL;
class TSInquiry;

class ClOrvFindQueryFiles : private OrvIQueryFileTarget {
public:
    ClOrvFindQueryFiles() = default;
    ClOrvFindQueryFiles(const ClOrvFindQueryFiles&) = delete;
    ClOrvFindQueryFiles& operator=(const ClOrvFindQueryFiles&) = delete;

    // Loads the query file of address (see findqueryload.h) into inquiry;
    // outside: the navigation came from outside the program. True when the
    // inquiry was restored.
    bool Load(const ClOrvURL& address, bool outside, TSInquiry* inquiry);
    const SOrvQueryOptions& GetOptions() const { return m_options; }
    bool HasResultSetFile() const { return !m_options.m_strResultSetFile.IsEmpty(); }

    // Writes ids to the result-set file, with address (the navigator's
    // folder; empty: none) on its root: see OrvWriteResultSet. S_FALSE
    // when no result-set file was asked for; E_FAIL when the base, its
    // storage, its contents attribute or its columns cannot be had (the
    // file then stays as it was).
    HRESULT WriteResultSet(LPCSTR address, const ClDocIdArr& ids);

private:
    HRESULT RestoreQuery(IXMLDOMNode* query) override;
    void WriteDictionaries(const std::vector<SOrvDictRequest>& requests) override;
    void ReadSelection(const std::vector<CString>& ids) override;

    TSInquiry* m_pInquiry = nullptr;
    SOrvQueryOptions m_options;
    ClOrvSelection m_selection;
};
