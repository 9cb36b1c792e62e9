/*
 * Composes one display text out of the texts of several other attribute objects and a message
 * template. Init makes those objects from the configuration and keeps them in the order of their
 * keys, SetCurObj hands the current object on to them, and GetValueText gathers their texts and
 * formats them, so both earlier calls must have succeeded before a text means anything. When
 * CurrentIsItem answers true the template is not used and the folder attribute's text is given
 * instead.
 */
#include "storage/objects/tavfmtattr.h"

#include <string>

#include "platform/win/formatmessage.h"

IMPLEMENT_DYNCREATE(ClTavFmtAttr, ClTavAttrib)

namespace {

// The composed text of every format attribute.
char g_composed[ClTavFmtAttr::kTextSize];

// The attribute object that the section of key describes; null when it
// cannot be made. The configuration's current section is kept.
TavAttr* MakeAttr(ISrvIniData* ini, const char* key)
{
    IniSectionGuard keep(ini);
    TavAttr* attr = nullptr;
    if (FAILED(ini->CreateInstance("CLSID", nullptr, 0, IID_TavAttr, reinterpret_cast<void**>(&attr), key, nullptr,
                                   0)))
        return nullptr;
    return attr;
}

}  // namespace

ClTavFmtAttr::~ClTavFmtAttr()
{
    ReleaseInserts();
}

void ClTavFmtAttr::ReleaseInserts()
{
    for (TavAttr* attr : m_inserts) {
        if (attr)
            attr->Release();
    }
    m_inserts.clear();
    m_texts.clear();
    if (m_pFolderAttr) {
        m_pFolderAttr->Release();
        m_pFolderAttr = nullptr;
    }
}

HRESULT ClTavFmtAttr::Init(LPBYTE data, int length)
{
    HRESULT hr = ClTavAttrib::Init(data, length);
    if (FAILED(hr))
        return hr;
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    const char* value = nullptr;
    hr = ini->GetKeyValue("Format", &value, nullptr);
    if (FAILED(hr))
        return hr;
    m_strTemplate = value ? value : "";
    const char** names = nullptr;
    int count = 0;
    hr = ini->GetSectionKeys(&names, &count, "Ins_");
    if (FAILED(hr))
        return hr;
    if (!names || count <= 0)
        return E_FAIL;
    // The names live in the configuration's buffer, which making the
    // attributes reuses.
    const std::vector<std::string> keys(names, names + count);
    ReleaseInserts();
    // An attribute that cannot be made still takes its place as a null, so the later ones keep
    // their numbers: with the second of three missing, the third is still "%3".
    for (const std::string& key : keys)
        m_inserts.push_back(MakeAttr(ini, key.c_str()));
    // GetValueText writes m_texts by the index of m_inserts, so the two must have the same length.
    m_texts.resize(m_inserts.size());
    m_pFolderAttr = MakeAttr(ini, "FolderAttr");
    return S_OK;
}

BOOL ClTavFmtAttr::AllowsNoAttribute()
{
    return TRUE;
}

// A failure ends the walk before the next insert is asked. The folder attribute's own result is
// not counted, and other success codes become S_OK.
HRESULT ClTavFmtAttr::SetCurObj(TavCurObj* object)
{
    HRESULT hr = ClTavAttrib::SetCurObj(object);
    for (TavAttr* attr : m_inserts) {
        if (FAILED(hr))
            return hr;
        if (attr)
            hr = attr->SetCurObj(object);
    }
    if (m_pFolderAttr)
        m_pFolderAttr->SetCurObj(object);
    return FAILED(hr) ? hr : S_OK;
}

const char* ClTavFmtAttr::GetValueText(char separator)
{
    if (CurrentIsItem())
        return m_pFolderAttr ? m_pFolderAttr->GetValueText(separator) : nullptr;
    g_composed[0] = '\0';
    std::vector<const char*> args(m_inserts.size());
    for (size_t i = 0; i < m_inserts.size(); ++i) {
        const char* text = m_inserts[i] ? m_inserts[i]->GetValueText(0) : nullptr;
        // The text is copied before the next insert is asked because its buffer may be shared: two
        // format attributes among the inserts both return g_composed, and the second would
        // overwrite the first.
        m_texts[i] = text ? text : "";
        args[i] = m_texts[i];
    }
    FormatMessageFromString(m_strTemplate, args.data(), static_cast<int>(args.size()), g_composed,
                            sizeof g_composed);
    return g_composed;
}

HRESULT ClTavFmtAttr::IsComputed()
{
    return S_FALSE;
}
