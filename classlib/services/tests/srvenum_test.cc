// The enumerator built the way the window builders build it: from a
// section of the configuration fixture (testdata/ini/enum/objects.ini), one
// object per sub-section created by run-time class, in order, the root one
// as the parent, a class that does not exist skipped, each item under its
// sub-section's GUID; the section it was made on comes back from it. Then
// the interface's edge cases: indexes outside the items, interfaces no item
// has, a second Init emptying it, references handed out and given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/sfccreate.h"
#include "classlib/services/srvenum.h"
#include "classlib/services/srvobjid.h"
#include "classlib/services/tests/ini_testutil.h"
#include "platform/framework/olelock.h"

namespace {

// A new enumerator initialised with ini; out holds its only reference.
ClSfcEnum* NewEnum(ISrvIniData* ini, ISrvEnum** out)
{
    auto* made = DYNAMIC_DOWNCAST(ClSfcEnum, RUNTIME_CLASS(ClSfcEnum)->CreateObject());
    EXPECT_EQ(SfcInitInstance(made->GetInterface(&IID_ISrvInitInstance), IID_ISrvEnum,
                              reinterpret_cast<void**>(out), reinterpret_cast<LPBYTE>(ini), 0),
              S_OK);
    made->InternalRelease();  // the creation reference: out keeps one
    return made;
}

// Builds the enumerator of the GUI objects listed in section: the
// sub-sections' "Class" names the run-time class, "IsEnumRoot" marks the
// parent, "ID" the GUID an item is added under. Objects that cannot be
// made are skipped. The current section is kept.
ClSfcEnum* BuildEnum(ISrvIniData* ini, LPCSTR section, ISrvEnum** out)
{
    IniSectionGuard guard(ini);
    ini->ResetSection();
    EXPECT_EQ(ini->SetSubSection(section), S_OK);
    ClSfcEnum* made = NewEnum(ini, out);
    ClSrvIniSection* subs = nullptr;
    int count = 0;
    if (FAILED(ini->GetSubSections(&subs, &count)))
        return made;
    for (int i = 0; i < count; ++i) {
        ini->SetSection(&subs[i]);
        LPCSTR text = nullptr;
        ini->GetKeyValue("Class", &text, "");
        const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(text);
        IUnknown* object = nullptr;
        if (!runtimeClass || FAILED(ini->NewInstance(runtimeClass, nullptr, IID_IUnknown,
                                                     reinterpret_cast<void**>(&object), nullptr, nullptr, 0)))
            continue;
        ini->GetKeyValue("IsEnumRoot", &text, "");
        if (*text) {
            (*out)->SetParent(object);
            continue;
        }
        GUID id = GUID_NULL;
        ini->GetGUID("ID", &id);
        (*out)->Add(&id, object);
    }
    delete[] subs;
    return made;
}

std::string NameOf(IUnknown* object)
{
    ISrvName* name = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_ISrvName, reinterpret_cast<void**>(&name))))
        return "<no name>";
    std::string text = name->GetName();
    name->Release();
    return text;
}

GUID Id(uint32_t last)
{
    return GUID{0x11111111, 0, 0, {0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(last)}};
}

// Counts its references; answers only IUnknown.
class ClCounted : public IUnknown {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    ULONG m_refs = 1;
};

}  // namespace

TEST(ClSfcEnum, BuiltFromAConfigurationSectionInOrderWithParentAndIdentifiers)
{
    initest::IniObject ini(initest::EnumFixtureInit());
    ASSERT_EQ(ini.InitResult(), S_OK);
    const LONG locksBefore = AfxOleGetLockCount();
    ISrvEnum* objects = nullptr;
    ClSfcEnum* enumerator = BuildEnum(ini->GetIniData(), "GuiNavigatObjects", &objects);

    ASSERT_EQ(objects->GetCount(), 3) << "the missing class is skipped, the root is the parent";
    struct Item {
        const char* name;
        GUID id;
    } expected[] = {{"Дерево", Id(1)}, {"Список", Id(3)}, {"Текст", Id(4)}};
    for (int i = 0; i < 3; ++i) {
        IUnknown* item = nullptr;
        ASSERT_EQ(objects->GetItem(i, &item), S_OK);
        EXPECT_EQ(NameOf(item), expected[i].name);
        ASSERT_NE(enumerator->TestGetIdentifier(i), nullptr);
        EXPECT_TRUE(IsEqualGUID(*enumerator->TestGetIdentifier(i), expected[i].id)) << expected[i].name;
        item->Release();
    }
    IUnknown* parent = nullptr;
    ASSERT_EQ(objects->GetParent(&parent), S_OK);
    EXPECT_EQ(NameOf(parent), "Рамка");
    parent->Release();

    ISrvObjID* typed = nullptr;
    ASSERT_EQ(objects->QueryItems(IID_ISrvObjID, reinterpret_cast<void**>(&typed)), S_OK);
    EXPECT_STREQ(typed->GetClassID(), "Orv.List") << "the first item that is typed";
    typed->Release();

    // The section it was made on, not the one current now.
    ini->ResetSection();
    ISrvIniData* back = nullptr;
    ClSrvIniSection made;
    ASSERT_EQ(objects->GetIniData(&back, &made), S_OK);
    EXPECT_EQ(back, ini->GetIniData());
    back->SetSection(&made);
    EXPECT_EQ(ini.Value("Title"), "Навигатор");
    back->Release();
    EXPECT_EQ(objects->GetIniData(&back, nullptr), S_OK);
    back->Release();
    EXPECT_EQ(objects->GetIniData(nullptr, &made), E_POINTER);

    EXPECT_GT(AfxOleGetLockCount(), locksBefore);
    objects->Release();
    EXPECT_EQ(AfxOleGetLockCount(), locksBefore) << "every object let its lock go";
}

