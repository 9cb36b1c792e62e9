// What the folder tree's tests share: a folder view over an in-memory
// folder tree with the storage's answers (its copy-paste interface and
// its TavListEvents point included), a host that hands it out, and a tree
// that records what it tells its container and what it posts to itself.
//
// ClTreeKitView: folder 1 is the root; each folder has a name (read by
// the kit's name attribute, TypeId 1, through the view's current object),
// an address id (the handle + 100), a mark, and its sub-folders in the
// order added (GetSubFolders sorts them by name when asked). The calls of
// GetSubFolders are counted per folder.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/gui/orvcomtree.h"
#include "common/gui/tests/kit/guikitdoclist.h"
#include "common/gui/tests/kit/guikitviews.h"

class ClTreeKitView : public ClGuiKitFolderView, public OrvCopyPaste {
public:
    ClTreeKitView();
    ~ClTreeKitView() override;

    // Adds folder under parent (0: none, for the root).
    void AddFolder(ULONG parent, ULONG folder, const std::string& name, int mark = 0);
    void RemoveChild(ULONG parent, ULONG folder);
    void Rename(ULONG folder, const std::string& name);
    void SetMark(ULONG folder, int mark) { m_folders[folder].m_mark = mark; }
    std::string NameOf(ULONG folder);
    void FireListChanged();
    void FireDataObjectReleased();
    int SinkCount() const { return static_cast<int>(m_events->Sinks().size()); }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()

    STDMETHOD_(int, GetAccess)() override { return m_nAccess; }
    STDMETHOD(Flush)() override;
    STDMETHOD_(ULONG, GetRootFolder)() override { return m_folders.count(1) ? 1 : 0; }
    STDMETHOD_(ULONG, FindFolderById)(ULONG id) override;
    STDMETHOD_(ULONG, GetFolderId)(ULONG folder) override;
    STDMETHOD(GetSubFolders)(ULONG folder, DBA_ARRAY* out, int sorted) override;
    STDMETHOD(DeleteFolder)(ULONG parent, ULONG folder) override;
    STDMETHOD_(int, IsSubFolder)(ULONG parent, ULONG folder, int recursive) override;
    STDMETHOD_(int, HasSubFolders)(ULONG folder) override;
    STDMETHOD_(int, IsFolderEmpty)(ULONG folder) override;
    STDMETHOD(GetImageList)(_IMAGELIST** out) override;
    STDMETHOD(SetCurrentFolder)(ULONG folder) override;
    STDMETHOD_(ULONG, GetCurrentFolder)() override { return m_nCurrentFolder; }
    STDMETHOD_(int, GetOverlayIndex)(ULONG folder) override;
    STDMETHOD(FindFoldersBySubstr)(const char* text, ULONG flags, DBA_ARRAY* path) override;
    GuiKitItem* KitItem() override;

    // OrvCopyPaste
    STDMETHOD_(DWORD, GetAllowedEffects)() override { return m_dwEffects; }
    STDMETHOD(AddToCopy)(ULONG parent) override;
    STDMETHOD(ClearCopy)() override;
    STDMETHOD(GetDataSource)(int cut, int foldersOnly, COleDataSource** out) override;
    STDMETHOD_(BOOL, CanPaste)(IDataObject* data, int target) override;
    STDMETHOD_(DWORD, GetPreferredEffect)(IDataObject* data, int target) override;
    STDMETHOD(Paste)(int foldersOnly, IDataObject* data, int effect, int target) override;
    STDMETHOD_(int, DeleteSelection)(unsigned flags) override { return 0; }

    // Settings.
    int m_nAccess = 3;
    DWORD m_dwEffects = 3;
    bool m_bCopyPaste = true;            // answers OrvCopyPaste
    bool m_bFailSource = false;          // GetDataSource fails
    HRESULT m_hrPaste = S_OK;
    DWORD m_dwPreferred = 0;             // GetPreferredEffect's answer
    std::set<ULONG> m_withContent;       // folders IsFolderEmpty reports as not empty
    std::set<ULONG> m_noId;              // folders without an address id
    std::function<HIMAGELIST()> m_images;  // the image list handed out (none without)

