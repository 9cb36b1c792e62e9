// The real server file, build/bin/OrvStore.so beside the test program,
// loaded once for the whole test program and bound by name as the program
// binds it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/com/unknwn.h"
#include "platform/win/module.h"

struct ClTavServerFile {
    HMODULE m_module = nullptr;
    LPFNGETCLASSOBJECT m_getClassObject = nullptr;
    LPFNCANUNLOADNOW m_canUnloadNow = nullptr;
    HRESULT(STDAPICALLTYPE* m_register)() = nullptr;
    HRESULT(STDAPICALLTYPE* m_unregister)() = nullptr;
};

inline const ClTavServerFile& TavServerFile()
{
    static const ClTavServerFile server = [] {
        ClTavServerFile file;
        file.m_module = LoadLibraryA((ProgramHostFolder() + "/OrvStore.so").c_str());
        if (!file.m_module)
            return file;
        file.m_getClassObject =
            reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(file.m_module, "DllGetClassObject"));
        file.m_canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(file.m_module, "DllCanUnloadNow"));
        file.m_register =
            reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(file.m_module, "DllRegisterServer"));
        file.m_unregister =
            reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(file.m_module, "DllUnregisterServer"));
        return file;
    }();
    return server;
}
