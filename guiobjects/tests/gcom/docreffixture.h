// The document reference list's test fixture: a shown document with a
// name, a reference attribute (served through the GUI kit's server file)
// whose value object is a document list of three referenced documents,
// the pilot kit's fake list panes, marks and storage, the real folder
// list, and an object whose host, views, dialogs and menu are recording
// overrides.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitimages.h"
#include "common/gui/tests/kit/guikitserved.h"
#include "common/model/orvdocparam.h"
#include "guiobjects/orvguidocreflist.h"
#include "guiobjects/tests/gcom/docrefkit.h"
#include "guiobjects/tests/gcom/pilotkit.h"
#include "platform/framework/olelock.h"
#include "platform/framework/winmsg.h"

// Drives a reference list object from creation through Init, opening and loading without a host
// window. Configuration text points the object at fakes published in numbered server slots, and
// the class under test records what it would have told its host. A test calls Ready, or Configure
// and then Make, and afterwards reads the recordings. The slots borrow fakes the fixture owns, so
// they are emptied before those fakes are released, and the object is dropped before the
// configuration it was initialised from.
constexpr int kRefAttrSlot = 0;
constexpr int kRefStdSlot = 1;
constexpr int kRefWideSlot = 2;
constexpr int kRefBrokenSlot = 3;  // never served: its list cannot be made
constexpr LONG kRefNameType = 9;
constexpr LONG kRefContentsType = 7;

// What the host window was sent or posted (WM_SFC_USERCOMMAND).
struct HostMessage {
    WPARAM code;
    bool posted;
    std::string text;     // code 4: the title; code 6: the address
    std::string address;  // code 2: the parameter's address
    bool object = false;  // code 2: it holds a current object
    // Compares all five fields, so an expected record must leave the fields its code does not use
    // at their defaults.
    bool operator==(const HostMessage&) const = default;
};

class ClTestDocRefList : public ClOrvGuiDocRefList {
public:
    std::vector<HostMessage> m_host;
    int m_nViewUpdates = 0;
    int m_nRedraws = 0;
    bool m_bRefusePosts = false;
    std::vector<ISfcLocalSearch*> m_findTargets;
    std::vector<std::pair<std::string, POINT>> m_menus;
    // The first value is written to the caller's sort and the second to its direction.
    std::pair<LONG_PTR, int> m_sortChosen{-1, 1};
    INT_PTR m_sortAnswer = IDCANCEL;

protected:
    LRESULT SendToHost(WPARAM code, LPARAM data) override
    {
        HostMessage told{code, false};
        // Only the title's data is read as text. It is copied and not freed, because a sent
        // message's data stays with the sender.
        if (code == SFC_UCMD_SET_TITLE)
            told.text = reinterpret_cast<LPCSTR>(data);
        m_host.push_back(told);
        return 1;
    }
    // Takes over the data of the two codes it knows, as the receiver of a posted command does: the
    // unique_ptr deletes the object once its contents are in the record.
    BOOL PostToHost(WPARAM code, LPARAM data) override
    {
        // A refused post records nothing and leaves the data alone, so freeing it stays with the
        // caller.
        if (m_bRefusePosts)
            return FALSE;
        HostMessage told{code, true};
        if (code == SFC_UCMD_NAVIGATE_PARAM) {
            std::unique_ptr<ClOrvDocParam> param(reinterpret_cast<ClOrvDocParam*>(data));
            CString text;
            param->GetUrl(&text);
            told.address = text.GetString();
            told.object = param->m_pCurObj != nullptr;
        } else if (code == SFC_UCMD_REFERENCE) {
            std::unique_ptr<CString> text(reinterpret_cast<CString*>(data));
            told.text = text->GetString();
        }
        m_host.push_back(told);
        return TRUE;
    }
    void UpdateViews() override { ++m_nViewUpdates; }
    void RedrawView() override { ++m_nRedraws; }
    // Writes both outputs whatever the answer is, so even with the default IDCANCEL the caller
    // receives a choice it has to ignore.
    INT_PTR RunSortDialog(OrvIListSorts*, LONG_PTR* sort, int* direction) override
    {
        *sort = m_sortChosen.first;
        *direction = m_sortChosen.second;
        return m_sortAnswer;
    }
    int RunFindDialog(ISfcLocalSearch* target) override
    {
        m_findTargets.push_back(target);
        return IDOK;
    }
    // Answers 0, so no command id ever comes back from a menu here.
    UINT TrackMenu(LPCSTR popup, const POINT& point) override
    {
        m_menus.emplace_back(popup, point);
        return 0;
    }
};

