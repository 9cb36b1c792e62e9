// ClOrvListEditor: what the in-place editor ("ListNavigator") does, without
// its window. The popup (orvlisteditorwnd.h) feeds it what happens in the
// edit and does what it answers; the owner hears of the editing through
// three messages, each with a text the editor owns for the duration of
// the send (the owner copies what it keeps):
//
//   kTextChanged (0x4C8)  the edit's text changed (also for the text first
//                         shown); kReject (111) back restores the text
//                         shown before it
//   kTextSent    (0x4C9)  Ctrl+Enter, or a left click in the edit
//   kEditEnded   (0x4CA)  sent once at the end: the new text when Enter
//                         was pressed and the text differs from the
//                         starting one (exact comparison), else null
//
// A text longer than one character is edited in a multi-line edit with a
// vertical scroll bar; a shorter one in a single line of at most 30
// characters.
//
// The owner is asked only while it is alive: once it has gone the editor
// sends nothing more and asks to be closed.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

class ClOrvListEditor {
public:
    static constexpr UINT kTextChanged = 0x4C8;
    static constexpr UINT kTextSent = 0x4C9;
    static constexpr UINT kEditEnded = 0x4CA;
    static constexpr LRESULT kReject = 111;
    // The edit's control id, its styles and margins.
    static constexpr UINT kEditId = 101;
    static constexpr DWORD kMultiLineStyle = 0x50200044;  // child, visible, vertical bar, auto-scroll, multi-line
    static constexpr DWORD kSingleLineStyle = 0x50000000;  // child, visible
    static constexpr int kSingleLineLimit = 30;
    static constexpr int kMargin = 5;

    // The editor's owner window as the editor reaches it.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual bool IsAlive() = 0;
        virtual LRESULT Send(UINT message, LPCSTR text) = 0;
    };

    ClOrvListEditor(LPCSTR text, Owner* owner);

    bool IsMultiLine() const { return m_strStart.GetLength() > 1; }
    DWORD GetEditStyle() const { return IsMultiLine() ? kMultiLineStyle : kSingleLineStyle; }
    // The most characters the edit takes; 0 for no limit.
    int GetTextLimit() const { return IsMultiLine() ? 0 : kSingleLineLimit; }
    const CString& GetText() const { return m_strText; }
    const CString& GetStartText() const { return m_strStart; }
    bool IsEnterPressed() const { return m_bEnter; }
    bool IsEnded() const { return m_bEnded; }
    // The editor wants its popup closed (the editing is over, or the owner
    // has gone).
    bool WantsClose() const { return m_bClose; }

    // The edit shows text now; false when the owner rejects it and the
    // edit must show GetText() again.
    bool Change(LPCSTR text);
    // Enter (with Ctrl held: the text is sent first); the popup closes.
    void Enter(bool ctrl);
    // Escape; the popup closes.
    void Escape();
    void LeftClick();
    // The end of the editing (the focus left, a right click, the popup
    // went): the owner hears kEditEnded, once.
    void End();

private:
    // Sends to the owner while it lives; 0 when it has gone.
    LRESULT Tell(UINT message, LPCSTR text);

    Owner* m_pOwner;
    CString m_strStart;
    CString m_strText;
    bool m_bEnter = false;
    bool m_bEnded = false;
    bool m_bClose = false;
};
