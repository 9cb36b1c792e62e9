/*
 * Answers a folder's names by asking the reference book of the attribute at the moment of the
 * call. No name is kept here, so a new handle from SetCurrentFolder shows in the next name asked
 * for.
 */
#include "storage/objects/tavname.h"

#include "engine/folders/accessfolder.h"
#include "engine/attrib/attribbase.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClTavName, ClTavAttrib)

BEGIN_INTERFACE_MAP(ClTavName, ClTavAttrib)
    INTERFACE_PART(ClTavName, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClTavName, IID_ISrvName, Name)
END_INTERFACE_MAP()

HRESULT ClTavName::SetCurrentFolder(uint32_t folder)
{
    m_hCurrentFolder = folder;
    return S_OK;
}

uint32_t ClTavName::GetCurrentFolder()
{
    return m_hCurrentFolder;
}

const char* ClTavName::GetFolderName()
{
    // The attribute and its book are tested in turn, so the lack of either gives a null name.
    ACCESS_FOLDER* book = m_pAttrib ? m_pAttrib->GetAccRefBook() : nullptr;
    return book ? book->GetFolderName(m_hCurrentFolder) : nullptr;
}

IMPLEMENT_INTERFACE_UNKNOWN(ClTavName, Name)

LPCSTR ClTavName::XName::GetName()
{
    // Switches to this module's state for the length of the call; the previous state returns when
    // the method ends.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavName, Name)
    return pThis->GetFolderName();
}

LPCSTR ClTavName::XName::GetFullName()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavName, Name)
    return pThis->GetFolderName();
}

LPCSTR ClTavName::XName::GetShortName()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavName, Name)
    return pThis->GetFolderName();
}