TEST(ClSfcEnum, IndexesOutsideTheItemsAndInterfacesNoItemHas)
{
    ISrvEnum* objects = nullptr;
    NewEnum(nullptr, &objects);
    EXPECT_EQ(objects->GetCount(), 0);
    ClCounted first, second;
    EXPECT_EQ(objects->Add(&IID_IUnknown, &first), S_OK);
    EXPECT_EQ(objects->Add(nullptr, nullptr), S_OK);  // a null item and no GUID are stored as given
    EXPECT_EQ(objects->Add(&IID_IUnknown, &second), S_OK);
    EXPECT_EQ(objects->GetCount(), 3);

    IUnknown* item = reinterpret_cast<IUnknown*>(1);
    for (int index : {-1, 1, 3}) {
        EXPECT_EQ(objects->GetItem(index, &item), E_FAIL) << index;
        EXPECT_EQ(item, nullptr) << index;
    }
    EXPECT_EQ(objects->GetItem(0, nullptr), E_POINTER);
    EXPECT_EQ(objects->GetItem(2, &item), S_OK);
    EXPECT_EQ(item, &second);
    EXPECT_EQ(second.m_refs, 2u);
    item->Release();

    void* found = &first;
    EXPECT_EQ(objects->QueryItems(IID_ISrvName, &found), E_FAIL);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(objects->QueryItems(IID_IUnknown, &found), S_OK);
    EXPECT_EQ(found, &first);
    first.Release();

    IUnknown* parent = &first;
    EXPECT_EQ(objects->GetParent(&parent), S_OK);
    EXPECT_EQ(parent, nullptr);
    ISrvIniData* ini = reinterpret_cast<ISrvIniData*>(1);
    EXPECT_EQ(objects->GetIniData(&ini, nullptr), S_OK);
    EXPECT_EQ(ini, nullptr);

    objects->Release();
    EXPECT_EQ(first.m_refs, 0u) << "the reference taken over at Add is given back";
    EXPECT_EQ(second.m_refs, 0u);
}

TEST(ClSfcEnum, SecondInitEmptiesItAndParentsAreReplaced)
{
    initest::IniObject ini(initest::EnumFixtureInit());
    ISrvEnum* objects = nullptr;
    ClSfcEnum* enumerator = NewEnum(nullptr, &objects);
    ClCounted item, parent, nextParent;
    objects->Add(&IID_IUnknown, &item);
    objects->SetParent(&parent);
    objects->SetParent(&nextParent);
    EXPECT_EQ(parent.m_refs, 0u) << "the replaced parent is released";

    ISrvInitInstance* init = nullptr;
    ASSERT_EQ(objects->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
    EXPECT_EQ(init->Init(reinterpret_cast<LPBYTE>(ini->GetIniData()), 0), S_OK);
    EXPECT_EQ(objects->GetCount(), 0);
    EXPECT_EQ(enumerator->TestGetIdentifier(0), nullptr);
    EXPECT_EQ(item.m_refs, 0u);
    EXPECT_EQ(nextParent.m_refs, 0u);
    ISrvIniData* back = nullptr;
    EXPECT_EQ(objects->GetIniData(&back, nullptr), S_OK);
    EXPECT_EQ(back, ini->GetIniData());
    back->Release();

    EXPECT_EQ(init->Init(nullptr, 0), S_OK) << "always S_OK; the configuration is let go";
    EXPECT_EQ(objects->GetIniData(&back, nullptr), S_OK);
    EXPECT_EQ(back, nullptr);
    init->Release();
    objects->Release();
}
