// The query text in archives, and the message about its missing words.
#include "platform/win/moduleres.h"
#include "classlib/services/sfcwin.h"
#include "engine/query/fndquerytext.h"

void ClFndQueryText::SerializeObj(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strQuery;
        ar << m_dwRefine;
    } else {
        ar >> m_strQuery;
        ar >> m_dwRefine;
    }
}

int ClFndQueryText::GetParseErrMsg(UINT id, CString& message, const CStringArray& words)
{
    if (words.GetSize() == 0)
        return 0;
    CString joined;
    for (INT_PTR i = 0; i < words.GetSize(); ++i) {
        if (i > 0)
            joined += ", ";
        joined += words[i];
    }
    // A string resource holds at most 4,096 characters.
    char format[4097];
    LoadModuleString(SfcGetResourceHandle(), id, format, sizeof format);
    CString text;
    text.Format(format, joined.GetString());
    if (text.IsEmpty())
        return 0;
    if (!message.IsEmpty())
        message += "\n";
    message += text;
    return 1;
}
