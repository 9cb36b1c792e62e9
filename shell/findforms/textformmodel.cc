// The text input form's condition, dump and search object.
#include "shell/findforms/textformmodel.h"

#include <cstring>

#include "common/model/nfdatabaseattrib.h"
#include "common/model/query.h"
#include "common/model/texthilight.h"
#include "common/model/tsinquiryitem.h"
#include "platform/win/lebytes.h"
#include "shell/find/orvformnotify.h"
#include "contracts/tavinterfaces.h"

namespace {

constexpr size_t kIdsSize = 8;
constexpr size_t kFlagsSize = 3;
constexpr size_t kDistanceSize = 4;
constexpr BYTE kHasInclude = 1;
constexpr BYTE kHasExclude = 2;

void AppendU32(std::vector<BYTE>& bytes, uint32_t value)
{
    // The address is taken after the resize, which may move the buffer.
    bytes.resize(bytes.size() + 4);
    LeStore32(bytes.data() + bytes.size() - 4, value);
}

void AppendText(std::vector<BYTE>& bytes, const CString& text)
{
    const LPCSTR begin = text;
    // The extra one copies the closing NUL, so an empty text still takes one byte and the reader
    // can find where each text ends.
    bytes.insert(bytes.end(), begin, begin + text.GetLength() + 1);
}

// A NUL-terminated text at *at before end; at moves past its NUL.
bool ReadText(const BYTE** at, const BYTE* end, CString* out)
{
    // With at already at end the count is 0, memchr finds nothing and the read fails.
    const void* nul = std::memchr(*at, 0, static_cast<size_t>(end - *at));
    if (nul == nullptr)
        return false;
    *out = reinterpret_cast<const char*>(*at);
    *at = static_cast<const BYTE*>(nul) + 1;
    return true;
}

}  // namespace

bool OrvReadTextCondition(const BYTE* data, size_t length, SOrvTextCondition* out)
{
    // The shortest form has two empty texts: 8 + 3 + 2 + 4 = 17 bytes.
    if (data == nullptr || out == nullptr || length < kIdsSize + kFlagsSize + 2 + kDistanceSize)
        return false;
    const BYTE* end = data + length;
    const BYTE* at = data + kIdsSize;
    // Filled apart from out, so that a failure halfway leaves the caller's condition whole; Bind
    // relies on this for its defaults.
    SOrvTextCondition read;
    at += 1;  // which texts are there: the texts themselves tell
    read.m_bTitle = *at++;
    read.m_bContent = *at++;
    // The minimum length does not cover longer texts, so the room for the distance is checked
    // again. In 17 bytes with "ab" to include and nothing to exclude, the texts end at 15, and the
    // 2 bytes left are too few. Bytes after the distance are ignored.
    if (!ReadText(&at, end, &read.m_strInclude) || !ReadText(&at, end, &read.m_strExclude) ||
        static_cast<size_t>(end - at) < kDistanceSize)
        return false;
    read.m_nDistance = LeLoad32(at);
    *out = read;
    return true;
}

std::vector<BYTE> OrvWriteTextCondition(const SOrvTextCondition& c, uint32_t idAttrib, uint32_t idRoot)
{
    std::vector<BYTE> binary;
    AppendU32(binary, idAttrib);
    AppendU32(binary, idRoot);
    // An include text alone gives 1, an exclude text alone 2, both 3.
    binary.push_back(static_cast<BYTE>((c.m_strInclude.IsEmpty() ? 0 : kHasInclude) +
                                       (c.m_strExclude.IsEmpty() ? 0 : kHasExclude)));
    binary.push_back(c.m_bTitle);
    binary.push_back(c.m_bContent);
    AppendText(binary, c.m_strInclude);
    AppendText(binary, c.m_strExclude);
    AppendU32(binary, c.m_nDistance);
    return binary;
}

ClOrvTextFormModel::ClOrvTextFormModel()
{
    m_condition.m_nDistance = kDefaultDistance;
}

ClOrvTextFormModel::~ClOrvTextFormModel()
{
    ComRelease(m_pSource);
    ComRelease(m_pNotify);
}

void ClOrvTextFormModel::Bind(TInquiryItem* item, TavSchSource* source)
{
    // Taken before the old reference is dropped, so binding the same source again cannot destroy
    // it in between.
    if (source != nullptr)
        source->AddRef();
    ComRelease(m_pSource);
    m_pSource = source;
    m_pItem = item;
    // Nothing of the former item's condition may stay, as the new item's dump may hold none.
    m_condition = SOrvTextCondition();
    m_condition.m_nDistance = kDefaultDistance;
    if (item == nullptr)
        return;
    const BYTE* binary = nullptr;
    const DWORD length = item->GetDumMaster()->GetBinPart(&binary);
    // The result can be ignored: without a readable condition the defaults set above stand.
    // Binding is no change by the user, so the dump is built without Report.
    OrvReadTextCondition(binary, length, &m_condition);
    BuildDump();
}

