// The window kinds of the GUI shell: a table of five entries, one per
// document template the program makes, in the order it makes them.
//
//   entry  resource  document / view                     object type     mode mask
//   0      337       ClOviDbDoc / CNBStorageTabView      TypeID_DbDoc    0xFFFFFFFE
//   1      343       ClOviDbDoc / CNBStorageTabView      TypeID_DbDoc    0xFFFFFFFF
//   2      338       ClOviTextDoc / ClOviDirView         TypeID_TextDoc  0xFFFFFFFE
//   3      34        ClOviTextDoc / ClOviDirView         TypeID_TextDoc  0xFFFFFFFF
//   4      339       ClNFindDoc / ClOviFindView          TypeID_FindDoc  0xFFFFFFFF
//
// The resource id names the window kind's menu, accelerators, icon and
// title in the program. An entry fits a base whose mode word is 0 or
// shares a bit with the mask, so a base whose mode is exactly 1 (edit
// mode alone) gets entries 1 and 3 and every other base entries 0 and 2.
//
// A class that is not built yet stays null in its entry (the views, and the
// search window's document): the program still makes the template, and
// navigation to a kind without its document answers 0. GUI thread only.
#pragma once

#include "contracts/orvshellapi.h"
#include "platform/com/guid.h"
#include "platform/win/types.h"

class CDocTemplate;

// The object types an address carries as the first element of its object part.
extern const GUID TypeID_DbDoc;
extern const GUID TypeID_TextDoc;
extern const GUID TypeID_FindDoc;
// An address of a file or program of a base, which is launched.
extern const GUID OID_RunFile;

struct SOrvDocTemplate {
    UINT m_nResourceId;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pViewClass;
    const GUID* m_pObjType;
    DWORD m_dwModeMask;
};

constexpr int kOrvTemplateCount = 5;

// *templates gets a CoTaskMemAlloc array of the table's triples in order;
// the count, or 0 with a null *templates when it cannot be allocated.
int GuiGetTemplatesInfo(OrvTemplateInfo** templates);
// The first entry of object type type that fits the mode of the base
// (the storage master's entry for base, read unchanged; 0 without one), or
// null; null for a null type.
const SOrvDocTemplate* GuiFindTemplate(const GUID* type, const GUID* base);
// The program's template of the entry GuiFindTemplate chooses, or null.
CDocTemplate* GuiGetHostTemplate(const GUID& type, const GUID* base);

// Replaces an entry's classes; for tests, which make windows of their own
// document classes.
void TestSetTemplateClasses(int entry, CRuntimeClass* docClass, CRuntimeClass* viewClass);
// Every entry's classes as built again.
void TestResetTemplateClasses();