// The given keys are inserted just before the "[SaveAs]" header and so belong to [RefList]. They
// must end in a newline, or that header would be glued to their last line.
inline std::string RefSections(const std::string& keys)
{
    // attr("NameAttr", 9) gives a section "[NameAttr]" with the kit attribute's class and "TypeId
    // = 9".
    auto attr = [](const std::string& name, LONG type) {
        return "[" + name + "]\nCLSID = " + GuiKitAttrClsid() + "\nTypeId = " + std::to_string(type) + "\n";
    };
    return "[RefList]\nBase = [Base]\nObjID = Refs\n_RefAttrib = [RefAttr]\n"
           "_PilotListStyle_1 = [ListStd]\n_PilotListStyle_2 = [ListWide]\n_PilotListStyle_3 = [ListBroken]\n"
           "_DocContentsAttr = [Contents]\nViewerID = viewer\nExtID = external\n"
           "_Sort1 = [SortName]\n_Column1 = [ColName]\n_SaveAs = [SaveAs]\n" +
           keys +
           "[SaveAs]\nFolderItemName = Папка:\n[Base]\nDBName = Тестовая база\n_BookMarkCreate = [Binder]\n[Binder]\nName = В подшивку\n"
           "[RefAttr]\nCLSID = " + GuiKitServedClsid(kRefAttrSlot) + "\n"
           "[ListStd]\nObjID = StdList\nCLSID = " + GuiKitServedClsid(kRefStdSlot) + "\n"
           "[ListWide]\nObjID = WideList\nCLSID = " + GuiKitServedClsid(kRefWideSlot) + "\n"
           "[ListBroken]\nObjID = Broken\nCLSID = " + GuiKitServedClsid(kRefBrokenSlot) + "\n"
           "[SortName]\nName = По имени\n_Attrib = [AttrName]\n[ColName]\nName = Имя\n_Attrib = [AttrName]\n" +
           attr("AttrName", 1) + attr("Contents", kRefContentsType) + attr("NameAttr", kRefNameType);
}

// The keys of a working object: named, titled, with a list style.
inline const char kRefKeys[] =
    "Name = Ссылки\n_DocNameAttr = [NameAttr]\nPilotListStyle =  Std List \nUpdated = 0\n";

inline GuiKitItem RefDocument(ULONG number, const std::string& contents)
{
    GuiKitItem item = GuiKitItem::Document(number, "Док " + std::to_string(number));
    item.m_values[kRefContentsType] = {contents};
    return item;
}

class ClDocRefTest : public ::testing::Test {
protected:
    // The six fakes are member initialisers and already exist here, so with 10 live objects the
    // baseline is 4. Another fake member needs both this number and TearDown's release list
    // changed.
    void SetUp() override
    {
        m_locks = AfxOleGetLockCount();
        // The fakes made with the fixture go at its end.
        m_live = GuiKitLiveObjects() - 6;
        // The cast picks which base is served: the fake also derives from ClGuiKitObject, and the
        // address can differ between the bases.
        GuiKitServe(kRefAttrSlot, static_cast<TavAttr*>(m_attr));
        GuiKitServe(kRefStdSlot, static_cast<ISrvGuiObj*>(m_std));
        GuiKitServe(kRefWideSlot, static_cast<ISrvGuiObj*>(m_wide));
        m_config.m_sectionName = "RefList";
    }
    void TearDown() override
    {
        // The object goes first, while the configuration and the fakes it uses still exist.
        Drop();
        // Emptied before the fakes are released below, so that no slot keeps a pointer to a dead
        // one.
        for (int slot : {kRefAttrSlot, kRefStdSlot, kRefWideSlot})
            GuiKitServe(slot, nullptr);
        // The configuration was given the marks and the parameter that holds the document, so it
        // goes before the fixture's own references do.
        m_config.Reset();
        for (ClGuiKitObject* object :
             std::initializer_list<ClGuiKitObject*>{m_std, m_wide, m_attr, m_refs, m_doc, m_marks})
            object->KitRelease();
        // A reference that was not given back keeps its fake alive and leaves this count above the
        // baseline.
        EXPECT_EQ(GuiKitLiveObjects(), m_live);
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }

