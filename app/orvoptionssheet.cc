/*
 * Turns registered class ids into live property pages, gives them the registered objects and later
 * applies them in order. A class that cannot be created is traced and skipped, so the page list
 * can be shorter than the registration.
 */
#include "app/orvoptionssheet.h"

#include "app/orvoptionspages.h"
#include "base/comhelp.h"
#include "base/tracehook.h"
#include "platform/com/combase.h"

ClOrvOptionsSheet::ClOrvOptionsSheet(const ClOrvOptionsPages& registered)
{
    // One modifiable copy serves all pages, since the registered list is const.
    std::vector<IUnknown*> objects = registered.Objects();
    for (const CLSID& clsid : registered.Pages()) {
        ISfcPropertyPage* page = nullptr;
        const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                            IID_ISfcPropertyPage, reinterpret_cast<void**>(&page));
        if (FAILED(hr) || page == nullptr) {
            char text[40] = "";
            SrvCLSIDtoChar(clsid, text, sizeof text);
            SrvTraceF("Options page %s not made: 0x%08X", text, static_cast<unsigned>(hr));
            continue;
        }
        page->SetObjects(static_cast<ULONG>(objects.size()), objects.empty() ? nullptr : objects.data());
        // The reference from CoCreateInstance passes to m_pages; the destructor gives it back.
        m_pages.push_back(page);
    }
}

ClOrvOptionsSheet::~ClOrvOptionsSheet()
{
    for (ISfcPropertyPage* page : m_pages)
        page->Release();
}

HRESULT ClOrvOptionsSheet::ApplyAll()
{
    HRESULT result = S_OK;
    for (ISfcPropertyPage* page : m_pages) {
        const HRESULT hr = page->Apply();
        // A failing page does not stop the later ones: S_OK, S_FALSE, E_FAIL gives S_FALSE.
        if (hr != S_OK && result == S_OK)
            result = hr;
    }
    return result;
}
