// Building and saving the XML files a search writes.
#include "shell/find/findxmlout.h"

#include <cstring>

#include "classlib/services/sfcxml.h"
#include "platform/win/fileapi.h"
#include "platform/win/handles.h"
#include "platform/win/hresult.h"

namespace {

// The name of the new file a save writes beside the target.
constexpr char kWorkSuffix[] = ".new~";

// Has to run right after the failed call, before another call changes the thread's error. An error
// of 0 becomes E_FAIL, because HRESULT_FROM_WIN32(0) is S_OK and would report the failure as
// success.
HRESULT LastErrorResult()
{
    const DWORD err = GetLastError();
    return err ? HRESULT_FROM_WIN32(err) : E_FAIL;
}

// A node of type with the value text appended to element.
bool AppendValueNode(IXMLDOMNode* element, int type, const CString& text)
{
    IXMLDOMNode* raw = nullptr;
    if (FAILED(SfcXmlCreateNode(element, "", type, &raw, nullptr, 1)) || raw == nullptr) {
        if (raw != nullptr)
            raw->Release();
        return false;
    }
    ClComHeld<IXMLDOMNode> node(raw);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    // The VARIANT owns this string; VariantClear below frees it whether or not the node took the
    // value.
    value.bstrVal = AsciiToBSTR(OrvXmlCarried(text));
    const HRESULT hr = node->put_nodeValue(value);
    VariantClear(&value);
    return SUCCEEDED(hr);
}

// Moves work over path; on failure work is removed.
HRESULT ReplaceWith(const CString& work, LPCSTR path)
{
    if (!MoveFileExA(work, path, MOVEFILE_REPLACE_EXISTING)) {
        // The code is read before DeleteFileA, which may overwrite the last error.
        const HRESULT hr = LastErrorResult();
        DeleteFileA(work);
        return hr;
    }
    return S_OK;
}

}  // namespace

CString OrvXmlCarried(LPCSTR text)
{
    CString kept;
    for (const char* c = text; *c != '\0'; ++c) {
        // Compared as unsigned: where char is signed, bytes from 0x80 up would be negative and be
        // dropped with the control characters.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r')
            kept += *c;
    }
    return kept;
}

ClComHeld<IXMLDOMNode> OrvXmlAppendElement(IXMLDOMNode* parent, LPCSTR name)
{
    IXMLDOMNode* raw = nullptr;
    if (FAILED(SfcXmlCreateNode(parent, name, NODE_ELEMENT, &raw, nullptr, 1)) && raw != nullptr) {
        raw->Release();
        raw = nullptr;
    }
    return ClComHeld<IXMLDOMNode>(raw);
}

bool OrvXmlAppendText(IXMLDOMNode* element, LPCSTR text)
{
    return AppendValueNode(element, NODE_TEXT, text);
}

bool OrvXmlAppendCData(IXMLDOMNode* element, LPCSTR text)
{
    const char* start = text;
    // For "a]]>b" the loop writes "a]]" and moves start to the ">", so ">b" is left for the last
    // section. The search resumes at that ">", so no piece contains the full "]]>".
    for (const char* end = std::strstr(start, "]]>"); end != nullptr; end = std::strstr(start, "]]>")) {
        if (!AppendValueNode(element, NODE_CDATA_SECTION, CString(start, static_cast<int>(end + 2 - start))))
            return false;
        start = end + 2;
    }
    // Also runs for an empty text, which yields one empty section.
    return AppendValueNode(element, NODE_CDATA_SECTION, start);
}

HRESULT OrvXmlPutAttr(IXMLDOMNode* element, LPCSTR name, LPCSTR value)
{
    return SfcXmlPutNodeAttr(element, name, OrvXmlCarried(value));
}

ClComHeld<IXMLDOMNode> OrvXmlRoot(IXMLDOMDocument* document)
{
    IXMLDOMElement* root = nullptr;
    // Compared with S_OK, not by SUCCEEDED: a document without a root answers S_FALSE, which
    // counts as success.
    if (document == nullptr || document->get_documentElement(&root) != S_OK)
        root = nullptr;
    return ClComHeld<IXMLDOMNode>(root);
}

HRESULT OrvXmlSaveReplacing(IXMLDOMDocument* document, IXMLDOMNode* root, int formatted, LPCSTR path)
{
    // For "r.xml" this is "r.xml.new~". Being in the same directory it is on the same volume,
    // which MoveFileExA needs here as it is not allowed to copy.
    const CString work = CString(path) + kWorkSuffix;
    HRESULT hr = E_FAIL;
    if (formatted) {
        hr = SfcXmlFormatSave(work, root);
    } else {
        VARIANT target;
        VariantInit(&target);
        target.vt = VT_BSTR;
        target.bstrVal = AsciiToBSTR(work);
        hr = document->save(target);
        VariantClear(&target);
    }
    if (FAILED(hr)) {
        DeleteFileA(work);
        return hr;
    }
    return ReplaceWith(work, path);
}

HRESULT OrvWriteEmptyFile(LPCSTR path)
{
    const CString work = CString(path) + kWorkSuffix;
    // CREATE_ALWAYS empties a work file left by an earlier run instead of failing on it.
    HANDLE file = CreateFileA(work, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorResult();
    // Closed before the rename: the handle was opened without sharing, so the move would fail
    // while it is open.
    CloseHandle(file);
    return ReplaceWith(work, path);
}
