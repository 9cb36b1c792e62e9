/*
 * Reads or writes one key of a top-level section, with IniSectionGuard keeping the caller's
 * current section across the call.
 */
#include "guiobjects/shiftinikeys.h"

#include "classlib/services/srvinidata.h"
#include "classlib/services/srvname.h"

CString ShiftReadRootKey(ISrvIniData* ini, LPCSTR section, LPCSTR key, LPCSTR defaultValue)
{
    if (ini == nullptr)
        return defaultValue;
    IniSectionGuard guard(ini);
    // ResetSection comes first so that the name is looked up from the top level, not below the
    // current section.
    if (FAILED(ini->ResetSection()) || FAILED(ini->SetSubSection(section)))
        return defaultValue;
    return SfcReadIniText(ini, key, defaultValue);
}

bool ShiftWriteRootKey(ISrvIniData* ini, LPCSTR section, LPCSTR key, LPCSTR value)
{
    if (ini == nullptr)
        return false;
    IniSectionGuard guard(ini);
    ClSrvIniSection found;
    if (FAILED(ini->ResetSection()) || FAILED(ini->OpenSubSection(section, nullptr, &found)))
        return false;
    const HRESULT entered = ini->SetSection(&found);
    // The section is closed whether or not it could be entered, so the result of SetSection is
    // kept until afterwards.
    ini->CloseSection(&found);
    return SUCCEEDED(entered) && SUCCEEDED(ini->SetKeyValue(key, value, TRUE, TRUE));
}
