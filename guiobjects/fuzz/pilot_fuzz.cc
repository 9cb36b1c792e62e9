// Fuzz target: a pilot navigator's configuration section and the state
// texts it is given back from the history. Any text for the section
// "Pilot" (after a base section) must give an initialised pilot or a clean
// E_FAIL; an initialised one then restores the address in the section's
// key "State", saves its state into that text again and takes the list
// style of the key "Style", without a crash, a hang or a read outside the
// input. Boxes are off (silent mode).
#include <cstdint>
#include <string>
#include <vector>

#include "classlib/services/inidata.h"
#include "classlib/services/inifileset.h"
#include "classlib/services/initree.h"
#include "classlib/services/msgboxhook.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "guiobjects/orvguipilot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SfcSetSilentMode(TRUE);
    const std::string head = "[Base]\nDBName = x\n[Pilot]\nBase = [Base]\n";
    std::vector<char> text(head.begin(), head.end());
    text.insert(text.end(), data, data + size);

    auto* set = new ClIniFileSet;
    ClIniFileNode* file = set->AddFile(new ClIniFileNode("/fuzz/pilot.ini"));
    set->LoadText(file, text.data(), text.data() + text.size(), FALSE, FALSE);
    ClIniSectionNode* node = IniFindSection(file, "Pilot", FALSE);
    if (!node) {
        set->Release();
        return 0;
    }
    auto* own = new ClIniData;
    own->Attach(set, node, node);
    auto* ini = static_cast<ISrvIniData*>(own->CCmdTarget::GetInterface(&IID_ISrvIniData));
    {
        ClNfDataBase base;
        ClSrvIniSection section;
        if (SUCCEEDED(ini->SetSection("Base")) && SUCCEEDED(ini->GetCurrentSection(&section)) &&
            base.Init(&section, ini) == 1 && SUCCEEDED(ini->ResetSection())) {
            ClOrvParam param;
            param.m_pDb = &base;
            param.m_strObjPrefix = "{base}";
            param.m_strObjPath = "{base}";
            auto* pilot = new ClOrvGuiPilot;
            if (pilot->OnCreateAggregates() &&
                SUCCEEDED(static_cast<ISrvInitInstance*>(pilot->GetInterface(&IID_ISrvInitInstance))
                              ->Init(reinterpret_cast<LPBYTE>(&param), 0))) {
                LPCSTR value = nullptr;
                if (SUCCEEDED(ini->GetKeyValue("State", &value, nullptr)) && value) {
                    CString state = value;
                    pilot->RestoreState(state);
                    pilot->SaveState(&state);
                    pilot->RestoreState(state);
                }
                value = nullptr;
                if (SUCCEEDED(ini->GetKeyValue("Style", &value, nullptr)) && value)
                    pilot->ChangeListStyle(CString(value));
            }
            pilot->InternalRelease();
        }
        if (section.m_pOwner)
            ini->CloseSection(&section);
    }
    own->InternalRelease();
    return 0;
}
