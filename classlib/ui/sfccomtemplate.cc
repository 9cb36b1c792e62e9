/*
 * Looks up templates by item key and works on the windows each one lists. Both walks over
 * m_pWndList stop at the first null handle, so a list without that terminator would be read past
 * its end. The array deletes what it holds, so a pointer given to Add must come from new and be
 * added once.
 */
#include "classlib/ui/sfccomtemplate.h"

#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiwnd.h"

BOOL ClSfcComTemplate::IsAppropriate(HWND window) const
{
    if (window == nullptr)
        return FALSE;
    for (HWND* each = m_pWndList; *each != nullptr; ++each) {
        if (*each == window)
            return TRUE;
    }
    return FALSE;
}

void ClSfcComTemplate::ListDelete()
{
    for (HWND* each = m_pWndList; *each != nullptr; ++each) {
        // Only live windows of this process are followed.
        if (CWnd* wnd = CWnd::FromHandlePermanent(*each))
            wnd->DestroyWindow();
        else if (wxWindow* window = UiFindWindow(*each))
            window->Destroy();
    }
}

ClSfcArrComTemplates::~ClSfcArrComTemplates()
{
    for (ClSfcComTemplate* item : m_items)
        delete item;
}

int ClSfcArrComTemplates::Add(ClSfcComTemplate* item)
{
    m_items.push_back(item);
    return GetSize() - 1;
}

ClSfcComTemplate* ClSfcArrComTemplates::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)] : nullptr;
}

int ClSfcArrComTemplates::Find(void* item)
{
    for (int i = 0; i < GetSize(); ++i) {
        if (m_items[static_cast<size_t>(i)]->IsEqualItem(item))
            return i;
    }
    return -1;
}

void ClSfcArrComTemplates::RemoveTemplate(void* item)
{
    const int index = Find(item);
    if (index < 0)
        return;
    delete m_items[static_cast<size_t>(index)];
    // Later templates move down one place: after removing index 1, the former index 2 is found at
    // 1, so indexes kept by callers go stale.
    m_items.erase(m_items.begin() + index);
}
