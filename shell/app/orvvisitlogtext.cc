// ClOrvVisitLog: the file's text, read through the class library's XML
// helpers and written by our own writer, so that its bytes are exactly the
// log's layout (see orvvisitlog.h).
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "classlib/services/sfcxml.h"
#include "classlib/services/strlists.h"
#include "common/model/nfdatabase.h"
#include "shell/app/orvvisitlog.h"

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
constexpr char kLineEnd[] = "\r\n";

// The element children of node, in order; nodes that are no elements
// (comments, processing instructions, texts) are passed over.
template <typename Visit>
void ForEachElement(IXMLDOMNode* node, Visit visit)
{
    IXMLDOMNodeList* children = nullptr;
    if (FAILED(node->get_childNodes(&children)) || children == nullptr)
        return;
    LONG length = 0;
    if (SUCCEEDED(children->get_length(&length))) {
        for (LONG i = 0; i < length; ++i) {
            IXMLDOMNode* child = nullptr;
            if (children->get_item(i, &child) != S_OK || child == nullptr)
                continue;
            DOMNodeType type = NODE_INVALID;
            if (SUCCEEDED(child->get_nodeType(&type)) && type == NODE_ELEMENT)
                visit(child);
            child->Release();
        }
    }
    children->Release();
}

// The attribute's value; empty when missing. *present tells a missing one.
CString Attribute(IXMLDOMNode* node, const char* name, bool* present = nullptr)
{
    CString value;
    const HRESULT hr = SfcXmlGetNodeAttr(node, name, &value);
    if (present != nullptr)
        *present = hr == S_OK;
    if (hr != S_OK)
        value.Empty();
    return value;
}

// A document's entry as the file writes it: title, base id, path.
using SWrittenKey = std::tuple<std::string, std::string, std::string>;
struct SWrittenEntry {
    DWORD m_dwCount = 0;
    CString m_strName;  // the "name" of its "db"
};

// text with the characters that would end or change an attribute value
// (or the stylesheet instruction's pseudo-attribute) written as references.
void AppendEscaped(std::string* out, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
        case '&': *out += "&amp;"; break;
        case '<': *out += "&lt;"; break;
        case '>': *out += "&gt;"; break;
        case '"': *out += "&quot;"; break;
        // Read back as blanks unless written as references.
        case '\t': *out += "&#9;"; break;
        case '\n': *out += "&#10;"; break;
        case '\r': *out += "&#13;"; break;
        default: *out += *c; break;
        }
    }
}

void AppendIndent(std::string* out, int level)
{
    out->append(static_cast<size_t>(level) * 2, ' ');
}

void AppendAttribute(std::string* out, const char* name, const char* value)
{
    *out += ' ';
    *out += name;
    *out += "=\"";
    AppendEscaped(out, value);
    *out += '"';
}

}  // namespace

BOOL ClOrvVisitLog::Load(const char* bytes, size_t size, ClNfStorageMaster* master)
{
    // The parser takes a text up to its first NUL: a file holding one is no log.
    if (bytes == nullptr || size == 0 || std::memchr(bytes, '\0', size) != nullptr)
        return FALSE;
    const std::string text(bytes, size);
    IXMLDOMDocument* document = nullptr;
    if (FAILED(SfcXmlCreateNewDoc(&document, text.c_str())) || document == nullptr)
        return FALSE;
    IXMLDOMElement* root = nullptr;
    CString rootName;
    const bool isLog = document->get_documentElement(&root) == S_OK && root != nullptr &&
                       SUCCEEDED(SfcXmlGetNodeName(root, &rootName)) && rootName.CompareNoCase("log") == 0;
    if (isLog) {
        std::map<SWrittenKey, SWrittenEntry> entries;
        ForEachElement(root, [&](IXMLDOMNode* cd) {
            const CString title = Attribute(cd, "title");
            ForEachElement(cd, [&](IXMLDOMNode* db) {
                const CString dbid = Attribute(db, "dbid");
                const CString name = Attribute(db, "name");
                ForEachElement(db, [&](IXMLDOMNode* doc) {
                    bool present = false;
                    const CString path = Attribute(doc, "path");
                    const CString written = Attribute(doc, "cnt", &present);
                    const DWORD count = present ? SfcReadNumber(written) : 0;
                    if (count != 0)
                        entries[{title.GetString(), dbid.GetString(), path.GetString()}] = {count, name};
                });
            });
        });
        // Each under its document's one key; a known base gives its current
        // title and name.
        for (const auto& [key, entry] : entries) {
            const auto& [title, dbid, path] = key;
            const ClNfDataBase* base = KnownBase(master, dbid.c_str());
            LPCSTR canonicalTitle = base != nullptr ? base->m_strCdTitle.GetString() : title.c_str();
            ClBaseRecord* record = Record(canonicalTitle, dbid.c_str());
            const CString name = base != nullptr ? CString(base->GetName()) : entry.m_strName;
            if (!name.IsEmpty())
                record->m_strName = name;
            AddCount(&record->m_docs[path.c_str()], entry.m_dwCount);
        }
    }
    if (root != nullptr)
        root->Release();
    document->Release();
    return isLog ? TRUE : FALSE;
}

std::string ClOrvVisitLog::GetText(LPCSTR styleSheet) const
{
    std::string out = kDeclaration;
    out += kLineEnd;
    if (styleSheet != nullptr && *styleSheet != '\0') {
        out += "<?xml-stylesheet href=\"";
        AppendEscaped(&out, styleSheet);
        out += "\" type=\"text/xsl\"?>";
        out += kLineEnd;
    }
    if (m_titles.IsEmpty()) {
        out += "<log ver=\"1.0\"/>";
        out += kLineEnd;
        return out;
    }
    out += "<log ver=\"1.0\">";
    out += kLineEnd;
    CString title;
    ClBaseMap* bases = nullptr;
    for (POSITION at = m_titles.GetStartPosition(); at != nullptr;) {
        m_titles.GetNextAssoc(at, title, bases);
        AppendIndent(&out, 1);
        out += "<cd";
        AppendAttribute(&out, "title", title);
        out += ">";
        out += kLineEnd;
        CString dbid;
        ClBaseRecord* record = nullptr;
        for (POSITION inner = bases->GetStartPosition(); inner != nullptr;) {
            bases->GetNextAssoc(inner, dbid, record);
            AppendIndent(&out, 2);
            out += "<db";
            AppendAttribute(&out, "dbid", dbid);
            AppendAttribute(&out, "name", record->m_strName);
            out += ">";
            out += kLineEnd;
            CString path;
            DWORD count = 0;
            for (POSITION doc = record->m_docs.GetStartPosition(); doc != nullptr;) {
                record->m_docs.GetNextAssoc(doc, path, count);
                AppendIndent(&out, 3);
                out += "<doc";
                AppendAttribute(&out, "path", path);
                AppendAttribute(&out, "cnt", std::to_string(count).c_str());
                out += "/>";
                out += kLineEnd;
            }
            AppendIndent(&out, 2);
            out += "</db>";
            out += kLineEnd;
        }
        AppendIndent(&out, 1);
        out += "</cd>";
        out += kLineEnd;
    }
    out += "</log>";
    out += kLineEnd;
    return out;
}