    // Calls seen.
    std::map<ULONG, int> m_subFolderCalls;
    std::vector<std::pair<ULONG, ULONG>> m_deleted;  // (parent, folder)
    int m_nFlushes = 0;
    std::vector<std::string> m_copyCalls;  // "clear", "add P of F", "source cut C folders F", "paste ..."

private:
    struct Folder {
        GuiKitItem m_item;
        std::vector<ULONG> m_children;
        int m_mark = 0;
    };
    bool Find(ULONG folder, const std::string& text, std::vector<ULONG>* path);

    std::map<ULONG, Folder> m_folders;
    ULONG m_nCurrentFolder = 0;
    ClGuiKitEvents* m_events;
};

// The host's ISrvGetInterface: hands out the view asked for.
class ClTreeKitHost : public ClGuiKitObject, public ISrvGetInterface {
public:
    explicit ClTreeKitHost(TavFolderView* view) : m_pView(view) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()
    STDMETHOD(GetInterface)(REFIID iid, void** out, LPBYTE data, int length, const CRuntimeClass*) override;
    TavFolderView* m_pView;
    HWND m_hAsker = nullptr;  // the window handle the tree gave
};

// One notification the tree sent its container.
struct TreeKitNote {
    UINT m_code;
    HTREEITEM m_node;
    DWORD m_folder;
    LPARAM m_param;
    BOOL m_redraw;  // the tree's redraw state when it was sent
};

// A tree (ClOrvComTree or a tree derived from it) with its container and
// its posts recorded. Answers come from m_answers by code (0 by default).
// Posts are kept for Deliver unless m_bPostForReal, when they go to the
// window as usual.
template <class Tree>
class ClTreeKitRecorder : public Tree {
public:
    std::vector<TreeKitNote> m_notes;
    std::map<UINT, std::function<LRESULT(NMHDR*)>> m_answers;
    std::vector<MSG> m_posts;
    bool m_bPostForReal = false;
    // The handlers the tests drive directly.
    using Tree::OnContextMenu;
    using Tree::OnKeyDown;

    // Delivers the posts kept, in order, as the message loop would.
    void Deliver()
    {
        while (!m_posts.empty()) {
            const MSG msg = m_posts.front();
            m_posts.erase(m_posts.begin());
            this->WindowProc(msg.message, msg.wParam, msg.lParam);
        }
    }
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const TreeKitNote& note : m_notes)
            codes.push_back(note.m_code);
        return codes;
    }
    // The node's children's texts, in order.
    std::vector<std::string> ChildTexts(HTREEITEM node)
    {
        std::vector<std::string> texts;
        for (HTREEITEM child = this->GetChildItem(node); child; child = this->GetNextSiblingItem(child))
            texts.push_back(std::string(this->GetItemText(child)));
        return texts;
    }
    // The node's child whose text is text, or null.
    HTREEITEM Child(HTREEITEM node, const std::string& text)
    {
        for (HTREEITEM child = this->GetChildItem(node); child; child = this->GetNextSiblingItem(child)) {
            if (std::string(this->GetItemText(child)) == text)
                return child;
        }
        return nullptr;
    }

protected:
    LRESULT SendToContainer(NMHDR* header) override
    {
        TreeKitNote note{header->code, nullptr, 0, 0, this->GetRedrawState()};
        if (header->code != NM_KEYDOWN) {
            const auto* record = reinterpret_cast<ORVTREENOTIFY*>(header);
            note.m_node = record->hItem;
            note.m_folder = record->dwFolder;
            note.m_param = record->lParam;
        }
        m_notes.push_back(note);
        auto answer = m_answers.find(header->code);
        return answer == m_answers.end() ? 0 : answer->second(header);
    }
    BOOL PostToTree(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (m_bPostForReal)
            return Tree::PostToTree(message, wParam, lParam);
        MSG msg{};
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        m_posts.push_back(msg);
        return TRUE;
    }
};

using ClTreeKitTree = ClTreeKitRecorder<ClOrvComTree>;
