// The attribute editors of the kit, made through their server file
// (common/gui/tests/editorserver) from a section's "CLSID":
// - the scripted editor (GuiKitEditorClsid()): a GUI object with the form
//   interface whose answers the test sets in GuiKitEditorScript() and
//   whose calls it reads in GuiKitEditorSeen();
// - the form editor (GuiKitFormEditorClsid()): the form view over the test
//   program's dialog 121, larger than the attribute dialog's placeholder.
// The script and the log live here, in the kit's shared library, so that
// the server file and the test see the same ones.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

struct IUnknown;

struct SGuiKitEditorScript {
    bool m_bForm = true;       // answers the form interface
    long m_nInit = 0;          // InitialUpdate
    int m_nOk = 1;             // OnOK
    int m_nCancel = 2;         // OnCancel (IDCANCEL)
    int m_nModify = 0;         // GetModify
    bool m_bTemplate = false;  // has a form description of 60 x 40 dialog units
};

struct SGuiKitEditorSeen {
    int m_nAlive = 0;               // scripted editors alive
    void* m_pInitIni = nullptr;     // what Init was given
    IUnknown* m_pInitObject = nullptr;
    std::vector<std::string> m_calls;
    HWND m_hWindow = nullptr;       // the last editor's window
    DWORD m_dwStyle = 0;            // and its style
    HWND m_hRelayed = nullptr;      // the window a command or key came with
};

SGuiKitEditorScript& GuiKitEditorScript();
SGuiKitEditorSeen& GuiKitEditorSeen();

// "CLSID" values: "{...},OrvTestAttrEditor.dll".
std::string GuiKitEditorClsid();
std::string GuiKitFormEditorClsid();
