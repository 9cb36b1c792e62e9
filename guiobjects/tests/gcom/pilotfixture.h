// The pilot navigator's test fixture: fake panes served through the GUI
// kit's server file, the real folder list and comment, a folder object
// that makes folders and a document list whose rows enter and leave the
// base, and a pilot whose container, dialogs, menu and program start are
// recording overrides.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitimages.h"
#include "common/gui/tests/kit/guikitserved.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvpilotparam.h"
#include "common/model/tests/orvparamtestini.h"
#include "guiobjects/orvguipilot.h"
#include "guiobjects/orvnavnotify.h"
#include "guiobjects/tests/gcom/pilotkit.h"
#include "platform/framework/olelock.h"

// SetUp serves a fake under each of the first three slots, and Sections writes GuiKitServedClsid
// of the same slots into the ini text. That shared number is what leads a CLSID in the
// configuration to the right fake.
constexpr int kTreeSlot = 0;
constexpr int kStdSlot = 1;
constexpr int kWideSlot = 2;
constexpr int kBrokenSlot = 3;  // never served: its list cannot be made
// These two have to equal the TypeId values that Sections spells out as 7 in [Contents] and 8 in
// [CommentAttr]: rows keep their values under the constants, while the configuration names the
// attributes by the literals.
constexpr LONG kContentsType = 7;
constexpr LONG kCommentType = 8;

// A folder view whose current object names a tree store. A new folder is
// a row of its document list (folder handles from 100 on).
class ClStoreFolder : public ClGuiKitFolderView {
public:
    // The store is a bare address with no object behind it, good for comparing identity and not
    // for dereferencing.
    STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override { return Store(); }
    static ACCESS_DOC_BASE* Store() { return reinterpret_cast<ACCESS_DOC_BASE*>(0x5000); }
    STDMETHOD(Flush)() override
    {
        ++m_nFlushes;
        return S_OK;
    }
    // A refused call leaves no trace: m_nNewParent, the next handle and the list change only after
    // the checks. The first folder made gets 100, the second 101, and each appears in the list
    // under the name "?" until it is renamed.
    STDMETHOD(NewFolder)(ULONG parent, ULONG* out) override
    {
        if (m_bFailNew || !out || !m_pList)
            return E_FAIL;
        m_nNewParent = parent;
        *out = m_nNextFolder++;
        m_pList->AddItem(GuiKitItem::Folder(*out, "?"));
        return S_OK;
    }

    bool m_bFailNew = false;
    ULONG m_nNextFolder = 100;
    ULONG m_nNewParent = 0;
    int m_nFlushes = 0;
};

// A document list whose current row enters the base (it is a file until
// then) and leaves it; both record the document's number.
class ClStoreList : public ClGuiKitDocList {
public:
    using ClGuiKitDocList::ClGuiKitDocList;
    // Works on the list's current row, so the caller has to position the list first. On failure
    // the row stays foreign and nothing is recorded.
    STDMETHOD(AddToBase)(IUnknown* storage) override
    {
        GuiKitItem* item = KitItem();
        if (FAILED(m_hrStore) || !item || !storage)
            return E_FAIL;
        item->m_bForeign = false;
        m_added.push_back(item->m_nHandle);
        return S_OK;
    }
    // The row itself stays in the list and keeps its m_bForeign; only m_removed shows that the
    // call came through.
    STDMETHOD(DeleteFromBase)(IUnknown* storage) override
    {
        GuiKitItem* item = KitItem();
        if (FAILED(m_hrStore) || !item || !storage)
            return E_FAIL;
        m_removed.push_back(item->m_nHandle);
        return S_OK;
    }

    // A failing value makes both calls above answer E_FAIL, not this value.
    HRESULT m_hrStore = S_OK;
    std::vector<ULONG> m_added;
    std::vector<ULONG> m_removed;
};

// What the container was told.
struct Told {
    WPARAM code;
    bool posted;
    std::string address;  // code 2: the parameter's address
    DWORD flags = 0;      // code 2: its flags
    bool object = false;  // code 2: it holds a current object
    DWORD folder = 0;     // code 3
    // Also filled for ORV_NOTIFY_CHANGED, with the message's data as it came.
    ULONG_PTR value = 0;  // code 3
    std::string text;     // code 6
};

