#include "guiobjects/tests/doc/dockit.h"

#include <cstring>

#include "platform/framework/winmsg.h"

// --- ClDocKitStream ---------------------------------------------------------------------

HRESULT ClDocKitStream::Read(void* buffer, ULONG wanted, ULONG* count)
{
    return StreamMemoryRead(reinterpret_cast<const BYTE*>(m_text.data()), static_cast<DWORD>(m_text.size()),
                            &m_position, buffer, wanted, count);
}

HRESULT ClDocKitStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    return StreamMemorySeek(static_cast<DWORD>(m_text.size()), &m_position, move, origin, newPosition);
}

HRESULT ClDocKitStream::Stat(STATSTG* statstg, DWORD)
{
    if (!statstg)
        return STG_E_INVALIDPOINTER;
    *statstg = STATSTG{};
    statstg->grfMode = m_mode;
    statstg->cbSize.QuadPart = m_text.size();
    return S_OK;
}

// --- ClDocKitMarks ----------------------------------------------------------------------

HRESULT ClDocKitMarks::QueryInterface(REFIID iid, void** out)
{
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_TavMarks)) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = static_cast<TavMarks*>(this);
    AddRef();
    return S_OK;
}

HRESULT ClDocKitMarks::SetMark(TavCurObj* object, int kind, int value)
{
    if (!object)
        return E_FAIL;
    // The document number comes first: document 5 with kind 2 and value 1 is recorded as "5 2 1".
    m_set.push_back(std::to_string(object->GetDocId()->GetArtId()) + " " + std::to_string(kind) + " " +
                    std::to_string(value));
    return S_OK;
}

// --- ClDocKitLight ----------------------------------------------------------------------

HRESULT ClDocKitLight::QueryInterface(REFIID iid, void** out)
{
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IPrepLight)) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = static_cast<IPrepLight*>(this);
    AddRef();
    return S_OK;
}

HRESULT ClDocKitLight::Prepare(TavCurObj* current, const ClHilightData* data)
{
    if (!current || !data)
        return E_INVALIDARG;
    m_prepared.push_back(data->GetId());
    return S_OK;
}

HRESULT ClDocKitLight::CreateLightStream(IStream* source, const char* marks[2], IStream** out)
{
    *out = nullptr;
    // Counted before the failure check, so a request that m_hrStream refuses still shows in the
    // number of streams.
    ++m_nStreams;
    if (FAILED(m_hrStream))
        return m_hrStream;
    std::string text;
    char buffer[256];
    ULONG count = 0;
    // Reads from the source's current position; a failed read ends the loop like the end of the
    // data, and the text gathered so far is used.
    while (SUCCEEDED(source->Read(buffer, sizeof buffer, &count)) && count > 0)
        text.append(buffer, count);
    // An empty word needs its own branch: find would match it at every position and the loop below
    // would never end.
    if (m_word.empty()) {
        text = marks[0] + text + marks[1];
    } else {
        const std::string wrapped = marks[0] + m_word + marks[1];
        // The search resumes behind the inserted end tag, so a word that also occurs in a tag is
        // not wrapped again. With "abc", the word "b" and the tags "<b>" and "</b>", the match at
        // 1 becomes 8 characters and the next search starts at 9, on the "c".
        for (size_t at = text.find(m_word); at != std::string::npos; at = text.find(m_word, at + wrapped.size()))
            text.replace(at, m_word.size(), wrapped);
    }
    *out = new ClDocKitStream(text, STGM_READ);
    return S_OK;
}

// --- DocKitMessages ---------------------------------------------------------------------

DocKitMessages::~DocKitMessages()
{
    // Posted parameters live until here, so a test can still look into m_params after the document
    // has posted them.
    for (ClOrvParam* param : m_params)
        delete param;
}

LRESULT DocKitMessages::Send(UINT message, WPARAM code, LPARAM lParam)
{
    m_sent.push_back({message, code, lParam ? reinterpret_cast<LPCSTR>(lParam) : ""});
    return 1;
}

