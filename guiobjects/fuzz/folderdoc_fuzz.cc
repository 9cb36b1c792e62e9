// Fuzz target: a folder document's configuration section. Any text for
// the section "Doc" (after a base section and before the kit's folder
// object, attribute and navigator sections) must give an initialised
// document or a clean E_FAIL; an initialised one then chooses navigators
// for object paths that name styles, takes a changed style and says
// whether names are stored queries, without a crash, a hang or a read
// outside the input. The kit's server files are loaded from the program's
// folder; boxes are off (silent mode).
#include <cstdint>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/model/orvparam.h"
#include "guiobjects/fuzz/inibasefuzzkit.h"
#include "guiobjects/orvguikinds.h"
#include "guiobjects/tests/gcom/navkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SfcSetSilentMode(TRUE);
    const std::string head = "[Base]\nDBName = x\n[Doc]\nBase = [Base]\n";
    const std::string tail = "\n[Folder]\nCLSID = " + GuiNavFolderClsid() + "\nFolders = 2=@<01/02/2003 10:00@>\n" +
                             "[Attrib]\nCLSID = " + GuiKitAttrClsid() + "\nTypeId = 1\n[NavPilot]\nCLSID = " +
                             GuiNavClsid(GuiNavKind::full) + "\n";
    inibasefuzz::RunWithSectionAndBase(head, data, size, tail, "/fuzz/doc.ini", "Doc", [](ISrvIniData* ini,
                                                                                        ClNfDataBase* base) {
        ClOrvParam param;
        param.m_pDb = base;
        param.m_strObjPrefix = "{base}";
        param.m_strObjPath = "{base}";
        auto* find = new ClOrvGuiFind;
        if (find->OnCreateAggregates() &&
            SUCCEEDED(static_cast<ISrvInitInstance*>(find->GetInterface(&IID_ISrvInitInstance))
                          ->Init(reinterpret_cast<LPBYTE>(&param), 0))) {
            for (const char* path : {"{base}", "{base}/Classes/PilotNav/x", "{base}\\Tree\\", "{base}//"}) {
                ClOrvParam other;
                other = param;
                other.m_strObjPath = path;
                if (ISrvGuiObj* navigator = find->CreateNavigator(&other, true))
                    navigator->Release();
            }
            LPCSTR value = nullptr;
            if (SUCCEEDED(ini->GetKeyValue("Other", &value, nullptr)) && value) {
                find->ChangeNavigatorStyle(value);
                ClOrvGuiFind::IsQueryFolderName(value);
            }
        }
        find->InternalRelease();
    });
    return 0;
}
