// ClOrvQueryFile: what a search takes from an XML query file, read from a
// loaded document without touching a base or a window.
//
// The root must be "OrvFind". With VER "1.1" the query is its child
// "QUERY" (none: nothing to restore), which also carries HIDDEN, the
// result-set file ("RESULTSETFILE" with FORMATTED) and the selected
// document attributes ("SELECT" → "ATTRIBUTE" with ID); "GETDICT" children
// of the root ask for dictionaries. Any other VER: the root itself is the
// query and everything else is ignored. SEARCH and NOTFOUND are read from
// the query element.
//
// Element names match without regard to case; attribute names exactly.
// Of HIDDEN, SEARCH, NOTFOUND and FORMATTED only the first character
// counts, case-sensitively ("Y", "N"). The file is outside input: every
// value is only read and kept as text or a number.
//
// The query element is held with one reference (which keeps its document
// alive) for the life of the holder.
#pragma once

#include <vector>

#include "platform/framework/cstring.h"
#include "platform/win/types.h"
#include "shell/docs/ovitabobjects.h"

struct IXMLDOMDocument;
struct IXMLDOMNode;

// One "GETDICT": the attribute by name, else by id, and the file to write.
struct SOrvDictRequest {
    LONG m_lId = 0;
    CString m_strName;
    int m_bFormatted = 0;
    CString m_strFile;
};

class ClOrvQueryFile {
public:
    // Reads document: false when it has no root "OrvFind" (nothing is
    // kept then).
    bool Read(IXMLDOMDocument* document);

    bool IsVersion11() const { return m_bVersion11; }
    // The element the inquiry is restored from; null for a "1.1" file
    // without "QUERY".
    IXMLDOMNode* GetQuery() const { return m_query.get(); }

    int m_bHidden = 0;              // HIDDEN "Y" ("1.1" only)
    int m_bSearch = 0;              // SEARCH "Y"
    int m_bNoReport = 0;            // NOTFOUND "N"
    CString m_strResultSetFile;     // "1.1" only
    int m_bFormattedResultSet = 0;  // RESULTSETFILE's FORMATTED "Y"
    int m_bHasSelect = 0;           // a "SELECT" element was there
    std::vector<CString> m_selection;  // the non-empty IDs of SELECT's ATTRIBUTEs
    std::vector<SOrvDictRequest> m_dicts;  // "1.1" only, in file order

private:
    void ReadQuery(IXMLDOMNode* query);
    void ReadDicts(IXMLDOMNode* root);

    bool m_bVersion11 = false;
    ClComHeld<IXMLDOMNode> m_query;
};

// The first character of an attribute's value is flag (case-sensitive);
// false for a missing or empty value.
bool OrvQueryFlag(IXMLDOMNode* element, LPCSTR name, char flag);
