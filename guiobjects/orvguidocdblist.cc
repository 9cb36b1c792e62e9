// ClOrvGuiDocDbList: the template read whole, the generator's flags, the
// page, the device events and the title.
#include "guiobjects/orvguidocdblist.h"

#include <string>

#include "classlib/services/sfcdevices.h"
#include "classlib/services/srvname.h"
#include "classlib/services/strlists.h"
#include "common/model/baselisthtml.h"
#include "guiobjects/orvpagestream.h"
#include "platform/framework/winmsg.h"

// Builds an HTML page listing the installed bases and keeps it current as CD-ROM drives change.
// BuildPage reads the template and the settings, has OvcInsertDbList expand them into text, and
// wraps that text in a new stream in m_pOutStream. Init makes the first page and only then
// connects the device sink. A drive event runs through OnDriveEvent to OnDeviceChange, which
// repeats the build and then InitialUpdate. When the page is complete, its title goes to the host.
IMPLEMENT_DYNCREATE(ClOrvGuiDocDbList, ClOrvGuiHDoc)

BEGIN_EVENTSINK_MAP(ClOrvGuiDocDbList, ClOrvGuiHDoc)
    ON_EVENT(ClOrvGuiDocDbList, 0xFFFFFFFF, SFC_DISPID_DRIVECHANGED, OnDriveEvent)
END_EVENTSINK_MAP()

DWORD OrvDbListFlags(LPCSTR stripe, LPCSTR emptyGroups, LPCSTR group)
{
    // With the default texts "1", "1" and "0" the result is OVC_DBLIST_SHADE |
    // OVC_DBLIST_EMPTY_GROUPS. A group of "2" adds both grouping flags, while "1" or any other
    // nonzero number adds OVC_DBLIST_GROUP alone.
    DWORD flags = 0;
    if (SfcReadNumber(stripe) != 0)
        flags |= OVC_DBLIST_SHADE;
    if (SfcReadNumber(emptyGroups) != 0)
        flags |= OVC_DBLIST_EMPTY_GROUPS;
    const DWORD grouping = SfcReadNumber(group);
    if (grouping != 0)
        flags |= OVC_DBLIST_GROUP;
    if (grouping == 2)
        flags |= OVC_DBLIST_GROUP | OVC_DBLIST_GROUPED;
    return flags;
}

ClOrvGuiDocDbList::ClOrvGuiDocDbList() = default;

ClOrvGuiDocDbList::~ClOrvGuiDocDbList() = default;

HRESULT ClOrvGuiDocDbList::Init(LPBYTE data, int length)
{
    if (FAILED(ClOrvGuiHDoc::Init(data, length)))
        return E_FAIL;
    m_param.m_dwParamFlags &= ~(ClOrvDocParam::kPosBound | ClOrvDocParam::kAnchorCopied);
    if (FAILED(BuildPage()) || !m_pOutStream)
        return E_FAIL;
    // Connected last, because an event rebuilds the page through m_param. An Init that fails
    // earlier leaves no sink behind.
    m_deviceSink.Connect(this);
    return S_OK;
}

HRESULT ClOrvGuiDocDbList::InitialUpdate(BYTE* data, LONG length)
{
    return SUCCEEDED(ClOrvGuiHDoc::InitialUpdate(data, length)) ? S_OK : E_FAIL;
}

bool ClOrvGuiDocDbList::ReadTemplate(std::string* out)
{
    IStream* stream = nullptr;
    CString storageName;
    m_param.GetStream(&stream, &storageName);
    if (!stream)
        return false;
    // Pictures and links of the page are found in the template's storage.
    m_strNameSpace = storageName;
    // A stream the parameter holds was read to its end by the last build.
    LARGE_INTEGER start{};
    STATSTG stat{};
    // The size is passed on to the generator as an int, so a template over 0x7FFFFFFF bytes is
    // refused here.
    bool read = SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) &&
                SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart <= 0x7FFFFFFF;
    if (read) {
        out->assign(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
        size_t done = 0;
        // Read may return fewer bytes than asked for: a 10-byte template can arrive as 6 and then
        // 4. A count of 0 ends the loop early and makes the result false. An empty template skips
        // the loop and counts as read.
        while (done < out->size()) {
            ULONG count = 0;
            const HRESULT hr = stream->Read(out->data() + done, static_cast<ULONG>(out->size() - done), &count);
            if (FAILED(hr) || count == 0)
                break;
            done += count;
        }
        read = done == out->size();
    }
    stream->Release();
    return read;
}

HRESULT ClOrvGuiDocDbList::BuildPage()
{
    ISrvIniData* ini = m_param.GetIni();
    if (!ini)
        return E_FAIL;
    std::string bytes;
    DWORD flags = 0;
    {
        // The guard's scope covers just the reads that depend on the object's section: the
        // template and the three settings.
        IniSectionGuard keep(ini);
        ini->SetSection(&m_section);
        if (!ReadTemplate(&bytes))
            return E_FAIL;
        flags = OrvDbListFlags(SfcReadIniText(ini, "StripeDbList", "1"), SfcReadIniText(ini, "ShowEmptyGroups", "1"),
                               SfcReadIniText(ini, "GroupDbList", "0"));
    }
    // The generator fills a local string, so when it fails the previous page text and stream stay
    // in place.
    CString page;
    if (!OvcInsertDbList(bytes.data(), static_cast<int>(bytes.size()), ClOrvParam::GetSMaster(), nullptr, flags,
                         &page))
        return E_FAIL;
    // The viewer may still read the old page's stream: it has its own text.
    m_strPage = page;
    ComRelease(m_pOutStream);
    m_pOutStream = new ClOrvPageStream(m_strPage);
    return S_OK;
}

HRESULT ClOrvGuiDocDbList::OnDeviceChange(int, int type, int)
{
    // Another drive type comes back as the result itself: type 3 returns 3, which SUCCEEDED
    // accepts although nothing was rebuilt.
    if (type != kOrvCdRomDrive)
        return type;
    HRESULT hr = BuildPage();
    // The viewer is reloaded only after a successful build.
    if (SUCCEEDED(hr))
        hr = InitialUpdate(nullptr, 0);
    return hr;
}

BOOL ClOrvGuiDocDbList::OnDriveEvent(AFX_EVENT* event)
{
    int drive = 0;
    int type = 0;
    int state = 0;
    if (OrvDriveEventArgs(event, &drive, &type, &state))
        OnDeviceChange(drive, type, state);
    return TRUE;
}

void ClOrvGuiDocDbList::OnDocumentComplete()
{
    ClOrvGuiHDoc::OnDocumentComplete();
    // The host receives a pointer to the text, so the title is kept in a member and not in a local
    // string.
    if (m_pBrowser && SUCCEEDED(m_pBrowser->GetTitle(&m_strTitle)))
        SendMsg(WM_SFC_USERCOMMAND, SFC_UCMD_SET_TITLE, reinterpret_cast<LPARAM>(m_strTitle.GetString()));
}
