// CCmdUI: one command's user interface (a menu item, a toolbar button, a
// status pane) while its state is brought up to date. DoUpdate offers it
// to a command target as CN_UPDATE_COMMAND_UI; the handler found enables,
// checks or titles it. Without an update handler, and when asked to, the
// item is enabled when some target handles the command and disabled when
// none does.
//
// The base records only whether Enable was called; the window layer's
// kinds (menu items, bars) override Enable, SetCheck and SetText to change
// what they stand for.
#pragma once

#include "platform/win/types.h"

class CCmdTarget;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    virtual void SetText(LPCSTR text);
    // A toolbar button's image becomes that image of its bar (the bar's
    // TB_CHANGEBITMAP); FALSE, and nothing changes, for an item that is
    // no toolbar button.
    virtual BOOL SetButtonImage(int image);
    // A handler that wants the next target to have its say too.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update to target; when nobody updated it and
    // disableIfNoHandler is set, enables it when the command has a
    // handler and disables it otherwise.
    // TRUE when a handler updated it.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;    // the item's place in its menu or bar
    UINT m_nIndexMax = 0;
    // The bar whose pane or button this is, when the updater is a bar
    // (null for menu items); not owned.
    CCmdTarget* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
