// The result-set file of a search: one RESULT per found document with its
// address, its contents path, its columns and the selected attributes.
//
//   <?xml version="1.0" encoding="windows-1251"?>
//   <RESULTSET VER="1.0" datetime="dd.mm.yy hh:mm:ss" url="ADDRESS">
//     <RESULT url="orvp://BASE::|0xART|0xFIELD" path="CONTENTS">
//       <COLUMN name="NAME"><![CDATA[TEXT]]></COLUMN>...
//       <ATTRIBUTE name="NAME" attrid="TYPE ID"><![CDATA[TEXT]]></ATTRIBUTE>...
//     </RESULT>...
//   </RESULTSET>
//
// "url" of RESULTSET only for a non-empty address (the navigator's folder).
// Numbers of a RESULT's url in upper-case hexadecimal without padding, the
// type id in decimal; texts trimmed at both ends. Without found documents
// the file is empty (0 bytes). Indented or plain as asked. The file is
// replaced whole through a new file beside it.
#pragma once

#include <ctime>

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

class ClDocId;
class ClDocIdArr;

// What the file shows of each found document: the columns of the search's
// list style and the selected document attributes, read for the document
// that MoveTo made current.
class OrvIResultSetSource {
public:
    virtual int GetColumnCount() = 0;
    virtual CString GetColumnName(int column) = 0;
    virtual int GetAttributeCount() = 0;
    virtual CString GetAttributeName(int attribute) = 0;
    virtual LONG GetAttributeTypeId(int attribute) = 0;

    virtual void MoveTo(const ClDocId& id) = 0;
    // The contents attribute's full text, ';' between values.
    virtual CString GetContentsText() = 0;
    virtual CString GetColumnText(int column) = 0;
    // The attribute's full text, ';' between values.
    virtual CString GetAttributeText(int attribute) = 0;

protected:
    ~OrvIResultSetSource() = default;
};

// What is written where.
struct SOrvResultSetFile {
    CString m_strFile;
    int m_bFormatted = 0;
    CString m_strBaseId;   // the base id text of the documents' addresses
    CString m_strAddress;  // the navigator's address; empty: none
};

// The "datetime" text of a result set written at now: local time "%d.%m.%y %H:%M:%S".
CString OrvResultSetDateTime(time_t now);

// Writes the result set of ids. Without ids: an empty file, result 1
// (source not asked). Else 0 when written; E_FAIL without a source or when
// a node cannot be made (nothing written); a save's failure as it came.
HRESULT OrvWriteResultSet(const SOrvResultSetFile& file, const ClDocIdArr& ids, OrvIResultSetSource* source,
                          time_t now);
