// Fuzz target: a pilot navigator's configuration section and the state
// texts it is given back from the history. Any text for the section
// "Pilot" (after a base section) must give an initialised pilot or a clean
// E_FAIL; an initialised one then restores the address in the section's
// key "State", saves its state into that text again and takes the list
// style of the key "Style", without a crash, a hang or a read outside the
// input. Boxes are off (silent mode).
#include <cstdint>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "common/model/orvparam.h"
#include "guiobjects/fuzz/inibasefuzzkit.h"
#include "guiobjects/orvguipilot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SfcSetSilentMode(TRUE);
    const std::string head = "[Base]\nDBName = x\n[Pilot]\nBase = [Base]\n";
    inibasefuzz::RunWithSectionAndBase(head, data, size, "", "/fuzz/pilot.ini", "Pilot", [](ISrvIniData* ini,
                                                                                          ClNfDataBase* base) {
        ClOrvParam param;
        param.m_pDb = base;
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
    });
    return 0;
}
