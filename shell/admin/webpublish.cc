/*
 * Fills a web server's sub-folder for one database: it checks the input, makes the folder, copies
 * the web files and writes the settings last. A failed copy therefore leaves the existing settings
 * untouched. Nothing is rolled back, so files copied and keys written before a failure stay in
 * place.
 */
#include "shell/admin/webpublish.h"

#include "base/filehelp.h"
#include "platform/win/fileapi.h"
#include "platform/win/profile.h"

namespace {

constexpr char kNoServer[] = "Необходимо указать директорию WWW-сервера";
constexpr char kNoLocal[] = "Необходимо указать локальный путь публикации";
constexpr char kFolderFailed[] = "Не удалось создать папку\r%s";
constexpr char kCopyFailed[] = "Не удалось скопировать файл\r%s";
constexpr char kWriteFailed[] = "Не удалось записать файл\r%s";
constexpr char kSettingsFile[] = "\\OrvIsapi.ini";
constexpr char kSection[] = "Orv";

// "/" as "\" and one trailing "\" dropped.
CString Backslashed(const CString& path)
{
    CString text = path;
    text.Replace('/', '\\');
    if (text.Right(1) == "\\")
        text = text.Left(text.GetLength() - 1);
    return text;
}

// format must hold exactly one "%s", which takes what.
EOrvWebPublish Fail(LPCSTR format, const CString& what, CString* message)
{
    message->Format(format, what.GetString());
    return EOrvWebPublish::kFailed;
}

// Copies the plain files of source into target; the first that fails into failed.
bool CopyFiles(const CString& source, const CString& target, CString* failed)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(source + "\\*", &found);
    // A folder that cannot be listed, such as a missing "WWW", counts as having nothing to copy.
    if (find == INVALID_HANDLE_VALUE)
        return true;
    bool done = true;
    do {
        // In a do-while loop continue jumps to the condition, so the search still moves on to the
        // next entry.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const CString from = source + "\\" + found.cFileName;
        if (SrvCopyFile(from, target + "\\" + found.cFileName, 0) != 0) {
            *failed = from;
            done = false;
        }
    } while (done && FindNextFileA(find, &found));
    // A failed copy ends the loop through done instead of returning, so the search handle is
    // closed on every path.
    FindClose(find);
    return done;
}

}  // namespace

CString OrvWebFolderName(const CString& rootPath)
{
    CString path = rootPath;
    path.Replace('/', '\\');
    // Without a separator ReverseFind gives -1 and the whole text is the name. "D:/Bases/Law"
    // gives "Law", "D:/Bases/" gives an empty name, and "D:" is refused below for its colon.
    const CString name = path.Mid(path.ReverseFind('\\') + 1);
    if (name == "." || name == ".." || name.Find(':') >= 0)
        return CString();
    return name;
}

EOrvWebPublish OrvWebPublish(const SOrvWebPublish& publish, CString* message)
{
    message->Empty();
    if (publish.m_strServer.IsEmpty()) {
        *message = kNoServer;
        return EOrvWebPublish::kNoServer;
    }
    if (publish.m_strLocal.IsEmpty()) {
        *message = kNoLocal;
        return EOrvWebPublish::kNoLocal;
    }
    const CString server = Backslashed(publish.m_strServer);
    const CString local = Backslashed(publish.m_strLocal);
    const CString folder = OrvWebFolderName(publish.m_strDbRootPath);
    // Must come before the join: with an empty name the target would be the server folder itself.
    if (folder.IsEmpty())
        return EOrvWebPublish::kNoFolderName;
    const CString target = server + "\\" + folder;
    if (!CheckAndCreateDirectory(target))
        return Fail(kFolderFailed, target, message);
    // Trailing separators are all removed here, so a value made only of them ends up empty and the
    // copy is skipped.
    CString source = publish.m_strSrcRootDir;
    source.Replace('/', '\\');
    source.TrimRight('\\');
    CString failed;
    // A base without a source folder has no web files to copy.
    if (!source.IsEmpty() && !CopyFiles(source + "\\WWW", target, &failed))
        return Fail(kCopyFailed, failed, message);
    const CString settings = target + kSettingsFile;
    // Files are written through the server path, but the values name paths under local. With local
    // "D:\Web", "IniData" becomes "Orv,D:\Web\Orv.ini,".
    const struct {
        LPCSTR m_key;
        CString m_value;
    } keys[] = {
        {"DbName", publish.m_strDbName},
        {"Bin", local + "\\Ver100b\\OrvIsapi.dll"},
        {"IniData", "Orv," + local + "\\Orv.ini,"},
        {"DbDir", folder},
        {"DocFooter", publish.m_strFooter},
    };
    for (const auto& key : keys) {
        if (!WritePrivateProfileStringA(kSection, key.m_key, key.m_value, settings))
            return Fail(kWriteFailed, settings, message);
    }
    return EOrvWebPublish::kPublished;
}