LRESULT DocKitMessages::Post(UINT message, WPARAM code, LPARAM lParam)
{
    // Leaves before lParam is touched: after a refused post the text or parameter still belongs to
    // the poster.
    if (m_bRefusePosts)
        return 0;
    std::string text;
    // The code alone decides the type behind lParam, and neither branch accepts null. A parameter
    // is kept for the destructor; any other code must carry a CString made with new, which is
    // deleted once its text is copied.
    if (code == SFC_UCMD_NAVIGATE_PARAM) {
        auto* param = reinterpret_cast<ClOrvParam*>(lParam);
        m_params.push_back(param);
        CString address;
        param->GetUrl(&address);
        text = address.GetString();
    } else {
        auto* posted = reinterpret_cast<CString*>(lParam);
        text = posted->GetString();
        delete posted;
    }
    m_posted.push_back({message, code, text});
    return 1;
}

// --- ClDocKitFixture --------------------------------------------------------------------

ClDocKitFixture::~ClDocKitFixture()
{
    // Taken down in the reverse of Configure's order: the base was read through the storage's ini
    // data, and the storage was built over m_ini.
    m_base.reset();
    m_storage.reset();
    m_ini.reset();
}

bool ClDocKitFixture::Configure(const std::string& section, const std::string& text)
{
    // A test may configure more than once, so the old base and storage go before the ini data
    // under them is replaced.
    m_base.reset();
    m_storage.reset();
    m_ini = std::make_unique<OrvParamTestIni>("Home", OrvParamTestHome(text));
    m_storage = std::make_unique<OrvFakeStorage>(m_ini->Get());
    m_storage->m_pMarks = &m_marks;
    ClSrvIniSection base;
    if (!Ini() || FAILED(Ini()->ResetSection()) || FAILED(Ini()->SetSection("Base")) ||
        FAILED(Ini()->GetCurrentSection(&base)))
        return false;
    m_base = std::make_unique<ClNfDataBase>();
    // Only a result of 1 counts as read. The section is closed and the object's section made
    // current in either case.
    const int read = m_base->Init(&base, Ini());
    Ini()->CloseSection(&base);
    GoTo(section.c_str());
    return read == 1;
}

void ClDocKitFixture::GoTo(LPCSTR name)
{
    // Starting from the home section, which names every section, makes the lookup independent of
    // the section that was current before.
    Ini()->ResetSection();
    Ini()->SetSection(name);
}

void ClDocKitFixture::SetKey(LPCSTR section, LPCSTR key, LPCSTR value)
{
    IniSectionGuard keep(Ini());
    Ini()->ResetSection();
    Ini()->SetSection(section);
    Ini()->SetKeyValue(key, value, FALSE, TRUE);
}

std::unique_ptr<ClOrvDocParam> ClDocKitFixture::DocParam(const GuiKitItem* item)
{
    auto param = std::make_unique<ClOrvDocParam>();
    // A borrowed pointer: the next Configure destroys this base, so a parameter has to be made
    // anew after it.
    param->m_pDb = m_base.get();
    param->m_dwParamFlags = ClOrvParam::kBaseBound;
    param->m_strProtocol = "orvp";
    param->m_strNameSpace = kBaseGuid;
    param->m_strObjPrefix = kBaseGuid;
    // The bound flag is set only together with an object; a null item leaves it clear.
    if (item) {
        param->m_pCurObj = static_cast<TavCurObj*>(new ClGuiKitDoc(*item));
        param->m_dwParamFlags |= ClOrvDocParam::kCurObjBound;
    }
    return param;
}

std::string DocKitSections(const std::string& docKeys, const std::string& viewerKeys)
{
    // docKeys and viewerKeys are spliced in right before the next section header, so each must be
    // empty or end with a line feed. The result ends with one too, which lets callers append
    // sections of their own.
    return std::string("[Base]\nDBName = База\nDBID = ") + kBaseGuid +
           "\n"
           "[Doc]\nObjID = DocView\nUpdated = 0\nBrowseDoc = [Viewer]\n"
           "_DocContentsAttr = [Contents]\n" +
           docKeys + "[Viewer]\nCLSID = " + GuiKitViewerClsid() + "\n" + viewerKeys +
           "[Contents]\nCLSID = " + GuiKitAttrClsid() + "\nTypeId = " + std::to_string(kContentsType) + "\n";
}
