// The find object's progress sink: attached through the base object,
// dropped by every reset, told the count of found documents.
#include <cstdio>

#include "classlib/services/progressnotify.h"
#include "search/find.h"
#include "search/schcontext.h"

HRESULT ClFind::SetProgressNotify(ISrvProgressNotify* notify)
{
    IUnknown* base = m_pContext ? m_pContext->GetBase() : nullptr;
    void* out = nullptr;
    if (!base || FAILED(base->QueryInterface(IID_ISrvSetProgressNotify, &out)) || !out)
        return E_FAIL;
    auto* setter = static_cast<ISrvSetProgressNotify*>(out);
    HRESULT hr = setter->SetProgressNotify(notify);
    setter->Release();
    ReleaseProgress();
    // A sink the base might have kept, even one it failed to take, keeps
    // its steps asked.
    if (notify || SUCCEEDED(hr))
        m_bBaseReports = notify != nullptr;
    ShareBaseDocuments();
    if (SUCCEEDED(hr) && notify) {
        m_pProgress = notify;
        m_pProgress->AddRef();
    }
    return hr;
}

void ClFind::NotifyFound(int count)
{
    if (!m_pProgress)
        return;
    const char* verb = "Найдено";
    const char* noun = "документов";
    const int hundreds = count % 100;
    const int tens = count % 10;
    if (hundreds < 5 || hundreds > 20) {
        if (tens == 1) {
            verb = "Найден";
            noun = "документ";
        } else if (tens >= 2 && tens <= 4) {
            noun = "документа";
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s %d %s", verb, count, noun);
    m_pProgress->SetText(text, 1);
}
