/*
 * Registers three kinds of folder document for dynamic creation and gives the find kind its own
 * behaviour. That kind deletes its query folders when it is destroyed, extends the flags of
 * parameters that carry highlight data, and turns an open-folder notification into a new-query
 * request to the view's frame.
 */
#include "guiobjects/orvguikinds.h"

#include <cstring>

#include "common/model/coord.h"
#include "common/model/orvparam.h"
#include "guiobjects/orvnavnotify.h"

IMPLEMENT_DYNCREATE(ClOrvGuiClass, ClOrvFolderDoc)
IMPLEMENT_DYNCREATE(ClOrvGuiFolio, ClOrvFolderDoc)
IMPLEMENT_DYNCREATE(ClOrvGuiFind, ClOrvFolderDoc)

namespace {

constexpr DWORD kHighlightData = 0x1000;
constexpr DWORD kHighlightShown = 0x100 | 0x200;
constexpr int kWriteAccess = 3;

}  // namespace

ClOrvGuiFind::~ClOrvGuiFind()
{
    RemoveQueryFolders();
}

bool ClOrvGuiFind::IsQueryFolderName(LPCSTR name)
{
    if (!name)
        return false;
    // The length is tested first, so positions 3 and 6 lie inside the text. "<12/05/99 10:30>" has
    // 16 characters and passes.
    const size_t length = std::strlen(name);
    return length >= 15 && length <= 19 && name[0] == '<' && name[length - 1] == '>' && name[3] == '/' &&
           name[6] == '/';
}

void ClOrvGuiFind::RemoveQueryFolders()
{
    if (!m_pFolder || !m_pAttr || m_pFolder->GetAccess() != kWriteAccess)
        return;
    const ULONG root = m_pFolder->GetRootFolder();
    DBA_ARRAY folders;
    if (SUCCEEDED(m_pFolder->GetSubFolders(root, &folders, FALSE))) {
        for (INT_PTR i = folders.GetSize() - 1; i >= 0; --i) {
            // The folder must be made current before m_pAttr is read, since the name tested is
            // that of the current folder.
            if (SUCCEEDED(m_pFolder->SetCurrentFolder(folders[i])) &&
                IsQueryFolderName(m_pAttr->GetValueText(';')))
                m_pFolder->DeleteFolder(root, folders[i]);
        }
    }
    m_pFolder->Flush();
}

void ClOrvGuiFind::AdjustParam(ClOrvParam* param)
{
    // Adds 0x300 when 0x1000 is set: 0x1040 becomes 0x1340, while 0x40 stays 0x40.
    if (param->m_dwParamFlags & kHighlightData)
        param->m_dwParamFlags |= kHighlightShown;
}

BOOL ClOrvGuiFind::OnKindNotify(UINT id, UINT code, LPARAM data, LRESULT* result)
{
    if (code != ORV_NOTIFY_OPEN_FOLDER)
        return FALSE;
    const auto* record = reinterpret_cast<const ORV_OPEN_FOLDER*>(data);
    // A null record or a zero value posts nothing and only asks whether the view exists.
    if (record && record->m_value)
        *result = PostToViewFrame(id, SFC_UCMD_NEW_QUERY, static_cast<LPARAM>(record->m_value), nullptr) ? 1 : 0;
    else
        *result = HasView(id) ? 1 : 0;
    return TRUE;
}
