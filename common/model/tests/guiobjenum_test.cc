// The GUI objects of a window from a configuration section: one object per
// sub-section made from its server file with the navigation parameter as
// its initialisation data, objects that cannot be made left out, the
// enumeration root taken from the parameter's attached object or made, the
// current section kept, and the failures (no section, no sub-sections, no
// object at all, missing arguments) answering E_FAIL with a null result.
#include <gtest/gtest.h>

#include <string>

#include "classlib/services/srvenum.h"
#include "common/model/guiobjenum.h"
#include "common/model/orvparam.h"
#include "common/model/tests/guiobjserver/guiobjserver.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/win/module.h"

namespace {

const std::string kServer = "{5E2B7C11-8A40-4D2F-B1A3-6C9D0E7F1A24},OrvTestGuiObjServer.dll\n";

GuiObjServerLog Log()
{
    GuiObjServerLog log{-1, nullptr};
    HMODULE server = LoadLibraryA("OrvTestGuiObjServer.dll");
    if (auto get = reinterpret_cast<GuiObjServerGetLogFn>(GetProcAddress(server, "GuiObjServerGetLog")))
        get(&log);
    return log;
}

// An attached object of a navigation parameter.
class ClAttached : public IUnknown {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    ULONG m_refs = 1;
};

class GuiObjEnum : public ::testing::Test {
protected:
    GuiObjEnum()
        : m_ini("Root", "[Root]\nGui = [Gui]\nEmpty = [EmptyGui]\nUnmade = [Unmade]\nRootOnly = [RootOnly]\n"
                        "[Gui]\n"
                        "[Gui\\One]\nCLSID = " + kServer +
                            "[Gui\\Root]\nIsEnumRoot = yes\nCLSID = " + kServer +
                            "[Gui\\Unknown]\nCLSID = {00000000-0000-0000-0000-0000000000AB},OrvTestGuiObjServer.dll\n"
                            "[Gui\\NoServer]\nCLSID = {5E2B7C11-8A40-4D2F-B1A3-6C9D0E7F1A24},NoSuchServer.dll\n"
                            "[Gui\\Two]\nCLSID = " + kServer +
                            "[EmptyGui]\nx = 1\n"
                            "[Unmade]\n[Unmade\\A]\nCLSID = {00000000-0000-0000-0000-0000000000AB},OrvTestGuiObjServer.dll\n"
                            "[RootOnly]\n[RootOnly\\R]\nIsEnumRoot = 1\nCLSID = " + kServer)
    {
    }
    ~GuiObjEnum() override { EXPECT_EQ(Log().liveObjects, 0); }

    static IUnknown* Parent(ISrvEnum* list)
    {
        IUnknown* parent = nullptr;
        list->GetParent(&parent);
        if (parent)
            parent->Release();
        return parent;
    }

    OrvParamTestIni m_ini;
    ClOrvParam m_param;
};

TEST_F(GuiObjEnum, OneObjectPerSubSectionAndTheAttachedRoot)
{
    ClAttached attached;
    m_param.SetObj(&attached);
    LPCSTR before = nullptr;
    m_ini.Get()->GetSectionPath(&before);
    const std::string sectionBefore = before;

    ISrvEnum* list = reinterpret_cast<ISrvEnum*>(1);
    ASSERT_EQ(OvcGetGuiObjEnum(m_ini.Get(), "Gui", &m_param, &list), S_OK);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);  // One and Two; the unknown class and the missing server left out
    EXPECT_EQ(Parent(list), &attached);
    EXPECT_EQ(Log().liveObjects, 2);
    EXPECT_EQ(Log().lastInitData, &m_param);
    IUnknown* item = nullptr;
    ASSERT_EQ(list->QueryItems(IID_ISrvGuiObj, reinterpret_cast<void**>(&item)), S_OK);
    item->Release();

    LPCSTR after = nullptr;
    m_ini.Get()->GetSectionPath(&after);
    EXPECT_EQ(std::string(after), sectionBefore);
    list->Release();
    m_param.SetObj(nullptr);
    EXPECT_EQ(attached.m_refs, 1u);
}

TEST_F(GuiObjEnum, WithoutAnAttachedObjectTheRootIsMade)
{
    ISrvEnum* list = nullptr;
    ASSERT_EQ(OvcGetGuiObjEnum(m_ini.Get(), "Gui", &m_param, &list), S_OK);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_NE(Parent(list), nullptr);
    EXPECT_EQ(Log().liveObjects, 3);
    list->Release();
}

TEST_F(GuiObjEnum, Failures)
{
    struct Case {
        const char* section;
        bool withIni;
        bool withParam;
    };
    const Case cases[] = {
        {"Empty", true, true},     // no sub-sections
        {"Unmade", true, true},    // no object could be made
        {"RootOnly", true, true},  // a root but no item
        {"Nowhere", true, true},   // no such section
        {nullptr, true, true},
        {"Gui", false, true},
        {"Gui", true, false},
    };
    for (const Case& c : cases) {
        ISrvEnum* list = reinterpret_cast<ISrvEnum*>(1);
        EXPECT_EQ(OvcGetGuiObjEnum(c.withIni ? m_ini.Get() : nullptr, c.section, c.withParam ? &m_param : nullptr,
                                   &list),
                  E_FAIL)
            << (c.section ? c.section : "(null)");
        EXPECT_EQ(list, nullptr);
    }
    EXPECT_EQ(OvcGetGuiObjEnum(m_ini.Get(), "Gui", &m_param, nullptr), E_FAIL);
}

}  // namespace
