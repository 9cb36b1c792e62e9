#include "shell/app/orvpropertypage.h"

#include "classlib/services/sfcwin.h"
#include "platform/win/module.h"
#include "shell/app/guiapp.h"

namespace {

HINSTANCE OwnModule()
{
    return ModuleFromAddress(reinterpret_cast<const void*>(&OwnModule));
}

}  // namespace

IMPLEMENT_DYNCREATE(ClOrvPropertyPage, ClOlePropertyPage)

// The base takes the resources current while it is made: the switch lives
// until the delegated constructor has run.
ClOrvPropertyPage::ClOrvPropertyPage() : ClOrvPropertyPage(SFC_MANAGE_RESOURCE(OwnModule()))
{
}

ClOrvPropertyPage::ClOrvPropertyPage(const SFC_MANAGE_RESOURCE&) : ClOlePropertyPage(IDD, IDS_CAPTION)
{
}

void ClOrvPropertyPage::DoDataExchange(CDataExchange* dx)
{
    ClOlePropertyPage::DoDataExchange(dx);
    // A page shown again has a new control.
    CWnd* control = GetDlgItem(IDC_STYLE_LIST);
    if (control != nullptr && m_styleList.m_hWnd != control->m_hWnd) {
        m_styleList.Detach();
        m_styleList.Attach(control->m_hWnd);
    }
}

BOOL ClOrvPropertyPage::OnInitDialog()
{
    ClOlePropertyPage::OnInitDialog();
    m_styleList.ResetContent();
    m_choices.Fill(GuiApp().StorageMaster());
    for (int i = 0; i < m_choices.GetCount(); ++i)
        m_styleList.AddString(m_choices.GetText(i));
    m_styleList.SetCurSel(m_choices.GetSelection());
    return FALSE;
}

long ClOrvPropertyPage::OnApply()
{
    // Without the page's window no entry is read: CB_ERR.
    m_choices.Apply(GuiApp().StorageMaster(), m_styleList.GetCurSel());
    return 0;
}
