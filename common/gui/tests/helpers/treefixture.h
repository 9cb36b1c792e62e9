// The folder tree tests' fixture: a kit view holding
//   1 "Корень"
//   +- 2 "Вторая"          (its own sub-folder 5 "Глубже", which has 6 "Дно")
//   +- 3 "Альфа"           (mark 2)
//   +- 4 "Бета"
// and a recording tree made on the section "Tree" of a configuration whose
// "_Attrib" names the kit's name attribute (TypeId 1). Start runs Init and
// InitialUpdate through the host, shows the tree (without a window: the
// items are told they are shown) and delivers the posts, so the root's
// first level is loaded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "common/gui/tests/helpers/treekit.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/model/tests/orvparamtestini.h"

class TreeFixture : public ::testing::Test {
protected:
    TreeFixture()
    {
        m_view->AddFolder(0, 1, "Корень");
        m_view->AddFolder(1, 2, "Вторая");
        m_view->AddFolder(1, 3, "Альфа", 2);
        m_view->AddFolder(1, 4, "Бета");
        m_view->AddFolder(2, 5, "Глубже");
        m_view->AddFolder(5, 6, "Дно");
    }
    ~TreeFixture() override
    {
        // As the host does: the view's connection holds the tree until then.
        m_tree->DestroyGui();
        m_tree->InternalRelease();
        m_host->Release();
        m_view->Release();
        if (m_ini)
            SfcSetSilentMode(m_wasSilent);
    }

    static std::string Text(const std::string& mode = "")
    {
        return "[Tree]\n_Attrib = [Names]\n" + (mode.empty() ? std::string() : "Mode = " + mode + "\n") +
               "[Names]\nTypeId = 1\nCLSID = " + GuiKitAttrClsid() + "\n";
    }
    HRESULT Init(const std::string& text = Text())
    {
        m_ini = std::make_unique<OrvParamTestIni>("Tree", text);
        // Boxes go to the tests' scripted hook.
        m_wasSilent = SfcSetSilentMode(FALSE);
        return m_tree->Init(reinterpret_cast<BYTE*>(m_ini->Get()), 0);
    }
    void Start(const std::string& text = Text(), bool shown = true)
    {
        ASSERT_EQ(Init(text), S_OK);
        ASSERT_EQ(m_tree->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<ISrvGetInterface*>(m_host)), 0), S_OK);
        if (shown) {
            m_tree->Items().SetShown(true);
            m_tree->Deliver();
        }
        m_root = m_tree->GetRootItem();
        m_tree->m_notes.clear();
    }
    HTREEITEM Node(DWORD folder) { return m_tree->FindItem(folder, TVI_ROOT, TRUE); }
    ClGuiKitAttr* NameAttribute() const
    {
        for (ClGuiKitAttr* attr : ClGuiKitAttr::Alive())
            if (attr->m_nTypeId == 1)
                return attr;
        return nullptr;
    }

    ClTreeKitView* m_view = new ClTreeKitView;
    ClTreeKitHost* m_host = new ClTreeKitHost(m_view);
    ClTreeKitTree* m_tree = new ClTreeKitTree;
    std::unique_ptr<OrvParamTestIni> m_ini;
    BOOL m_wasSilent = FALSE;
    HTREEITEM m_root = nullptr;
};
