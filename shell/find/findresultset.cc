// The result-set file of a search.
#include "shell/find/findresultset.h"

#include "classlib/services/sfcxml.h"
#include "common/model/docid.h"
#include "shell/find/findxmlout.h"

namespace {

// Writes found documents as one XML document, or an empty file when there are none.
// OrvWriteResultSet builds the tree in memory from the template, and AppendResult adds a RESULT
// for each id. Saving comes last, after each node was made, so a failure midway leaves the target
// file alone. AppendResult moves the source to an id before asking for texts, because the source
// answers for its current document.
constexpr char kTemplate[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><RESULTSET VER=\"1.0\"></RESULTSET>";

// Trimmed after the characters a file cannot carry are gone, so that what
// they hid at either end goes too.
CString Trimmed(LPCSTR text)
{
    CString kept = OrvXmlCarried(text);
    kept.Trim();
    return kept;
}

// An element name with the attribute "name" and the text as CDATA,
// appended to parent; empty when a node cannot be made.
ClComHeld<IXMLDOMNode> AppendNamedText(IXMLDOMNode* parent, LPCSTR element, LPCSTR name, const CString& text)
{
    ClComHeld<IXMLDOMNode> node = OrvXmlAppendElement(parent, element);
    // On failure the element may already hang in the tree; callers give up the whole document
    // then, so it is not taken out.
    if (!node || FAILED(OrvXmlPutAttr(node.get(), "name", name)) || !OrvXmlAppendCData(node.get(), Trimmed(text)))
        return nullptr;
    return node;
}

bool AppendResult(IXMLDOMNode* root, const SOrvResultSetFile& file, const ClDocId& id, OrvIResultSetSource* source)
{
    ClComHeld<IXMLDOMNode> result = OrvXmlAppendElement(root, "RESULT");
    if (!result)
        return false;
    CString url;
    url.Format("orvp://%s::|0x%X|0x%X", file.m_strBaseId.GetString(), static_cast<unsigned>(id.GetArtId()),
               static_cast<unsigned>(id.GetFieldId()));
    source->MoveTo(id);
    if (FAILED(OrvXmlPutAttr(result.get(), "url", url)) ||
        FAILED(OrvXmlPutAttr(result.get(), "path", source->GetContentsText())))
        return false;
    for (int column = 0; column < source->GetColumnCount(); ++column) {
        if (!AppendNamedText(result.get(), "COLUMN", source->GetColumnName(column), source->GetColumnText(column)))
            return false;
    }
    for (int attribute = 0; attribute < source->GetAttributeCount(); ++attribute) {
        ClComHeld<IXMLDOMNode> node = AppendNamedText(result.get(), "ATTRIBUTE", source->GetAttributeName(attribute),
                                                      source->GetAttributeText(attribute));
        CString typeId;
        typeId.Format("%ld", static_cast<long>(source->GetAttributeTypeId(attribute)));
        // The node is tested before get() is used, since the append above may have returned null.
        if (!node || FAILED(OrvXmlPutAttr(node.get(), "attrid", typeId)))
            return false;
    }
    return true;
}

}  // namespace

CString OrvResultSetDateTime(time_t now)
{
    struct tm local {};
    char text[32] = "";
    // strftime returns 0 when the text does not fit and then leaves the buffer undefined, so both
    // failures give an empty text. The format yields 17 characters, well within 32.
    if (localtime_r(&now, &local) == nullptr || strftime(text, sizeof text, "%d.%m.%y %H:%M:%S", &local) == 0)
        text[0] = '\0';
    return CString(text);
}

HRESULT OrvWriteResultSet(const SOrvResultSetFile& file, const ClDocIdArr& ids, OrvIResultSetSource* source,
                          time_t now)
{
    if (ids.GetSize() == 0) {
        const HRESULT hr = OrvWriteEmptyFile(file.m_strFile);
        // 1 is S_FALSE, a success code by which the caller can tell an empty file from a written
        // result set.
        return FAILED(hr) ? hr : 1;
    }
    if (source == nullptr)
        return E_FAIL;
    IXMLDOMDocument* raw = nullptr;
    if (FAILED(SfcXmlCreateNewDoc(&raw, kTemplate)) || raw == nullptr)
        return E_FAIL;
    ClComHeld<IXMLDOMDocument> document(raw);
    ClComHeld<IXMLDOMNode> root = OrvXmlRoot(document.get());
    if (!root || FAILED(OrvXmlPutAttr(root.get(), "datetime", OrvResultSetDateTime(now))))
        return E_FAIL;
    if (!file.m_strAddress.IsEmpty() && FAILED(OrvXmlPutAttr(root.get(), "url", file.m_strAddress)))
        return E_FAIL;
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (!AppendResult(root.get(), file, ids.GetAt(i), source))
            return E_FAIL;
    }
    const HRESULT hr = OrvXmlSaveReplacing(document.get(), root.get(), file.m_bFormatted, file.m_strFile);
    // Other success codes are folded into S_OK, which keeps 1 for the empty file.
    return FAILED(hr) ? hr : S_OK;
}
