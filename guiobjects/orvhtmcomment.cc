// ClOrvHtmComment: the file storage of the pictures, the comment's stream
// and its loading.
#include "guiobjects/orvhtmcomment.h"

#include <cstdlib>

#include "classlib/services/sfcwin.h"
#include "classlib/services/srvname.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uimessage.h"
#include "contracts/tavinterfaces.h"

IMPLEMENT_DYNCREATE(ClOrvHtmComment, ClOrvGuiHtm)

namespace {

constexpr WPARAM kActivated = 1;  // WA_ACTIVE
// The name a comment given as text is loaded under: the text itself is
// markup, not an address.
constexpr char kCommentPath[] = "$$OrvComment$$.html";

}  // namespace

ClOrvHtmComment::ClOrvHtmComment() = default;

ClOrvHtmComment::~ClOrvHtmComment() = default;

HRESULT ClOrvHtmComment::Init(LPBYTE data, int length)
{
    if (FAILED(ClOrvGuiHtm::Init(data, length)))
        return E_FAIL;
    const long id = std::strtol(SfcReadIniText(m_pIni, "StorageDocID", "-1"), nullptr, 10);
    if (id <= 0 || id > 0xFFFF)
        return S_OK;
    TavStorage* storage = nullptr;
    TavFileStorage* files = nullptr;
    const char* name = nullptr;
    if (SUCCEEDED(m_pIni->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&storage))) && storage &&
        SUCCEEDED(storage->GetFileStorage(static_cast<unsigned short>(id), &files)) && files &&
        SUCCEEDED(files->GetStorageName(&name)) && name)
        m_strNameSpace = name;
    if (files)
        files->Release();
    if (storage)
        storage->Release();
    return S_OK;
}

HRESULT ClOrvHtmComment::Update(SFC_GUIUPDATE* record, UINT length)
{
    LPCSTR text = nullptr;
    if (record && length >= sizeof(SFC_GUIUPDATE))
        text = reinterpret_cast<LPCSTR>(record->lHint);
    return ShowComment(ClOrvCStrimParam(text));
}

HRESULT ClOrvHtmComment::ShowComment(const ClOrvCStrimParam& comment)
{
    // Emptied first: a copy keeps its own stream when the other has none.
    m_comment.Set(nullptr, nullptr);
    m_comment = comment;
    ComRelease(m_pOutStream);
    if (IStream* stream = m_comment.GetStream()) {
        stream->AddRef();
        m_pOutStream = stream;
    } else if (FAILED(m_comment.CreateStream(&m_pOutStream))) {
        m_pOutStream = nullptr;
    }
    // The viewer's own reload would show the old comment: the new one is
    // loaded instead.
    return InitialUpdate(nullptr, 0);
}

LPCSTR ClOrvHtmComment::GetLocalPath()
{
    const bool ownText = m_comment.GetObj() && static_cast<IUnknown*>(m_comment.GetStream()) == m_comment.GetObj();
    return ownText ? kCommentPath : m_comment.GetName().GetString();
}

HRESULT ClOrvHtmComment::InitialUpdate(BYTE* data, LONG length)
{
    if (!m_pBrowser || !m_pOutStream || FAILED(m_pBrowser->Load(GetLocalPath(), m_strNameSpace, m_pOutStream)))
        return E_FAIL;
    return SUCCEEDED(ClOrvGuiHtm::InitialUpdate(data, length)) ? S_OK : E_FAIL;
}

void ClOrvHtmComment::OnDocumentComplete()
{
    // The loading flag is left as it is: the comment pane never asks it.
    if (HWND frame = SfcGetParentFrame(m_hHostWnd))
        UiPostMessage(frame, WM_ACTIVATE, kActivated, 0);
}
