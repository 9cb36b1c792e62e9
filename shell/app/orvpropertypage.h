// ClOrvPropertyPage: the GUI shell's page of the program's options dialog,
// "Вид списка документов:" with a drop-down list of the document lists'
// display styles that the configuration offers (ClOrvStyleChoices,
// "shell/app/orvstylechoices.h", holds the rules; the page shows them).
//
// Made by the options page's class object (CLSID_OrvPropertyPage,
// "shell/app/guiapp.h") as the options dialog asks for it; its dialog (782)
// and title (string 54267) are this library's resources whichever module's
// resources are current when it is made. It works on the application's
// storage master. GUI thread only.
#pragma once

#include "classlib/ui/sfcpropertypage.h"
#include "platform/ui/uicombobox.h"
#include "shell/app/orvstylechoices.h"

struct SFC_MANAGE_RESOURCE;

class ClOrvPropertyPage : public ClOlePropertyPage {
    DECLARE_DYNCREATE(ClOrvPropertyPage)

public:
    static constexpr UINT IDD = 782;
    static constexpr UINT IDS_CAPTION = 54267;
    static constexpr int IDC_STYLE_LIST = 20527;

    ClOrvPropertyPage();

    void DoDataExchange(CDataExchange* dx) override;
    // Fills the list; 0 (the focus is left where it is).
    BOOL OnInitDialog() override;
    // Applies the selected entry; 0.
    long OnApply() override;

    CComboBox& GetStyleList() { return m_styleList; }
    const ClOrvStyleChoices& GetChoices() const { return m_choices; }

private:
    // Made while the library's resources are current.
    explicit ClOrvPropertyPage(const SFC_MANAGE_RESOURCE& own);

    CComboBox m_styleList;
    ClOrvStyleChoices m_choices;
};
