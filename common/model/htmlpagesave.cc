// OvcSaveHtml and the two helpers every saved file goes through: the
// stream-to-file copy and the relative path of a copy.
#include "common/model/htmlpagesave.h"

#include <vector>

#include "base/filehelp.h"
#include "base/texthelp.h"
#include "classlib/services/htmlparser.h"
#include "classlib/services/linkfinder.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/sfcpath.h"
#include "common/model/htmlpagesaver.h"
#include "platform/win/fileapi.h"

namespace {

constexpr ULONG kBlock = 8192;

HRESULT Rewind(IStream* stream)
{
    return stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
}

// Packs the last error into an HRESULT: error 5 becomes 0x80070005. A last error of 0 gives
// E_FAIL, so a failed call is not reported as success.
HRESULT LastWin32Error()
{
    const DWORD error = GetLastError();
    return error ? static_cast<HRESULT>(0x80070000u | (error & 0xFFFFu)) : E_FAIL;
}

bool IsNetworkPath(LPCSTR path)
{
    return ClSfcPath::IsSlash(path[0]) && ClSfcPath::IsSlash(path[1]);
}

bool SameChar(char a, char b)
{
    if (ClSfcPath::IsSlash(a) && ClSfcPath::IsSlash(b))
        return true;
    // The cast to BYTE keeps characters above 127 from being passed as negative values.
    return AnsiCharUpper(static_cast<BYTE>(a)) == AnsiCharUpper(static_cast<BYTE>(b));
}

}  // namespace

HRESULT OvcWriteStreamToFile(IStream* stream, LPCSTR fileName)
{
    if (!stream || !fileName)
        return E_POINTER;
    // CREATE_ALWAYS empties a file that already exists, and the share mode of 0 keeps others from
    // opening it during the copy.
    HANDLE file = SrvCreateFile(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastWin32Error();
    HRESULT hr = Rewind(stream);
    std::vector<char> block(kBlock);
    while (SUCCEEDED(hr)) {
        ULONG read = 0;
        hr = stream->Read(block.data(), kBlock, &read);
        if (FAILED(hr))
            break;
        DWORD written = 0;
        // A short write counts as a failure even when WriteFile itself reports success.
        if (read && (!WriteFile(file, block.data(), read, &written, nullptr) || written != read)) {
            hr = LastWin32Error();
            break;
        }
        // The end: S_FALSE, or a read of nothing from a stream that keeps
        // answering S_OK.
        if (hr == S_FALSE || read == 0) {
            hr = S_OK;
            break;
        }
    }
    // The stream is rewound after a failure too. The result is dropped so that it cannot hide that
    // of the copy.
    Rewind(stream);
    // A failed close is reported when the copy went well; otherwise the earlier error is kept.
    if (!CloseHandle(file) && SUCCEEDED(hr))
        hr = LastWin32Error();
    return hr;
}

CString OvcRelativePath(LPCSTR base, LPCSTR target)
{
    if (!base || !target)
        return CString(target);
    if (IsNetworkPath(base) && IsNetworkPath(target))
        return CString(target);
    int agreed = 0;  // after the last separator on which both agree
    // Agreement within a name does not count. For "C:\out\doc.htm" and "C:\out\doc.files\pic.gif"
    // the characters agree up to "doc.", but agreed stays at 7, just after "C:\out\", and the
    // result is "doc.files\pic.gif".
    for (int i = 0; base[i] && target[i] && SameChar(base[i], target[i]); ++i) {
        if (ClSfcPath::IsSlash(target[i]))
            agreed = i + 1;
    }
    const char* rest = target + agreed;
    // Paths on different drives end here: nothing agrees, the rest still holds the drive's colon,
    // and target is returned whole.
    if (rest[0] == '<' || std::strchr(rest, ':'))
        return CString(target);
    CString relative;
    // From "C:\a\b\p.htm" to "C:\a\c\q.gif" the base has "b\p.htm" left, with one separator, so
    // the result is "..\c\q.gif".
    for (const char* at = base + agreed; *at; ++at) {
        if (ClSfcPath::IsSlash(*at))
            relative += "..\\";
    }
    relative += rest;
    return relative;
}

HRESULT OvcSaveHtml(OvcSaveHtmlInitData init, TavFileStorage* storage, DWORD)
{
    if (!init.pSource || !init.pszTargetPath)
        return E_POINTER;
    // This path needs neither parser nor storage, so a null storage is accepted here; without the
    // flag, Init refuses it.
    if (init.dwFlags & OVC_SAVEHTML_PAGE_ONLY)
        return OvcWriteStreamToFile(init.pSource, init.pszTargetPath);

    IParseText* parser = nullptr;
    HRESULT hr = SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText,
                                reinterpret_cast<void**>(&parser), reinterpret_cast<LPBYTE>(init.pSource), 0);
    if (FAILED(hr))
        return hr;
    parser->DisableWords();

    ClOvcHtmlPageSaver saver;
    ClSfcFindLinks finder(parser);
    IStream* output = nullptr;
    hr = saver.Init(storage, init);
    if (SUCCEEDED(hr)) {
        // The page address exists once Init has succeeded, so it is handed to the finder here and
        // not at construction.
        finder.m_strBaseUrl = saver.GetPageUrl();
        hr = finder.RegisterCallBack(&ClOvcHtmlPageSaver::LinkCallBack, reinterpret_cast<LONG_PTR>(&saver),
                                     SFC_LINKS_EMBEDDED);
    }
    if (SUCCEEDED(hr))
        hr = Rewind(init.pSource);
    // The page is written from the parser's stream and not from pSource, so that the tags replaced
    // by the saver's callback reach the file.
    if (SUCCEEDED(hr))
        hr = parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output));
    if (SUCCEEDED(hr)) {
        // The folders are copied before the page is read. OnLink then finds their files already
        // recorded and links to them instead of making second copies.
        saver.CopyCompanionFolder("files", true);
        saver.CopyCompanionFolder("_files", false);
        hr = OvcWriteStreamToFile(output, init.pszTargetPath);
    }
    // Failures above fall through to this point, so the clean-up runs for them too. The callback
    // is unregistered while the saver and the parser still exist.
    if (output)
        output->Release();
    Rewind(init.pSource);
    finder.UnRegisterCallBack();
    parser->Release();
    return hr;
}