LPCSTR ClOrvTextFormModel::ParseMessage() const
{
    TavTextQuery* query = nullptr;
    if (m_pSource == nullptr || m_condition.m_strInclude.IsEmpty() ||
        FAILED(m_pSource->QueryInterface(IID_TavTextQuery, reinterpret_cast<void**>(&query))) || query == nullptr)
        return nullptr;
    const char* text = nullptr;
    if (FAILED(query->GetMessageText(&text)))
        text = nullptr;
    query->Release();
    return text != nullptr && *text != '\0' ? text : nullptr;
}

void ClOrvTextFormModel::SetNotify(OrvIFormNotify* notify)
{
    if (notify != nullptr)
        notify->AddRef();
    ComRelease(m_pNotify);
    m_pNotify = notify;
}

void ClOrvTextFormModel::SetQuery(LPCSTR text, uint32_t distance)
{
    m_condition.m_strInclude = text != nullptr ? text : "";
    // A line of blanks becomes empty and so counts as no condition.
    m_condition.m_strInclude.Trim();
    // A new distance alone also comes through here, and so drops an exclusion read from the item
    // too.
    m_condition.m_strExclude.Empty();
    m_condition.m_nDistance = distance;
    Report();
}

HRESULT ClOrvTextFormModel::DeleteCondition(int which)
{
    if (which < -1 || which > 1)
        return E_INVALIDARG;
    // The distance and the title and contents marks stay as they were.
    m_condition.m_strInclude.Empty();
    m_condition.m_strExclude.Empty();
    Report();
    return S_OK;
}

void ClOrvTextFormModel::Report()
{
    // The dump comes first, so that an item or window asking for it during its call gets the new
    // condition.
    BuildDump();
    if (m_pItem != nullptr)
        m_pItem->OnChanged();
    if (m_pNotify != nullptr)
        m_pNotify->OnFormChanged(kOrvFormChanged, 1, m_pItem);
}

void ClOrvTextFormModel::BuildDump()
{
    m_dump.Reset();
    m_dump.SetName(m_pItem != nullptr ? m_pItem->GetName() : nullptr);
    const SOrvTextCondition& c = m_condition;
    // An exclusion alone still makes a binary part, though its display line is empty.
    if (c.m_strInclude.IsEmpty() && c.m_strExclude.IsEmpty())
        return;  // no binary part: the item is not filled
    auto* line = new ClInqDump;
    line->SetName(c.m_strInclude);
    // A negative result means the dump did not take the node, which is then still ours to delete.
    if (m_dump.AddSubItem(line) < 0)
        delete line;

    const ClNfAttrib* attribute = m_pItem != nullptr ? m_pItem->GetAttrib() : nullptr;
    // Without an item or its attribute both ids are written as 0.
    const std::vector<BYTE> binary =
        OrvWriteTextCondition(c, attribute != nullptr ? static_cast<uint32_t>(attribute->m_nIdAttrib) : 0,
                              attribute != nullptr ? static_cast<uint32_t>(attribute->m_nIdRootAttrib) : 0);
    m_dump.SetBinPart(binary.data(), static_cast<DWORD>(binary.size()));

    // Only included words are marked; an exclusion adds nothing to the highlight data.
    if (m_pSource != nullptr && !c.m_strInclude.IsEmpty()) {
        // The words as the search object looks for them: in the whole text.
        TAV_TEXT_HILIGHT words;
        words.m_strText = c.m_strInclude;
        words.m_nDistance = c.m_nDistance;
        ClHilightData data;
        if (WriteTextHilight(m_pSource->GetTypeId(), words, &data))
            m_dump.SetHilightData(data);
    }
}

HRESULT ClOrvTextFormModel::GetCurrentDump(const BYTE** bytes, int* length)
{
    if (bytes == nullptr || length == nullptr)
        return E_POINTER;
    BYTE* dump = nullptr;
    *length = m_dump.GetDump(&dump);
    *bytes = dump;
    return dump != nullptr ? S_OK : E_FAIL;
}

HRESULT ClOrvTextFormModel::GetSearchObject(void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // Tested before the source, so an empty line gives S_FALSE even when no source is bound.
    if (m_condition.m_strInclude.IsEmpty())
        return S_FALSE;
    if (m_pSource == nullptr)
        return E_FAIL;
    const TAV_TEXT_CONDITION condition{m_condition.m_strInclude, 0, m_condition.m_nDistance};
    IUnknown* object = nullptr;
    const HRESULT hr = m_pSource->CreateSearchObject(&condition, sizeof condition, &object);
    if (object != nullptr) {
        *out = new ClQuery(object);
        // The reference from CreateSearchObject is dropped only after the ClQuery is built, so the
        // object outlives the constructor call.
        object->Release();
    }
    return hr;
}
