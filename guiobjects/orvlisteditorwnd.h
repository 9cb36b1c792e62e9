// ClOrvListEditorWnd: the in-place editor's popup, "ListNavigator": a
// bordered window over a screen rectangle with one edit control (id 101)
// that fills it, 5 pixels of margin, the text all selected with the caret
// at its end. It only drives ClOrvListEditor ("guiobjects/orvlisteditor.h"),
// which decides what the owner hears:
//   - every change of the edit's text is offered to the owner, and a
//     rejected one is undone (the caret at the end);
//   - Enter and Escape close the popup and give the focus back to the
//     owner; Ctrl+Enter and a left click send the text;
//   - a right click, the loss of the focus or the popup's going ends the
//     editing.
// Texts travel to the owner in wParam, sent (never posted); a message to
// an owner that has gone reaches nobody, and the popup then closes.
//
// Lifetime: Open makes it; it deletes itself after its window has gone.
// One editor at a time is the callers' rule. GUI thread only.
#pragma once

#include <memory>

#include "guiobjects/orvlisteditor.h"
#include "platform/ui/uiedit.h"

class ClOrvListEditorWnd : public CWnd, private ClOrvListEditor::Owner {
public:
    // The window's name.
    static constexpr char kWindowName[] = "ListNavigator";

    // A visible editor of text over rect (screen coordinates) for owner;
    // null when its window cannot be made.
    static ClOrvListEditorWnd* Open(LPCSTR text, const RECT& rect, HWND owner);

    const ClOrvListEditor& GetEditor() const { return m_editor; }
    CEdit* GetEdit();

protected:
    void PostNcDestroy() override { delete this; }
    afx_msg void OnEditChange();
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    class ClEdit;
    friend class ClEdit;

    ClOrvListEditorWnd(LPCSTR text, HWND owner);
    ~ClOrvListEditorWnd() override;
    bool Create(const RECT& rect);

    bool IsAlive() override;
    LRESULT Send(UINT message, LPCSTR text) override;

    // From the edit.
    void OnKey(UINT key);
    void OnLeftClick();
    void OnEndEditing();
    // Closes the popup when the editor asks for it; toOwner gives the
    // focus back to the owner first.
    void CloseIfAsked(bool toOwner);

    HWND m_hOwner;
    ClOrvListEditor m_editor;
    std::unique_ptr<ClEdit> m_pEdit;
    bool m_bClosing = false;
};
