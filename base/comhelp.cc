// Creation by class id and class ids as text.
#include "base/comhelp.h"

#include <cstring>
#include <string>

#include "platform/com/combase.h"
#include "platform/com/serverfile.h"
#include "platform/win/codepage.h"
#include "platform/win/module.h"

namespace {

// Counts 32 hex digits, 4 hyphens and 2 braces; the NUL is extra, so a buffer for the text takes
// 39 bytes.
constexpr size_t kGuidTextLength = 38;

}  // namespace

HRESULT SrvCreateInstance(const GUID& clsid, IUnknown* outer, DWORD context, const GUID& iid, void** object,
                          const char* serverPath)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (serverPath == nullptr)
        return CoCreateInstance(clsid, outer, context, iid, object);

    std::u16string widePath = AnsiToUtf16(serverPath);
    HINSTANCE library = CoLoadLibrary(widePath.data(), TRUE);
    if (library == nullptr)
        return CO_E_SERVER_FILE_MISSING;
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(library, "DllGetClassObject"));
    if (getClassObject == nullptr) {
        CoFreeLibrary(library);
        return CO_E_SERVER_FILE_MISSING;
    }
    // Starts as null so that the check after the call can tell a server that reported success but
    // stored nothing.
    IClassFactory* factory = nullptr;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (SUCCEEDED(hr) && factory == nullptr)
        hr = E_NOINTERFACE;  // a server that claims success without a factory
    if (FAILED(hr)) {
        CoFreeLibrary(library);
        return hr;
    }
    // From here the library is left to CoFreeUnusedLibraries.
    hr = factory->CreateInstance(outer, iid, object);
    // Only this function's own reference is dropped, whether or not CreateInstance succeeded; hr
    // still carries its result.
    factory->Release();
    return hr;
}

HRESULT SrvCLSIDtoChar(const GUID& guid, char* text, int size)
{
    if (text == nullptr || size <= 0)
        return E_POINTER;
    // Emptied before the conversion, so a failure below leaves an empty text and not the buffer's
    // old content.
    text[0] = 0;
    LPOLESTR wide = nullptr;
    HRESULT hr = StringFromCLSID(guid, &wide);
    if (FAILED(hr))
        return hr;
    std::string narrow = Utf16ToAnsi(wide);
    // StringFromCLSID allocates the text with the COM task allocator, so it goes back there, and
    // only after narrow has its copy.
    CoTaskMemFree(wide);
    // Equality is refused too: 38 characters in a 38-byte buffer would leave no room for the NUL.
    if (narrow.size() >= static_cast<size_t>(size))
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(text, narrow.c_str(), narrow.size() + 1);
    return hr;
}

HRESULT SrvChartoCLSID(const char* text, GUID* guid)
{
    if (text == nullptr || std::strlen(text) != kGuidTextLength)
        return E_FAIL;
    if (guid == nullptr)
        return E_POINTER;
    std::u16string wide = AnsiToUtf16(text);
    return CLSIDFromString(wide.c_str(), guid);
}

int SrvIsGUID(const char* text)
{
    // Tests the outer shape only. The 36 characters between the braces are not looked at, so
    // SrvChartoCLSID can still refuse a text that gets 1 here.
    if (text == nullptr || std::strlen(text) != kGuidTextLength)
        return 0;
    return text[0] == '{' && text[kGuidTextLength - 1] == '}' ? 1 : 0;
}
