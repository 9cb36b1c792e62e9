// An inquiry from an outside XML query: the query's name, then one
// condition per "DICT" (folders of a classifier) or "TEXT" (full text)
// element, applied to the items as a whole-inquiry dump would be.
//
// Text condition binary part (little-endian):
//   OFFSET      SIZE   MEANING
//   0           4      the attribute's "IdAttrib"
//   4           4      the attribute's "IdRootAttrib"
//   8           1      parts present: 1 include text, 2 exclude text (sum)
//   9           1      search in titles (1) or not (0)
//   10          1      search in contents (1) or not (0)
//   11          I + 1  include text, zero-terminated
//   12 + I      E + 1  exclude text, zero-terminated
//   13 + I + E  4      word distance (signed)
// Its highlight data (an include text, and titles or contents searched):
// the search source's type id, and the text search control's bytes
// (common/model/texthilight.h) for the whole text: I + 9 bytes.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "classlib/services/msgboxhook.h"
#include "common/model/nfdatabaseattrib.h"
#include "common/model/texthilight.h"
#include "common/model/tsinquiry.h"
#include "common/model/tsinquiryxmlread.h"
#include "platform/win/lebytes.h"
#include "contracts/tavinterfaces.h"

namespace {

constexpr char kExternalName[] = "Внешний запрос";
constexpr char kFormatError[] = "Ошибка xml формата во входном файле.";
constexpr char kResultsCaption[] = "Результаты поиска";
constexpr char kAnd[] = "И ";
constexpr char kExcept[] = "КРОМЕ ";
constexpr LONG kDefaultDistance = 6;
constexpr LONG kTextType = 1;

// "Y..." (any case) is yes; a missing attribute is yes.
bool YesAttribute(IXMLDOMNode* node, LPCSTR name)
{
    CString value;
    if (!XmlAttribute(node, name, &value))
        return true;
    return !value.IsEmpty() && (value[0] == 'Y' || value[0] == 'y');
}

void AppendU32(std::vector<BYTE>& bytes, uint32_t value)
{
    bytes.resize(bytes.size() + 4);
    LeStore32(bytes.data() + bytes.size() - 4, value);
}

void AppendText(std::vector<BYTE>& bytes, const CString& text)
{
    const LPCSTR begin = text;
    bytes.insert(bytes.end(), begin, begin + text.GetLength() + 1);
}

// A display sub-node with a name only.
bool AddNamedSub(ClInqDump* node, const CString& name)
{
    auto sub = std::make_unique<ClInqDump>();
    if (!sub->SetName(name) || node->AddSubItem(sub.get()) < 0)
        return false;
    sub.release();
    return true;
}

}  // namespace

ClInqDump* TSInquiry::TextCondition(IXMLDOMNode* element)
{
    const bool content = YesAttribute(element, "CONTENT");
    const bool title = YesAttribute(element, "TITLE");
    CString nearText;
    LONG distance = kDefaultDistance;
    if (XmlAttribute(element, "NEAR", &nearText) && !nearText.IsEmpty())
        distance = std::atoi(nearText);
    const CString include = XmlChildText(element, "INCLUDE");
    const CString exclude = XmlChildText(element, "EXCLUDE");

    TInquiryItem* item = GetAttrInquiryItem(nullptr, 0, kTextType);
    if (!item || !item->GetAttrib())
        return nullptr;
    TavSchSource* source = nullptr;
    if (FAILED(GetAttrSchSource(item->GetAttrib(), &source)) || !source)
        return nullptr;
    const LONG typeId = source->GetTypeId();
    source->Release();

    auto node = std::make_unique<ClInqDump>();
    node->SetName(item->GetName());
    if (!include.IsEmpty() && !AddNamedSub(node.get(), include))
        return nullptr;
    if (!exclude.IsEmpty() &&
        !AddNamedSub(node.get(), (include.IsEmpty() ? CString() : CString(kAnd)) + kExcept + exclude))
        return nullptr;
    if (node->GetSubCount() == 0)
        return node.release();  // an empty condition: the item is cleared

    const ClNfAttrib* attribute = item->GetAttrib();
    std::vector<BYTE> binary;
    AppendU32(binary, static_cast<uint32_t>(attribute->m_nIdAttrib));
    AppendU32(binary, static_cast<uint32_t>(attribute->m_nIdRootAttrib));
    binary.push_back(static_cast<BYTE>((include.IsEmpty() ? 0 : 1) + (exclude.IsEmpty() ? 0 : 2)));
    binary.push_back(title ? 1 : 0);
    binary.push_back(content ? 1 : 0);
    AppendText(binary, include);
    AppendText(binary, exclude);
    AppendU32(binary, static_cast<uint32_t>(distance));
    node->SetBinPart(binary.data(), static_cast<DWORD>(binary.size()));

    if (!include.IsEmpty() && (title || content)) {
        // The search object looks for the words in the whole text, whatever
        // the flags, so the highlight data asks for them there too: the
        // contents flag in its place would mark the headings' words alone.
        TAV_TEXT_HILIGHT words;
        words.m_strText = include;
        words.m_nDistance = static_cast<uint32_t>(distance);
        ClHilightData data;
        if (!WriteTextHilight(typeId, words, &data) || !node->SetHilightData(data))
            return nullptr;
    }
    return node.release();
}

HRESULT TSInquiry::RestoreQueryFromXml(IXMLDOMNode* node)
{
    if (!node)
        return E_FAIL;
    CString name;
    if (!XmlAttribute(node, "NAME", &name))
        name = kExternalName;
    const CString findName = XmlChildText(node, "FINDNAME");
    if (!findName.IsEmpty())
        name = findName;
    DropRootSubs(true);
    m_pRootDump->Reset();
    m_pRootDump->SetName(name);

    ClXmlChildElements children;
    if (!children.Read(node)) {
        SfcMessageBox(nullptr, kFormatError, kResultsCaption, MB_ICONEXCLAMATION);
        DropRootSubs(false);
        return E_FAIL;
    }
    for (int i = 0; i < children.GetCount(); ++i) {
        ClInqDump* condition = nullptr;
        if (children.IsNamed(i, "DICT"))
            condition = FolderCondition(children.GetNode(i));
        else if (children.IsNamed(i, "TEXT"))
            condition = TextCondition(children.GetNode(i));
        // A condition that cannot be made is left out; the others apply.
        if (condition && m_pRootDump->AddSubItem(condition) < 0)
            delete condition;
    }
    InitByDump();
    return S_OK;
}