    // The configuration with these keys and a document parameter on the
    // shown document (none: a plain navigation parameter).
    void Configure(const std::string& keys, bool withDocument = true)
    {
        // The current object was initialised from the configuration that is about to be replaced.
        Drop();
        std::unique_ptr<ClOrvParam> param;
        if (withDocument) {
            auto doc = std::make_unique<ClOrvDocParam>();
            doc->m_pCurObj = static_cast<TavCurObj*>(m_doc);
            // The parameter gets a reference of its own, since the fixture's is released
            // separately in TearDown.
            m_doc->AddRef();
            param = std::move(doc);
        } else {
            param = std::make_unique<ClOrvParam>();
        }
        ASSERT_TRUE(m_config.Make(RefSections(keys), m_marks, std::move(param)));
        // The local pointer is empty after the move, so the parameter is fetched back and the flag
        // below is set on the one Init will receive.
        m_param = m_config.Param();
        if (withDocument)
            m_param->m_dwParamFlags |= ClOrvDocParam::kCurObjBound;
    }
    // Needs Configure first, because m_param goes to Init as raw bytes and is not checked for
    // null.
    HRESULT Make()
    {
        Drop();
        m_refList = new ClTestDocRefList;
        EXPECT_TRUE(m_refList->OnCreateAggregates());
        // GetInterface, unlike QueryInterface, adds no reference, so the pointer is not released.
        auto* init = static_cast<ISrvInitInstance*>(m_refList->GetInterface(&IID_ISrvInitInstance));
        return init->Init(reinterpret_cast<LPBYTE>(m_param), 0);
    }
    // Configure, Make, the references opened, the list loaded and bound.
    void Ready(const std::string& keys = kRefKeys)
    {
        Configure(keys);
        // Each step runs only if the one before answered S_OK. A failed ASSERT ends Ready, not the
        // test that called it.
        ASSERT_EQ(Make(), S_OK);
        ASSERT_EQ(m_refList->OpenReferences(), S_OK);
        ASSERT_EQ(m_refList->LoadList(), S_OK);
        m_refList->BindList();
    }
    // May be called with no object, which Configure, Make and TearDown rely on.
    void Drop()
    {
        if (m_refList)
            m_refList->InternalRelease();
        m_refList = nullptr;
        // Both panes are shared by all the objects a test makes, so this runs at every drop, with
        // or without an object.
        for (ClPilotFakePane* pane : std::initializer_list<ClPilotFakePane*>{m_std, m_wide})
            pane->Forget();
    }
    ISrvIniData* Ini() const { return m_config.Ini(); }
    ISrvGuiObj* GuiObj() const { return static_cast<ISrvGuiObj*>(m_refList->GetInterface(&IID_ISrvGuiObj)); }
    LRESULT Notify(UINT code, int item, LPARAM value = 0)
    {
        // The header carries no window, the list's id and the code; the handler is then called
        // directly, so no message map takes part.
        ORV_NMCOMLIST notify{{nullptr, ClOrvGuiDocRefList::kListId, code}, item, value};
        return m_refList->OnListNotify(code, &notify);
    }

    LONG m_locks = 0;
    int m_live = 0;
    ClGuiKitImages m_images;
    ClPilotFakeList* m_std = new ClPilotFakeList;
    ClPilotFakeList* m_wide = new ClPilotFakeList;
    ClGuiKitDocList* m_refs = new ClGuiKitDocList(
        {RefDocument(21, "http://h/p"), RefDocument(22, "docs/a.htm"),
         RefDocument(23, "orvp:///{0A0B0C0D-0000-0000-0000-000000000001}::doc.htm")});
    // Uses m_refs, so it must stay declared after it: members are initialised in declaration
    // order.
    ClRefAttrFake* m_attr = new ClRefAttrFake(m_refs);
    ClGuiKitDoc* m_doc = new ClGuiKitDoc(GuiKitItem::Document(5, "Приказ"));
    ClPilotMarks* m_marks = new ClPilotMarks;
    ClPilotConfig m_config;
    ClOrvParam* m_param = nullptr;  // the configuration's
    ClTestDocRefList* m_refList = nullptr;
};
