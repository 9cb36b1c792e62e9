// Names and object ids read from sections of the configuration fixture
// (testdata/ini/enum/objects.ini): the defaults (full name = name, object
// id = class id, everything empty in an empty section), ISrvName answered
// by an object-id object with the same texts, a failed Init that changes
// nothing, slots that reach a derived class's overrides, and icons: none
// without the window layer's hook; with it, loaded from "ObjIcon", handed
// out as copies the caller destroys, and destroyed with the object.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "classlib/services/srvobjid.h"
#include "classlib/services/srvobjidicon.h"
#include "classlib/services/tests/ini_testutil.h"

namespace {

// An object of runtimeClass made from the fixture's section at path, asked for iid.
template <class Interface>
Interface* MakeFromSection(initest::IniObject& ini, const CRuntimeClass* runtimeClass, LPCSTR path, REFIID iid)
{
    ini->ResetSection();
    EXPECT_EQ(ini->SetSubSection(path), S_OK) << path;
    Interface* made = nullptr;
    EXPECT_EQ(ini->NewInstance(runtimeClass, nullptr, iid, reinterpret_cast<void**>(&made), nullptr, nullptr, 0),
              S_OK)
        << path;
    return made;
}

// The window layer's icon functions, recorded: handles are addresses in a
// private array, so each load and copy gives a new one.
struct IconRecord {
    std::vector<std::string> loaded;
    std::set<HICON> alive;
    char handles[64] = {};
    int next = 0;
} g_icons;

HICON NewIconHandle()
{
    HICON icon = reinterpret_cast<HICON>(&g_icons.handles[g_icons.next++]);
    g_icons.alive.insert(icon);
    return icon;
}

const SFC_ICON_HOOK kRecordingIcons = {
    [](LPCSTR description) -> HICON {
        g_icons.loaded.push_back(description);
        return NewIconHandle();
    },
    [](HICON icon) -> HICON { return g_icons.alive.count(icon) ? NewIconHandle() : nullptr; },
    [](HICON icon) { EXPECT_EQ(g_icons.alive.erase(icon), 1u) << "destroyed twice or never made"; },
};

class IconHookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_icons = IconRecord{};
        SfcSetIconHook(&kRecordingIcons);
    }
    void TearDown() override
    {
        EXPECT_TRUE(SfcSetIconHook(nullptr));
        EXPECT_TRUE(g_icons.alive.empty()) << "an icon was never destroyed";
    }
};

// Answers its own name through the virtual operation.
class ClRenamed : public ClSfcObjID {
    DECLARE_DYNCREATE(ClRenamed)

public:
    LPCSTR GetName() override { return "renamed"; }
    LPCSTR GetObjID() override { return "own id"; }
};
IMPLEMENT_DYNCREATE(ClRenamed, ClSfcObjID)

}  // namespace

TEST(ClSfcObjID, NamesAndIdsFromSectionsWithTheirDefaults)
{
    initest::IniObject ini(initest::EnumFixtureInit());
    ASSERT_EQ(ini.InitResult(), S_OK);
    struct Case {
        const char* section;
        const char* name;
        const char* fullName;
        const char* shortName;
        const char* classId;
        const char* objId;
    } cases[] = {
        {"Objects\\Card", "Карточка", "Карточка документа", "Карт.", "Orv.Card", "Orv.Card.2"},
        {"Objects\\Plain", "Простой", "Простой", "", "Orv.Plain", "Orv.Plain"},
        {"Objects\\Bare", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        ISrvObjID* object = MakeFromSection<ISrvObjID>(ini, RUNTIME_CLASS(ClSfcObjID), c.section, IID_ISrvObjID);
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetName(), c.name) << c.section;
        EXPECT_STREQ(object->GetFullName(), c.fullName) << c.section;
        EXPECT_STREQ(object->GetShortName(), c.shortName) << c.section;
        EXPECT_STREQ(object->GetClassID(), c.classId) << c.section;
        EXPECT_STREQ(object->GetObjID(), c.objId) << c.section;
        EXPECT_EQ(object->GetIcon(), nullptr) << "no icon without the window layer";

        ISrvName* names = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_ISrvName, reinterpret_cast<void**>(&names)), S_OK);
        EXPECT_EQ(names->GetName(), object->GetName()) << "the same object's texts";
        EXPECT_EQ(names->GetFullName(), object->GetFullName());
        names->Release();
        object->Release();
    }
    ISrvName* plain = MakeFromSection<ISrvName>(ini, RUNTIME_CLASS(ClSfcName), "Objects\\Plain", IID_ISrvName);
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->GetFullName(), "Простой");
    void* none = plain;
    EXPECT_EQ(plain->QueryInterface(IID_ISrvObjID, &none), E_NOINTERFACE);
    plain->Release();
}

