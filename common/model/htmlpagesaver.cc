// The page saver: companion folders copied, embedded links copied and
// rewritten, every written name kept below the target's folder.
#include "common/model/htmlpagesaver.h"

#include "classlib/services/htmlparser.h"
#include "classlib/services/linkfinder.h"
#include "classlib/services/sfcpath.h"
#include "common/model/htmlpagesave.h"
#include "common/model/orvurl.h"
#include "platform/win/winpath.h"
#include "contracts/tavinterfaces.h"

namespace {

// The files of a storage are opened share-deny-write.
constexpr DWORD kOpenMode = STGM_SHARE_DENY_WRITE;

// Only the system's own addresses name files of the page's storage.
constexpr char kOwnScheme[] = "ORVP";

// A path relative to the target's folder that stays below it: not empty,
// not rooted, without a drive or a ".." part.
bool StaysBelow(const CString& relative)
{
    if (relative.IsEmpty() || ClSfcPath::IsSlash(relative[0]) || relative.Find(':') >= 0)
        return false;
    int start = 0;
    const int length = relative.GetLength();
    // The loop runs one step past the last character so that the final part is tested too: "a\.."
    // is refused, while "a..b" passes because the whole part is compared.
    for (int i = 0; i <= length; ++i) {
        if (i < length && !ClSfcPath::IsSlash(relative[i]))
            continue;
        if (relative.Mid(start, i - start) == "..")
            return false;
        start = i + 1;
    }
    return true;
}

}  // namespace

ClOvcHtmlPageSaver::~ClOvcHtmlPageSaver()
{
    // Gives back the reference taken in Init; the pointer is null when Init refused its arguments.
    if (m_pStorage)
        m_pStorage->Release();
}

// Must succeed before the other methods are used: it takes the storage reference and derives the
// paths they build on. For "C:\out\doc.htm" the folder is "C:\out\" and the companion path
// "C:\out\doc.files\".
HRESULT ClOvcHtmlPageSaver::Init(TavFileStorage* storage, const OvcSaveHtmlInitData& init)
{
    if (!storage || !init.pszTargetPath)
        return E_FAIL;
    m_pStorage = storage;
    m_pStorage->AddRef();

    char full[MAX_PATH];
    LPSTR filePart = nullptr;
    const DWORD length = GetFullPathNameA(init.pszTargetPath, MAX_PATH, full, &filePart);
    // A result of MAX_PATH or more is the size that would have been needed, with nothing usable in
    // full. filePart is null when the path ends in a separator and so names no file.
    if (length == 0 || length >= MAX_PATH || !filePart) {
        const DWORD error = GetLastError();
        return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }
    m_strTargetPath = full;
    m_strTargetFolder = CString(full, static_cast<int>(filePart - full));
    m_usedNames.insert(SfcCanonicalPath(m_strTargetPath));
    m_strCompanionName = PageBaseName() + ".files";
    m_strCompanionPath = m_strTargetFolder + m_strCompanionName + "\\";

    ClOrvURL page;
    page.Parse(init.pszPageUrl ? init.pszPageUrl : "", 0);
    // The page's address is kept without query and anchor, since it serves as the base for links
    // and as a key for the page.
    page.m_strQuery.Empty();
    page.m_strAnchor.Empty();
    if (page.m_strProtocol.IsEmpty())
        page.m_strProtocol = kOwnScheme;
    page.GetUrl(&m_strPageUrl);
    m_strPageObjectPath = page.m_strPath;
    // Records the page as already saved, so an embedded link to the page itself resolves to the
    // target file instead of producing a copy.
    Remember(m_strPageObjectPath, m_strTargetPath);
    return S_OK;
}

