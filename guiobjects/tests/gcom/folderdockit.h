// The folder documents' test fixture: a configuration written from a
// document section's keys (with the kit's folder object, the GUI kit's
// attribute and two navigator sections by default), a base entry over it
// that navigation parameters are bound to, and documents made as their
// factory makes them (aggregate included, no Init). TearDown shows that
// every document, navigator, storage object and lock went away.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/gui/tests/kit/guikitattr.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "common/model/tests/orvparamtestini.h"
#include "guiobjects/orvfolderdoc.h"
#include "guiobjects/tests/gcom/navkit.h"
#include "platform/framework/olelock.h"

// Keys of [Doc] that every case shares unless it says otherwise.
inline std::string FolderDocSections(const std::string& docKeys, const std::string& folderKeys = "",
                                     const std::string& moreSections = "")
{
    return "[Base]\nDBName = Тестовая база\n"
           "[Doc]\nBase = [Base]\nObjID = Classes\nName = Рубрикатор\n" +
           docKeys +
           "[Folder]\nCLSID = " + GuiNavFolderClsid() + "\nUpdated = 0\n" + folderKeys +
           "[Attrib]\nCLSID = " + GuiKitAttrClsid() + "\nTypeId = 1\n"
           "[NavPilot]\nObjID = PilotNav\nCLSID = " + GuiNavClsid(GuiNavKind::full) + "\n"
           "[NavTree]\nObjID = Tree\nCLSID = " + GuiNavClsid(GuiNavKind::nostate) + "\n" + moreSections;
}

// The usual document keys: style " Pilot  Nav ", both storage objects and
// the two navigators.
inline std::string FolderDocKeys(const std::string& extra = "")
{
    return "NavigatorStyle =  Pilot  Nav \n_Object = [Folder]\n_Attrib = [Attrib]\n"
           "_NavigatorStyle_1 = [NavPilot]\n_NavigatorStyle_2 = [NavTree]\n" +
           extra;
}

class ClFolderDocTest : public ::testing::Test {
protected:
    void SetUp() override { m_locks = AfxOleGetLockCount(); }
    void TearDown() override
    {
        Drop();
        EXPECT_TRUE(ClGuiNavigator::Alive().empty());
        EXPECT_TRUE(ClGuiNavFolder::Alive().empty());
        EXPECT_TRUE(ClGuiKitAttr::Alive().empty());
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }
    // The configuration, and a parameter bound to its [Base] with the
    // object path "{base}"; [Doc] is current.
    void Configure(const std::string& text)
    {
        m_param.reset();
        m_base.reset();
        m_ini = std::make_unique<OrvParamTestIni>("Doc", text);
        m_base = std::make_unique<ClNfDataBase>();
        ClSrvIniSection section;
        {
            IniSectionGuard keep(Ini());
            ASSERT_EQ(Ini()->SetSection("Base"), S_OK);
            ASSERT_EQ(Ini()->GetCurrentSection(&section), S_OK);
        }
        ASSERT_EQ(m_base->Init(&section, Ini()), 1);
        m_param = std::make_unique<ClOrvParam>();
        m_param->m_pDb = m_base.get();
        m_param->m_dwParamFlags = ClOrvParam::kBaseBound;
        m_param->m_strObjPrefix = "{base}";
        m_param->m_strObjPath = "{base}";
        ASSERT_EQ(Ini()->ResetSection(), S_OK);
    }
    // A document of the class (made as its factory makes it) in m_doc.
    void Make(ClOrvFolderDoc* doc)
    {
        Drop();
        m_doc = doc;
        ASSERT_TRUE(m_doc->OnCreateAggregates());
    }
    void Make() { Make(new ClOrvFolderDoc); }
    HRESULT Init(const ClOrvParam* param)
    {
        auto* init = static_cast<ISrvInitInstance*>(m_doc->GetInterface(&IID_ISrvInitInstance));
        return init->Init(reinterpret_cast<LPBYTE>(const_cast<ClOrvParam*>(param)), 0);
    }
    // Configure, Make and Init on the usual keys plus extra.
    void Ready(const std::string& extra = "", const std::string& folderKeys = "")
    {
        Configure(FolderDocSections(FolderDocKeys(extra), folderKeys));
        Make();
        ASSERT_EQ(Init(m_param.get()), S_OK);
    }
    void Drop()
    {
        if (m_doc)
            m_doc->InternalRelease();
        m_doc = nullptr;
    }
    ISrvIniData* Ini() const { return m_ini->Get(); }
    std::string CurrentSection() const
    {
        LPCSTR name = nullptr;
        Ini()->GetSectionInfo(&name, nullptr);
        return name ? name : "";
    }
    std::string Value(LPCSTR section, LPCSTR key) const
    {
        IniSectionGuard keep(Ini());
        LPCSTR value = nullptr;
        if (FAILED(Ini()->ResetSection()) || FAILED(Ini()->SetSection(section)) ||
            FAILED(Ini()->GetKeyValue(key, &value, "<missing>")))
            return "<unreadable>";
        return value;
    }

    LONG m_locks = 0;
    std::unique_ptr<OrvParamTestIni> m_ini;
    std::unique_ptr<ClNfDataBase> m_base;
    std::unique_ptr<ClOrvParam> m_param;
    ClOrvFolderDoc* m_doc = nullptr;
};