TEST(ClSfcObjID, InitWithoutConfigurationFailsAndChangesNothing)
{
    initest::IniObject ini(initest::EnumFixtureInit());
    ISrvObjID* object = MakeFromSection<ISrvObjID>(ini, RUNTIME_CLASS(ClSfcObjID), "Objects\\Card", IID_ISrvObjID);
    ASSERT_NE(object, nullptr);
    ISrvInitInstance* init = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
    EXPECT_EQ(init->Init(nullptr, 0), E_FAIL);
    EXPECT_STREQ(object->GetName(), "Карточка");
    EXPECT_STREQ(object->GetClassID(), "Orv.Card");

    // Initialised again from another section: every text is replaced.
    ini->ResetSection();
    ini->SetSubSection("Objects\\Bare");
    EXPECT_EQ(init->Init(reinterpret_cast<LPBYTE>(ini->GetIniData()), 0), S_OK);
    EXPECT_STREQ(object->GetName(), "");
    EXPECT_STREQ(object->GetObjID(), "");
    init->Release();
    object->Release();
}

TEST(ClSfcObjID, InterfaceSlotsReachTheOverrides)
{
    initest::IniObject ini(initest::EnumFixtureInit());
    ISrvObjID* object = MakeFromSection<ISrvObjID>(ini, RUNTIME_CLASS(ClRenamed), "Objects\\Card", IID_ISrvObjID);
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetName(), "renamed");
    EXPECT_STREQ(object->GetObjID(), "own id");
    EXPECT_STREQ(object->GetFullName(), "Карточка документа");
    ISrvName* names = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_ISrvName, reinterpret_cast<void**>(&names)), S_OK);
    EXPECT_STREQ(names->GetName(), "renamed");
    names->Release();
    object->Release();
}

TEST_F(IconHookTest, IconsAreLoadedFromTheDescriptionAndHandedOutAsCopies)
{
    initest::IniObject ini(initest::EnumFixtureInit());
    ISrvObjID* card = MakeFromSection<ISrvObjID>(ini, RUNTIME_CLASS(ClSfcObjID), "Objects\\Card", IID_ISrvObjID);
    ISrvObjID* plain = MakeFromSection<ISrvObjID>(ini, RUNTIME_CLASS(ClSfcObjID), "Objects\\Plain", IID_ISrvObjID);
    ASSERT_TRUE(card && plain);
    EXPECT_EQ(g_icons.loaded, (std::vector<std::string>{"OrvGui.dll,#12"})) << "an empty description loads nothing";
    EXPECT_EQ(plain->GetIcon(), nullptr);

    HICON first = card->GetIcon();
    HICON second = card->GetIcon();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(g_icons.alive.size(), 3u);  // the object's own and two copies
    kRecordingIcons.pfnDestroy(first);
    kRecordingIcons.pfnDestroy(second);

    // Initialised again, the object destroys its earlier icon.
    ISrvInitInstance* init = nullptr;
    ASSERT_EQ(card->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
    ini->ResetSection();
    ini->SetSubSection("Objects\\Card");
    EXPECT_EQ(init->Init(reinterpret_cast<LPBYTE>(ini->GetIniData()), 0), S_OK);
    EXPECT_EQ(g_icons.loaded.size(), 2u);
    EXPECT_EQ(g_icons.alive.size(), 1u);
    init->Release();

    card->Release();
    plain->Release();
    EXPECT_TRUE(g_icons.alive.empty()) << "the object's icon goes with it";
}