class ClTestPilot : public ClOrvGuiPilot {
public:
    std::vector<Told> m_told;
    std::vector<int> m_redrawn;

protected:
    // Ownership depends on the code. The navigation parameter and the reference text are taken
    // over and deleted here, so they must come from new and the sender must not touch them
    // afterwards. The open-folder record is only read and remains the sender's. What a test needs
    // is copied into Told before the data goes.
    LRESULT SendToContainer(WPARAM code, LPARAM data) override
    {
        Told told{code, false};
        if (code == ORV_NOTIFY_NAVIGATE) {
            std::unique_ptr<ClOrvDocParam> param(reinterpret_cast<ClOrvDocParam*>(data));
            CString text;
            param->GetUrl(&text);
            told.address = text.GetString();
            told.flags = param->m_dwParamFlags;
            told.object = param->m_pCurObj != nullptr;
        } else if (code == ORV_NOTIFY_OPEN_FOLDER) {
            const auto* record = reinterpret_cast<const ORV_OPEN_FOLDER*>(data);
            told.folder = record->m_dwFolderId;
            told.value = record->m_value;
        } else if (code == ORV_NOTIFY_REFERENCE) {
            std::unique_ptr<CString> text(reinterpret_cast<CString*>(data));
            told.text = text->GetString();
        } else if (code == ORV_NOTIFY_CHANGED) {
            told.value = static_cast<ULONG_PTR>(data);
        }
        m_told.push_back(told);
        return 1;
    }
    // Only the code is kept; the data is neither read nor freed, so a posted entry has its other
    // fields at their defaults.
    BOOL PostToContainer(WPARAM code, LPARAM) override
    {
        m_told.push_back(Told{code, true});
        return TRUE;
    }
    void RedrawPane(int kind) override { m_redrawn.push_back(kind); }

public:
    // The dialogs, the menu and the program start, as asked for.
    INT_PTR RunSortDialog(OrvIListSorts* sorts, LONG_PTR* sort, int* direction) override
    {
        m_sortAsked.push_back({*sort, *direction});
        // Kept without a reference, so it is fit for comparison only once the pilot has let its
        // sorts go.
        m_pSortsSeen = sorts;
        *sort = m_sortChosen.first;
        *direction = m_sortChosen.second;
        return m_sortAnswer;
    }
    INT_PTR OfferFilesToDelete(const CStringArray& paths) override
    {
        for (INT_PTR i = 0; i < paths.GetSize(); ++i)
            m_offered.emplace_back(paths[i].GetString());
        return IDOK;
    }
    int RunFindDialog(ISfcLocalSearch* target) override
    {
        m_findTargets.push_back(target);
        return IDOK;
    }
    // The popup name is copied into a std::string, so it must be a real string, not null and not
    // an integer resource id.
    UINT TrackMenu(LPCSTR popup, const POINT& point) override
    {
        m_menus.push_back({popup, point});
        return 0;
    }
    // The request is recorded in both cases; the real start runs only when a test sets
    // m_bRealStart, otherwise the answer is 0 and no process is made.
    DWORD StartProgram(const CString& program, const CString& file) override
    {
        m_started.push_back({program.GetString(), file.GetString()});
        return m_bRealStart ? ClOrvGuiPilot::StartProgram(program, file) : 0;
    }

    struct Menu {
        std::string popup;
        POINT point;
    };
    std::vector<std::pair<LONG_PTR, int>> m_sortAsked;
    OrvIListSorts* m_pSortsSeen = nullptr;
    std::pair<LONG_PTR, int> m_sortChosen{-1, 1};
    INT_PTR m_sortAnswer = IDCANCEL;
    std::vector<std::string> m_offered;
    std::vector<ISfcLocalSearch*> m_findTargets;
    std::vector<Menu> m_menus;
    std::vector<std::pair<std::string, std::string>> m_started;
    bool m_bRealStart = false;
};