CString ClOvcHtmlPageSaver::PageBaseName() const
{
    CString name;
    ClSfcPath(m_strTargetPath).GetFileName(name);
    // Cuts at the last dot alone: "doc.v2.htm" gives "doc.v2".
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

// Looks beside the page in the storage, but under the name of the target file. For "doc.htm" the
// suffix "files" with a dot gives "doc.files", and "_files" without one gives "doc_files".
void ClOvcHtmlPageSaver::CopyCompanionFolder(LPCSTR suffix, bool withDot)
{
    CString folder;
    ClSfcPath(m_strPageObjectPath).GetPath(folder);
    folder += PageBaseName();
    if (withDot)
        folder += '.';
    folder += suffix;

    const char* name = nullptr;
    void* find = nullptr;
    if (m_pStorage->FindFirst(folder + "\\*", &name, &find) != S_OK)
        return;
    HRESULT hr = S_OK;
    while (hr == S_OK && name) {
        const CString entry = name;  // the storage's text lasts until the next call
        const CString relative = OvcRelativePath(m_strPageObjectPath, entry);
        IStream* stream = nullptr;
        // StaysBelow comes first, so an entry outside the page's folder is not even opened. It
        // also stops paths that OvcRelativePath returned unchanged, with their drive or leading
        // separators.
        if (StaysBelow(relative) && SUCCEEDED(m_pStorage->OpenStream(entry, kOpenMode, &stream)) && stream) {
            CString written = m_strTargetFolder + relative;
            written.Replace('/', '\\');
            // A file that could not be written is not recorded, so a link to it makes OnLink try
            // again. The loop goes on with the next entry.
            if (SUCCEEDED(OvcWriteStreamToFile(stream, written)))
                Remember(entry, written);
        }
        if (stream)
            stream->Release();
        hr = m_pStorage->FindNext(find, &name);
    }
    m_pStorage->FindClose(find);
}

bool ClOvcHtmlPageSaver::IsUsed(const CString& fullPath) const
{
    return m_usedNames.count(SfcCanonicalPath(fullPath)) != 0;
}

// Keeps both tables in step: m_savedFiles leads from an object path to its copy, m_usedNames holds
// the names taken on disk. Keys go through SfcCanonicalPath here and in the lookups; a raw path
// could miss its entry.
void ClOvcHtmlPageSaver::Remember(const CString& objectPath, const CString& fullPath)
{
    m_savedFiles[SfcCanonicalPath(objectPath)] = fullPath;
    m_usedNames.insert(SfcCanonicalPath(fullPath));
}

// Reserves nothing: the caller has to call Remember once the file is written. Names are compared
// with those of this run, not with the disk, so a file from an earlier save is replaced.
CString ClOvcHtmlPageSaver::FreeCopyName(const CString& fileName) const
{
    CString candidate = m_strCompanionPath + fileName;
    const int dot = fileName.ReverseFind('.');
    // Odd numbers only: img(1).gif, img(3).gif, ...
    for (int n = 1; IsUsed(candidate); n += 2) {
        CString numbered;
        if (dot < 0)
            numbered.Format("%s(%d)", static_cast<LPCSTR>(fileName), n);
        else
            numbered.Format("%s(%d)%s", static_cast<LPCSTR>(fileName.Left(dot)), n,
                            static_cast<LPCSTR>(fileName.Mid(dot)));
        candidate = m_strCompanionPath + numbered;
    }
    return candidate;
}

// Turns the plain callback into a method call; value is the saver's address that OvcSaveHtml
// registered.
LONG ClOvcHtmlPageSaver::LinkCallBack(ClSfcFindLinks* finder, LONG_PTR value)
{
    return reinterpret_cast<ClOvcHtmlPageSaver*>(value)->OnLink(finder);
}

// Finds or makes the local copy of the linked file, then rewrites the tag to point at it. Every
// S_FALSE return comes without a successful Replace, so the link stays as it was.
LONG ClOvcHtmlPageSaver::OnLink(ClSfcFindLinks* finder)
{
    ClOrvURL link;
    if (!link.Parse(finder->m_strUrl, 0) || link.m_strProtocol.CompareNoCase(kOwnScheme) != 0)
        return S_FALSE;
    CString copy;
    const auto saved = m_savedFiles.find(SfcCanonicalPath(link.m_strPath));
    if (saved != m_savedFiles.end()) {
        copy = saved->second;
    } else {
        CString fileName;
        ClSfcPath(link.m_strPath).GetFileName(fileName);
        // The last name of the link's path alone is used, so folders in the link cannot lead the
        // copy out of the companion folder. These three values name no file.
        if (fileName.IsEmpty() || fileName == "." || fileName == "..")
            return S_FALSE;
        IStream* stream = nullptr;
        if (FAILED(m_pStorage->OpenStream(link.m_strPath, kOpenMode, &stream)) || !stream)
            return S_FALSE;
        copy = FreeCopyName(fileName);
        const HRESULT written = OvcWriteStreamToFile(stream, copy);
        // Released before the result is tested, so that both outcomes give the stream back.
        stream->Release();
        if (FAILED(written))
            return S_FALSE;
        // A later link to the same object finds this entry and shares the copy.
        Remember(link.m_strPath, copy);
    }

    // Starts from the whole link so that its query and anchor survive; the parts that address the
    // object in the base are cleared and the path is replaced.
    ClOrvURL relative(link);
    relative.m_strProtocol.Empty();
    relative.m_strNameSpace.Empty();
    relative.m_strObjPath.Empty();
    relative.m_strPath = OvcRelativePath(m_strTargetPath, copy);
    CString value;
    relative.GetUrl(&value);
    // Changes the one attribute that held the link. The tag is then rebuilt from the full set,
    // which keeps its other attributes.
    finder->m_Attributes.SetAt(finder->m_strAttrName, value);
    CString tag;
    if (FAILED(ClSfcHTMLParser::CretateTag(finder->m_Attributes, &tag, nullptr)) ||
        FAILED(finder->m_pParser->Replace(tag)))
        return S_FALSE;
    return S_OK;
}
