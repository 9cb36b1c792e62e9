// ClOrvListNavigator: the object id aggregate, Init's frame, the shared
// list pane, the binder and favourites commands and the binding let go.
#include "guiobjects/orvlistnavigator.h"

#include "classlib/services/sfccreate.h"
#include "classlib/services/srvobjid.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/model/orvguibookmark.h"
#include "common/model/orvparam.h"
#include "guiobjects/orvlistsupport.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNAMIC(ClOrvListNavigator, ClDoc)

ClOrvListNavigator::ClOrvListNavigator()
{
    AfxOleLockApp();
}

ClOrvListNavigator::~ClOrvListNavigator()
{
    ComRelease(m_pObjID);
    AfxOleUnlockApp();
}

BOOL ClOrvListNavigator::OnCreateAggregates()
{
    return SUCCEEDED(SfcNewInstance(RUNTIME_CLASS(ClSfcObjID), GetControllingUnknown(), IID_IUnknown,
                                    reinterpret_cast<void**>(&m_pObjID), SfcNoInitData(), 0)) &&
           m_pObjID;
}

HRESULT ClOrvListNavigator::Init(const ClOrvParam* param)
{
    ISrvIniData* ini = param ? param->GetIni() : nullptr;
    if (!ini || !m_pObjID)
        return E_FAIL;
    // A second Init starts over.
    DestroyGui();
    Forget();
    ini->AddRef();
    m_pIni = ini;
    IniSectionGuard back(ini);
    const HRESULT hr = Bind(param);
    if (FAILED(hr))
        Forget();
    return hr;
}

bool ClOrvListNavigator::EnterSection() const
{
    return m_pIni && m_section.m_pOwner && SUCCEEDED(m_pIni->SetSection(&m_section));
}

HRESULT ClOrvListNavigator::MakeList(LPCSTR style)
{
    IniSectionGuard back(m_pIni);
    if (!EnterSection())
        return E_FAIL;
    return OrvMakeListPane(m_pIni, &m_section, style, &m_pListObj, &m_pList, &m_pListSearch);
}

void ClOrvListNavigator::ReleaseList()
{
    OrvReleaseListPane(&m_pListObj, &m_pList, &m_pListSearch);
}

void ClOrvListNavigator::ReleaseBinding()
{
    OrvDisconnectMarks(&m_hOverlayImages, &m_pMarks, &m_pMarkSink);
    ComRelease(m_pSaverOptions);
    ComRelease(m_pSaver);
    if (m_pIni) {
        if (m_dwStyleCookie)
            m_pIni->Unadvise(m_dwStyleCookie);
        if (m_section.m_pOwner)
            m_pIni->CloseSection(&m_section);
    }
    m_dwStyleCookie = 0;
    ComRelease(m_pIni);
}

void ClOrvListNavigator::OnAddToBinder()
{
    SendSelectionTo(m_pDlgBinder);
}

void ClOrvListNavigator::OnAddToFavorites()
{
    SendSelectionTo(m_pDlgFavorites);
}

void ClOrvListNavigator::TestSetSaver(OrvISaveFolderWriter* saver)
{
    if (saver)
        saver->AddRef();
    ComRelease(m_pSaver);
    m_pSaver = saver;
}
