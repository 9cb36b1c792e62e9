// The window tests' base that the base compiler makes at test time from
// the small test pages ("GIMP" the whole fixture, "LibreOffice" its
// guide), with the program's configuration on it read through a storage
// master of its own, and windows opened on it as the program opens them:
// a document made by class, opened on an address, its view in a frame.
// The addresses that windows take or open windows for are kept
// (m_kept.m_navigations). The program's configuration that the run command
// writes can be written over it (WriteSampleConfiguration).
// Every frame and document a test opens is ended in the teardown, frames
// first.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/webview.h>
#include <wx/window.h>

#include "base/comhelp.h"
#include "classlib/services/srvinidata.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uilistctrl.h"
#include "platform/ui/uitreectrl.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiwnd.h"
#include "shell/app/guiapp.h"
#include "shell/app/guiparts.h"
#include "shell/app/guitemplates.h"
#include "shell/docs/ovidirview.h"
#include "shell/docs/ovidoc.h"
#include "shell/docs/ovitextdoc.h"
#include "tools/tests/basemakerun.h"

namespace compiledbase {

namespace fs = std::filesystem;

constexpr int kWait = 20000;

using basemaketest::BinDir;
using basemaketest::SourceDir;

// The first window below from (itself included) of class T, depth first.
template <class T>
T* FindBelow(wxWindow* from)
{
    if (from == nullptr)
        return nullptr;
    if (auto* found = dynamic_cast<T*>(CWnd::FromHandlePermanent(UiHandle(from))))
        return found;
    for (wxWindow* child : from->GetChildren()) {
        if (T* found = FindBelow<T>(child))
            return found;
    }
    return nullptr;
}

// The same for toolkit windows of class T.
template <class T>
T* FindToolkitBelow(wxWindow* from)
{
    if (from == nullptr)
        return nullptr;
    if (auto* found = dynamic_cast<T*>(from))
        return found;
    for (wxWindow* child : from->GetChildren()) {
        if (T* found = FindToolkitBelow<T>(child))
            return found;
    }
    return nullptr;
}

// The texts of the tree's items below item.
inline std::vector<std::string> ChildTexts(CTreeCtrl* tree, HTREEITEM item)
{
    std::vector<std::string> texts;
    for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child))
        texts.push_back(tree->GetItemText(child).GetString());
    return texts;
}

// The texts of the list's first column.
inline std::vector<std::string> RowTexts(CListCtrl* list)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts.push_back(UiAnsiText(list->RowText(row, 0)));
    return texts;
}

inline std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The program's configuration that the run command writes into the
// sample installation (scripts/sample-config.sh), written into dir.
inline void WriteSampleConfiguration(const fs::path& dir)
{
    const auto quoted = [](const fs::path& path) { return "'" + path.string() + "'"; };
    const std::string config = "bash -c 'source \"$0\" && sample_config \"$1\" \"$2\"' " +
                               quoted(SourceDir() / "scripts" / "sample-config.sh") + " " + quoted(dir) + " " +
                               quoted(BinDir());
    ASSERT_EQ(std::system(config.c_str()), 0) << config;
}

// The base id the compiler wrote into the base's ini ("DBID = {...}").
inline std::string BaseIdOf(const fs::path& ini)
{
    std::ifstream in(ini, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("DBID = ", 0) == 0) {
            line.erase(0, 7);
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
            return line;
        }
    }
    return "";
}

// The base "Help" of the installation dir, where the run command lays out
// the sample base.
inline fs::path BaseFolder(const fs::path& dir)
{
    return dir / "Database" / "Help";
}

// The base compiled as the run command compiles the sample base, into
// BaseFolder(dir) (its log dir / "Database" / "Help.log").
inline void CompileBase(const fs::path& dir)
{
    const fs::path pages = SourceDir() / "testdata" / "htmlbase";
    ASSERT_TRUE(fs::is_directory(pages)) << pages;
    ASSERT_FALSE(
        basemaketest::CompileBase(dir / "Database", "Help", {{"GIMP", pages}, {"LibreOffice", pages / "guide"}}, true)
            .empty())
        << "orvbasemake failed: " << (dir / "Database" / "Help.log");
}

// The shell's parts as the program has them, keeping a copy of every
// address that a window takes or that a window is opened for (each is
// recorded as a visit), in order: what a click in a base window asks for.
class ClKeptNavigations : public ClGuiShellParts {
public:
    void RecordVisit(ClOrvParam* param) override
    {
        if (param != nullptr)
            m_navigations.emplace_back(param->Duplicate());
        ClGuiShellParts::RecordVisit(param);
    }
    std::vector<std::unique_ptr<ClOrvParam>> m_navigations;
};

class Fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_ready = UiTestStart();
        if (s_ready)
            GuiApp().InitLibrary();
    }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        static int serial = 0;
        m_dir = fs::temp_directory_path() /
                ("compiledbase_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
        ASSERT_NO_FATAL_FAILURE(CompileBase(m_dir));
        std::ofstream(m_dir / "Orv.ini", std::ios::binary)
            << "MainDir = " << m_dir.string() << "\nCommonComponentPath = " << BinDir().string()
            << "\n\n[Orv]\nPilotID = {E6D699A0-0A2B-11D4-9346-00605203251D}\n"
               "ViewerID = {E6D699A1-0A2B-11D4-9346-00605203251D}\nFindID = {E6D699A2-0A2B-11D4-9346-00605203251D}\n"
               "ExtID = {2C0C3140-1958-11D4-866F-444553540000}\nRefID = {3A07E780-1958-11D4-866F-444553540000}\n"
               "OID_Find = 2\nTextHighlight = 1\n\n[Orv\\Storages]\n#include = [St,Database\\Help\\Help.ini]\n";
        ASSERT_NO_FATAL_FAILURE(MakeMaster());
        m_previousParts = GuiSetShellParts(&m_kept);
        m_frame = NewFrame("База");
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        for (auto at = m_frames.rbegin(); at != m_frames.rend(); ++at) {
            if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(*at)))
                frame->DestroyWindow();
        }
        UiTestRunFor(20);
        while (!m_docs.empty())
            m_docs.pop_back();
        GuiSetShellParts(m_previousParts);
        ClOrvParam::SetSMaster(nullptr);
        m_master.reset();
        fs::remove_all(m_dir);
    }

    // The storage master on the configuration, with the base in it; the
    // previous one goes first, with its bases' storages and what lives as
    // long as they do (the base windows' objects).
    void MakeMaster()
    {
        ClOrvParam::SetSMaster(nullptr);
        m_master.reset();
        m_master = std::make_unique<ClNfStorageMaster>(("Orv," + (m_dir / "Orv.ini").string()).c_str());
        ClOrvParam::SetSMaster(m_master.get());
        ASSERT_GE(m_master->m_nShownDb, 1) << "the base is not in the storage master";
        m_base = m_master->m_pLastShownDb;
        ASSERT_NE(m_base, nullptr);
    }
    // A new top-level frame of class Frame, ended in the teardown; null
    // when it fails.
    template <class Frame = CFrameWnd>
    Frame* NewFrame(LPCSTR title)
    {
        auto* frame = new Frame;
        if (!frame->Create(nullptr, title, WS_OVERLAPPEDWINDOW, RECT{20, 20, 820, 620}))
            return nullptr;
        m_frames.push_back(frame->m_hWnd);
        return frame;
    }
    // The base's id text.
    std::string BaseId() const
    {
        char id[39];
        SrvCLSIDtoChar(m_base->m_guidDb, id, sizeof id);
        return id;
    }
    // An address parsed as the navigation parses it (macros expanded by
    // the program's configuration).
    bool ParseAddress(const std::string& address, ClOrvParam* param)
    {
        return param->Parse(address.c_str(), m_master->GetIni(), m_master->GetMainIniSection()) != FALSE;
    }
    // The base's address with the object id text.
    bool Parse(const std::string& objectId, ClOrvParam* param)
    {
        return ParseAddress("OrvP://" + BaseId() + "/" + objectId, param);
    }
    // A window of the document class on the address, its view of the view
    // class shown in frame (the first frame by default), the view made
    // before the document opens, as a tab document wants it. As the
    // navigation does, the address's object type becomes its object prefix.
    template <class Doc, class View>
    View* Open(ClOrvParam* param, CRuntimeClass* viewClass, CFrameWnd* frame = nullptr)
    {
        frame = frame != nullptr ? frame : m_frame;
        CString prefix;
        if (param->GetStObjID(&prefix, TRUE) == nullptr)
            return nullptr;
        param->m_strObjPrefix = prefix;
        Doc* doc = Keep(std::make_unique<Doc>());
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = doc;
        context.m_pCurrentFrame = frame;
        auto* view = dynamic_cast<View*>(frame->CreateView(&context));
        if (view == nullptr)
            return nullptr;
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        if (!UiTestWaitForSize(view->GetWxWindow(), wxSize(700, 500), 5000) || !doc->OpenParam(param))
            return nullptr;
        return view;
    }
    // A document window on the base's document number (its address
    // without an object part, "0x%08X"), as the navigation opens it, once
    // its viewer (*page) has loaded the page titled title (UTF-8); null when
    // it did not.
    ClOviDirView* OpenDocumentWindow(const std::string& number, const std::string& title, wxWebView** page)
    {
        *page = nullptr;
        ClOrvParam param;
        if (!ParseAddress("OrvP://" + BaseId() + "::|" + number + "|0x00000000", &param) ||
            !param.SetObjID(TypeID_TextDoc))
            return nullptr;
        auto* view = Open<ClOviTextDoc, ClOviDirView>(&param, RUNTIME_CLASS(ClOviDirView));
        if (view == nullptr)
            return nullptr;
        const bool loaded = UiTestRunUntil(
            [&] {
                *page = FindToolkitBelow<wxWebView>(view->GetWxWindow());
                return *page != nullptr && !(*page)->IsBusy() && (*page)->GetCurrentTitle().utf8_string() == title;
            },
            kWait);
        return loaded ? view : nullptr;
    }
    // The document made by the test, ended in the teardown.
    template <class Doc>
    Doc* Keep(std::unique_ptr<Doc> doc)
    {
        doc->m_bAutoDelete = FALSE;
        Doc* kept = doc.get();
        m_docs.push_back(std::move(doc));
        return kept;
    }
    // The document the first Open made.
    ClOviDoc* FirstDoc() const { return m_docs.empty() ? nullptr : m_docs.front().get(); }

    static inline bool s_ready = false;
    fs::path m_dir;
    std::unique_ptr<ClNfStorageMaster> m_master;
    ClNfDataBase* m_base = nullptr;
    CFrameWnd* m_frame = nullptr;
    std::vector<HWND> m_frames;
    std::vector<std::unique_ptr<ClOviDoc>> m_docs;
    ClKeptNavigations m_kept;
    ClGuiShellParts* m_previousParts = nullptr;
};

}  // namespace compiledbase
