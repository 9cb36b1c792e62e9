// CFontDialog: the font chooser over the toolkit's font dialog, on a
// LOGFONT. The caller gives the initial description; after IDOK m_lf holds
// the chosen one (height, weight, italic, underline, strike-out and face
// from the chooser; the other fields as they were). With CF_EFFECTS the
// chooser offers the effects.
//
// Tests set a runner (UiSetFontDialogRunner) that stands for the user: it
// reads and changes m_lf and answers IDOK or IDCANCEL. Main thread only.
#pragma once

#include <functional>

#include "platform/win/logfont.h"

class CWnd;

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;

class CFontDialog {
public:
    explicit CFontDialog(const LOGFONT* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                         CWnd* parent = nullptr);
    virtual ~CFontDialog() = default;

    virtual INT_PTR DoModal();
    void GetCurrentFont(LOGFONT* font) const { *font = m_lf; }

    LOGFONT m_lf{};
    DWORD m_dwFlags;

private:
    CWnd* m_pParent;
};

typedef std::function<INT_PTR(CFontDialog& dialog)> UI_FONT_DIALOG_RUNNER;
// Null puts the toolkit's dialog back.
void UiSetFontDialogRunner(UI_FONT_DIALOG_RUNNER runner);
