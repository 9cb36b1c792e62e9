/*
 * Maps an object type and a base's mode to a window kind, and that kind to the program's own
 * template. GuiGetTemplatesInfo gives the program the classes to make templates from;
 * GuiFindTemplate picks an entry for an address, and GuiGetHostTemplate passes its resource id to
 * the program's callback. They share g_templates, a changeable copy of the built table, so classes
 * replaced by a test show up in what the program is given.
 */
#include "shell/app/guitemplates.h"

#include "common/model/nfdatabase.h"
#include "common/model/storagemaster.h"
#include "platform/com/combase.h"
#include "shell/app/guiapp.h"
#include "shell/docs/cnbstoragetabview.h"
#include "shell/docs/ovidbdoc.h"
#include "shell/docs/ovidirview.h"
#include "shell/find/nfinddoc.h"
#include "shell/find/ovifindview.h"
#include "shell/docs/ovitextdoc.h"

// {E6D699A0-0A2B-11D4-9346-00605203251D}
ORV_DEFINE_GUID(TypeID_DbDoc, 0xE6D699A0, 0x0A2B, 0x11D4, 0x93, 0x46, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D);
// {E6D699A1-0A2B-11D4-9346-00605203251D}
ORV_DEFINE_GUID(TypeID_TextDoc, 0xE6D699A1, 0x0A2B, 0x11D4, 0x93, 0x46, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D);
// {E6D699A2-0A2B-11D4-9346-00605203251D}
ORV_DEFINE_GUID(TypeID_FindDoc, 0xE6D699A2, 0x0A2B, 0x11D4, 0x93, 0x46, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D);
// {2C0C3140-1958-11D4-866F-444553540000}
ORV_DEFINE_GUID(OID_RunFile, 0x2C0C3140, 0x1958, 0x11D4, 0x86, 0x6F, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);

namespace {

// Base windows show their objects under tabs, document windows the folder
// tree beside them, search windows the inquiry beside its forms.
constexpr SOrvDocTemplate kBuiltTemplates[kOrvTemplateCount] = {
    {337, RUNTIME_CLASS(ClOviDbDoc), RUNTIME_CLASS(CNBStorageTabView), &TypeID_DbDoc, 0xFFFFFFFE},
    {343, RUNTIME_CLASS(ClOviDbDoc), RUNTIME_CLASS(CNBStorageTabView), &TypeID_DbDoc, 0xFFFFFFFF},
    {338, RUNTIME_CLASS(ClOviTextDoc), RUNTIME_CLASS(ClOviDirView), &TypeID_TextDoc, 0xFFFFFFFE},
    {34, RUNTIME_CLASS(ClOviTextDoc), RUNTIME_CLASS(ClOviDirView), &TypeID_TextDoc, 0xFFFFFFFF},
    {339, RUNTIME_CLASS(ClNFindDoc), RUNTIME_CLASS(ClOviFindView), &TypeID_FindDoc, 0xFFFFFFFF},
};

// Copied entry by entry: a new kind must be added here too, or its slot starts zeroed and
// GuiFindTemplate would read through a null type.
SOrvDocTemplate g_templates[kOrvTemplateCount] = {
    kBuiltTemplates[0], kBuiltTemplates[1], kBuiltTemplates[2], kBuiltTemplates[3], kBuiltTemplates[4],
};

}  // namespace

int GuiGetTemplatesInfo(OrvTemplateInfo** templates)
{
    if (templates == nullptr)
        return 0;
    auto* info = static_cast<OrvTemplateInfo*>(CoTaskMemAlloc(sizeof(OrvTemplateInfo) * kOrvTemplateCount));
    *templates = info;
    if (info == nullptr)
        return 0;
    // Only the id and the two classes go out; the object type and mode mask stay here for
    // GuiFindTemplate.
    for (int i = 0; i < kOrvTemplateCount; ++i)
        info[i] = {static_cast<int32_t>(g_templates[i].m_nResourceId), g_templates[i].m_pDocClass,
                   g_templates[i].m_pViewClass};
    return kOrvTemplateCount;
}

const SOrvDocTemplate* GuiFindTemplate(const GUID* type, const GUID* base)
{
    if (type == nullptr)
        return nullptr;
    // 0 stands for an unknown mode too (no base given, no storage master, or a base it does not
    // know), and then the first entry of the type is taken.
    DWORD mode = 0;
    ClNfStorageMaster* master = GuiApp().StorageMaster();
    if (base != nullptr && master != nullptr) {
        if (ClNfDataBase* entry = master->GetDbFromGuid(*base))
            mode = entry->DbMode(0xFFFFFFFF, 0);
    }
    // Table order decides. For TypeID_DbDoc, mode 1 shares no bit with 0xFFFFFFFE and falls
    // through to 343; mode 3 shares bit 2 and stops at 337.
    for (const SOrvDocTemplate& entry : g_templates) {
        if (*entry.m_pObjType == *type && (mode == 0 || (mode & entry.m_dwModeMask) != 0))
            return &entry;
    }
    return nullptr;
}

CDocTemplate* GuiGetHostTemplate(const GUID& type, const GUID* base)
{
    const SOrvDocTemplate* entry = GuiFindTemplate(&type, base);
    PFN_Orv7DocTemplateFromID fromId = GuiApp().DocTemplateFromIDCallback();
    return entry != nullptr && fromId != nullptr ? fromId(entry->m_nResourceId) : nullptr;
}

void TestSetTemplateClasses(int entry, CRuntimeClass* docClass, CRuntimeClass* viewClass)
{
    if (entry < 0 || entry >= kOrvTemplateCount)
        return;
    // The type, mask and id stay, so lookups still choose the same entry.
    g_templates[entry].m_pDocClass = docClass;
    g_templates[entry].m_pViewClass = viewClass;
}

void TestResetTemplateClasses()
{
    for (int i = 0; i < kOrvTemplateCount; ++i)
        g_templates[i] = kBuiltTemplates[i];
}