// Puts pilotKeys at the end of [Pilot], directly before the "[Base]" header. Each key therefore
// needs its closing newline, or the header would run on in the last key's line; an empty string
// fits as well. The Pane_ keys repeat the ObjID of a list section, as Pane_StdList does for
// StdList, so rename both together.
inline std::string Sections(const std::string& pilotKeys)
{
    return "[Pilot]\nBase = [Base]\nObjID = Pilot\nCLSID_PilotTree = " + GuiKitServedClsid(kTreeSlot) +
           "\n_PilotListStyle_1 = [ListStd]\n_PilotListStyle_2 = [ListWide]\n_PilotListStyle_3 = [ListBroken]\n"
           "Pane_WideList = [PaneWide]\nPane_StdList = [PaneStd]\n"
           "_DocContentsAttr = [Contents]\nComment = [CommentAttr]\n"
           "ViewerID = viewer\nExtID = external\n_Sort1 = [SortName]\n_Column1 = [ColName]\n" +
           pilotKeys +
           "[Base]\nDBName = Тестовая база\n_BookMarkCreate = [Binder]\n[Binder]\nName = В подшивку\n"
           "[ListStd]\nObjID = StdList\nCLSID = " + GuiKitServedClsid(kStdSlot) + "\n"
           "[ListWide]\nObjID = WideList\nCLSID = " + GuiKitServedClsid(kWideSlot) + "\n"
           "[ListBroken]\nObjID = Broken\nCLSID = " + GuiKitServedClsid(kBrokenSlot) + "\n"
           "[PaneWide]\nComment = 1\n[PaneStd]\nComment = 0\n"
           "[Contents]\nCLSID = " + GuiKitAttrClsid() + "\nTypeId = 7\n"
           "[CommentAttr]\nCLSID = " + GuiKitAttrClsid() + "\nTypeId = 8\n"
           "[SortName]\nName = По имени\n_Attrib = [AttrName]\n[ColName]\nName = Имя\n_Attrib = [AttrName]\n"
           "[AttrName]\nCLSID = " + GuiKitAttrClsid() + "\nTypeId = 1\n";
}

// Stores contents under type 7, where the [Contents] attribute looks for it. A foreign row is
// still a file, until ClStoreList::AddToBase clears the flag.
inline GuiKitItem Document(ULONG number, const std::string& contents, bool foreign = false)
{
    GuiKitItem item = GuiKitItem::Document(number, "Док " + std::to_string(number));
    item.m_values[kContentsType] = {contents};
    item.m_bForeign = foreign;
    return item;
}

class ClPilotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The member initializers have already run here, so the count in the next step includes
        // the tree, both lists, the folder and the marks. With 7 objects live, m_live becomes 2.
        // Another fake created by an initializer needs that 5 raised.
        m_locks = AfxOleGetLockCount();
        // The five fakes made with the fixture go at its end.
        m_live = GuiKitLiveObjects() - 5;
        GuiKitServe(kTreeSlot, static_cast<ISrvGuiObj*>(m_tree));
        GuiKitServe(kStdSlot, static_cast<ISrvGuiObj*>(m_std));
        GuiKitServe(kWideSlot, static_cast<ISrvGuiObj*>(m_wide));
        // Created after the count was taken, so it is not one of the five. The rows cover a
        // folder, a web address, a relative path, a foreign file and an address with a GUID in it.
        m_list = new ClStoreList({GuiKitItem::Folder(11, "Папка"), Document(21, "http://h/p"),
                                      Document(22, "docs/a.htm"), Document(23, "docs/b.htm", true),
                                      Document(24, "orvp:///{0A0B0C0D-0000-0000-0000-000000000001}::doc.htm")});
        m_list->Row(2).m_values[kCommentType] = {"a\r\nb\r\n\r\n\r\nc\td"};
        m_folder->m_pList = m_list;
        // The reference from new goes with the folder's m_pList; this second one is the fixture's
        // own, which TearDown gives back.
        m_list->AddRef();
    }
    // Goes from user to used: the pilot first, then the served slots, the configuration and at
    // last the fakes. Only then can the two counts be compared with those from SetUp.
    void TearDown() override
    {
        Drop();
        for (int slot : {kTreeSlot, kStdSlot, kWideSlot})
            GuiKitServe(slot, nullptr);
        // Must come before the marks are released, because the storage holds m_pMarks without a
        // reference.
        m_config.Reset();
        for (ClGuiKitObject* object : std::initializer_list<ClGuiKitObject*>{m_tree, m_std, m_wide, m_folder, m_list,
                                                                              m_marks})
            object->KitRelease();
        EXPECT_EQ(GuiKitLiveObjects(), m_live);
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }

    // The configuration with these keys in [Pilot] and a parameter of class T.
    template <class T = ClOrvParam>
    void Configure(const std::string& pilotKeys)
    {
        Drop();
        ASSERT_TRUE(m_config.Make(Sections(pilotKeys), m_marks, std::make_unique<T>()));
        m_param = m_config.Param();
        m_param->m_pDb->m_dwMode = m_dbMode;
    }
    // Needs a preceding Configure for m_param. The aggregates are created by hand because a plain
    // new does not do it. Init's result is returned, not checked, so that tests can also expect a
    // failure.
    HRESULT Make()
    {
        Drop();
        m_pilot = new ClTestPilot;
        EXPECT_TRUE(m_pilot->OnCreateAggregates());
        auto* init = static_cast<ISrvInitInstance*>(m_pilot->GetInterface(&IID_ISrvInitInstance));
        return init->Init(reinterpret_cast<LPBYTE>(m_param), 0);
    }
    // Configure, Make, the folder object and the panes, bound.
    void Ready(const std::string& pilotKeys = "PilotListStyle =  Std List \n")
    {
        Configure(pilotKeys);
        ASSERT_EQ(Make(), S_OK);
        ASSERT_EQ(GuiObj()->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<TavFolderView*>(m_folder)), 0), S_OK);
        ASSERT_EQ(m_pilot->LoadPanes(), S_OK);
        m_pilot->BindPanes();
    }
    // The fakes outlive the pilot, so what they took from it is given back here by Forget. With
    // m_pilot cleared, repeated calls do no harm, which Configure, Make and TearDown rely on.
    void Drop()
    {
        if (m_pilot)
            m_pilot->InternalRelease();
        m_pilot = nullptr;
        for (ClPilotFakePane* pane : std::initializer_list<ClPilotFakePane*>{m_tree, m_std, m_wide})
            pane->Forget();
    }
    ISrvIniData* Ini() const { return m_config.Ini(); }
    ISrvGuiObj* GuiObj() const { return static_cast<ISrvGuiObj*>(m_pilot->GetInterface(&IID_ISrvGuiObj)); }
    // Sends the selection notice straight to the handler, without a window, and expects it to
    // answer 0.
    void Choose(HTREEITEM item, DWORD folder)
    {
        ORVTREENOTIFY notify{{nullptr, ClOrvGuiPilot::kTreeId, ORVTN_SELECTED}, item, folder, 0};
        EXPECT_EQ(m_pilot->OnTreeNotify(ORVTN_SELECTED, &notify), 0);
    }
    // Unlike Choose, leaves the handler's answer for the test to judge.
    LRESULT Open(int item, LPARAM value = 0)
    {
        ORV_NMCOMLIST notify{{nullptr, ClOrvGuiPilot::kListId, ORV_LN_OPEN}, item, value};
        return m_pilot->OnListNotify(ORV_LN_OPEN, &notify);
    }

    LONG m_locks = 0;
    int m_live = 0;
    ClGuiKitImages m_images;
    // Each raw pointer here owns the reference from its new, which TearDown returns through
    // KitRelease.
    ClPilotFakeTree* m_tree = new ClPilotFakeTree;
    ClPilotFakeList* m_std = new ClPilotFakeList;
    ClPilotFakeList* m_wide = new ClPilotFakeList;
    ClStoreFolder* m_folder = new ClStoreFolder;
    ClPilotMarks* m_marks = new ClPilotMarks;
    ClStoreList* m_list = nullptr;
    ClPilotConfig m_config;
    ClOrvParam* m_param = nullptr;  // the configuration's
    ClTestPilot* m_pilot = nullptr;
    DWORD m_dbMode = 0;  // the base's mode for the next Configure
};
