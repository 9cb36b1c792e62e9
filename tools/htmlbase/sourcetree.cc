/*
 * Parses root arguments, walks each root's folder and packs the files found into ClSourceFiles.
 * ClScanRoots runs one ClRootWalk per existing root, and Walk and Visit call each other down the
 * tree. SetRoot must come before Add, because Add compares a file's paths with its root's to
 * decide what it can leave out, and At puts the full paths together again. What cannot be read or
 * stored is logged to the sink and the walk goes on.
 */
#include "tools/htmlbase/sourcetree.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "platform/win/codepage.h"

namespace fs = std::filesystem;

namespace {

bool IsPageName(const std::string& name)
{
    // A file named just ".html" has no stem and is not a page.
    if (name.size() < 6)
        return false;
    std::string ext = name.substr(name.size() - 5);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".html";
}

// Whether path lies in folder (both canonical).
bool Inside(const fs::path& path, const fs::path& folder)
{
    // Compares whole path components, so "/a/bc" is not inside "/a/b", as a plain text prefix
    // would have it. A folder counts as inside itself.
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

// Walks one root. m_seen belongs to the walk, so two roots that overlap are each walked in full.
class ClRootWalk {
public:
    ClRootWalk(const ClHtmlRoot& root, int index, const std::string& copyFolder, ClCompileSink* sink,
               ClSourceFiles* out)
        : m_index(index), m_copyFolder(copyFolder), m_sink(sink), m_out(out)
    {
        std::error_code error;
        // Inside compares components literally, so links must be resolved in both paths first. The
        // pages' folder gets the weak form, which accepts a path that does not exist.
        m_root = fs::canonical(root.m_folder, error);
        m_pages = fs::weakly_canonical(root.m_pages, error);
    }

    void Run()
    {
        m_out->SetRoot(m_index, m_root.string(), m_copyFolder);
        Walk(m_root, "");
    }

private:
    void Warn(const std::string& what, const fs::path& path)
    {
        m_sink->Log(kCompileWarning, what + ": " + Utf8ToAnsi(path.string()));
    }

    // host: the folder as reached; copy: its path relative to the root.
    void Walk(const fs::path& host, const std::string& copy)
    {
        struct stat info {};
        if (::stat(host.c_str(), &info) != 0)
            return Warn("не читается папка", host);
        // Device and inode identify a folder whatever path led to it. It is recorded before its
        // contents are visited, so a link back to an ancestor is refused. A folder reachable twice
        // without a loop is also taken once, under the path met first: with a link "a" to a
        // sibling "b", the files are copied under "a" and "b" is skipped.
        if (!m_seen.insert({info.st_dev, info.st_ino}).second)
            return Warn("папка пройдена раньше (ссылка по кругу)", host);
        std::error_code error;
        std::vector<fs::path> names;
        for (fs::directory_iterator it(host, error), end; !error && it != end; it.increment(error))
            names.push_back(it->path().filename());
        if (error)
            return Warn("не читается папка", host);
        // Directory iteration has no defined order; sorting makes the walk, and with it the order
        // of the files, repeatable.
        std::sort(names.begin(), names.end());
        // Whether the folder's pages are pages, and their classifier
        // folders: the same for every name in it.
        const fs::path logical = fs::weakly_canonical(host, error);
        Folder folder;
        // Judged by the folder's real place, not by the link that led to it.
        folder.m_pages = Inside(logical, m_pages);
        if (folder.m_pages) {
            // Skips as many components as m_pages has: with pages in /r/p, the folder /r/p/A/B
            // gives A and B.
            for (auto it = std::next(logical.begin(), std::distance(m_pages.begin(), m_pages.end()));
                 it != logical.end(); ++it)
                folder.m_names.push_back(Utf8ToAnsi(it->string()));
        }
        for (const fs::path& name : names)
            Visit(host / name, copy.empty() ? name.string() : copy + "/" + name.string(), name, folder);
    }

    struct Folder {
        bool m_pages = false;                // it lies in the pages' folder
        std::vector<std::string> m_names;    // its folders below it (Windows-1251)
    };

    void Visit(const fs::path& path, const std::string& copy, const fs::path& name, const Folder& folder)
    {
        // Each name is checked as it is reached, so every part of a copy's path is known to
        // convert, which ClSourceFiles::At relies on.
        bool lossless = true;
        (void)Utf8ToAnsi(name.string(), &lossless);
        if (!lossless)
            return Warn("имя без формы в Windows-1251", path);
        struct stat info {};
        // lstat looks at the link itself, where stat would already show its target and the check
        // on links leading out would be passed by.
        if (::lstat(path.c_str(), &info) != 0)
            return Warn("не читается", path);
        fs::path real = path;
        if (S_ISLNK(info.st_mode)) {
            std::error_code error;
            real = fs::canonical(path, error);
            // From here on a link is read at its target but keeps its own path in the copy, so
            // source and copy paths may differ.
            if (error || !Inside(real, m_root))
                return Warn("ссылка ведёт за пределы корня", path);
            if (::stat(real.c_str(), &info) != 0)
                return Warn("не читается", path);
        }
        if (S_ISDIR(info.st_mode))
            return Walk(real, copy);
        // Sockets, pipes and devices are passed over without a warning.
        if (!S_ISREG(info.st_mode))
            return;
        ClSourceFile file;
        file.m_source = real.string();
        file.m_copy = m_copyFolder + "/" + copy;
        file.m_root = m_index;
        file.m_modified = info.st_mtime;
        // The extension is that of the name in the folder, not of a link's target.
        if (IsPageName(name.string()) && folder.m_pages) {
            file.m_page = true;
            file.m_folders = folder.m_names;
        }
        m_out->Add(file);
    }

    int m_index;
    std::string m_copyFolder;
    ClCompileSink* m_sink;
    ClSourceFiles* m_out;
    fs::path m_root;
    fs::path m_pages;
    std::set<std::pair<dev_t, ino_t>> m_seen;
};

}  // namespace

bool ClParseHtmlRoot(const std::string& text, ClHtmlRoot* root, std::string* why)
{
    // The first "=" splits, so a folder may contain "=" but a title may not. "Docs=/srv/a,html"
    // gives the title Docs, the folder /srv/a and the pages' folder /srv/a/html.
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
        *why = "a root is TITLE=FOLDER[,PAGES]: " + text;
        return false;
    }
    bool lossless = true;
    root->m_title = Utf8ToAnsi(text.substr(0, equals), &lossless);
    if (!lossless) {
        *why = "the title has no Windows-1251 form: " + text;
        return false;
    }
    const std::string rest = text.substr(equals + 1);
    const size_t comma = rest.find(',');
    root->m_folder = rest.substr(0, comma);
    // Joining with fs::path means that an absolute PAGES replaces the folder instead of being
    // added to it.
    root->m_pages = comma == std::string::npos ? root->m_folder : (fs::path(root->m_folder) / rest.substr(comma + 1)).string();
    return true;
}

void ClSourceFiles::SetRoot(int index, std::string folder, std::string copyFolder)
{
    // Roots are stored at their own index, so one that was skipped leaves an empty place and the
    // later indexes still match the caller's list.
    if (m_roots.size() <= static_cast<size_t>(index))
        m_roots.resize(index + 1);
    m_roots[index] = {std::move(folder), std::move(copyFolder)};
}

void ClSourceFiles::Add(const ClSourceFile& file)
{
    const Root& root = m_roots[file.m_root];
    std::string_view path = file.m_copy;
    // Drops the copy folder's name and its "/", leaving the path below the root.
    path.remove_prefix(std::min(path.size(), root.m_copyFolder.size() + 1));
    // True when root folder, "/" and path give exactly the source. With the root /srv/a copied as
    // "a", the copy "a/x/p.html" leaves "x/p.html", and 6 + 1 + 8 matches the 15 characters of
    // /srv/a/x/p.html. A file reached through a link usually fails this and has its source stored
    // in full.
    const bool underRoot = file.m_source.size() == root.m_folder.size() + 1 + path.size() &&
                           file.m_source.compare(0, root.m_folder.size(), root.m_folder) == 0 &&
                           file.m_source[root.m_folder.size()] == '/' &&
                           file.m_source.compare(root.m_folder.size() + 1, path.size(), path) == 0;
    // The entry's start is the buffer's size before anything is appended, so it must be made
    // before the texts go in.
    Entry entry{m_text.size(), static_cast<uint32_t>(path.size()),
                underRoot ? 0 : static_cast<uint32_t>(file.m_source.size()), 0, file.m_root, file.m_modified,
                file.m_page};
    m_text += path;
    if (!underRoot)
        m_text += file.m_source;
    // The length counts the closing zeros: folders "A" and "BC" take 2 + 3 = 5 bytes.
    for (const std::string& folder : file.m_folders) {
        m_text += folder;
        m_text += '\0';
        entry.m_foldersLength += static_cast<uint32_t>(folder.size() + 1);
    }
    m_entries.push_back(entry);
    m_pages += file.m_page;
}

std::string ClSourceFiles::Source(size_t i) const
{
    const Entry& entry = m_entries[i];
    const std::string_view text(m_text);
    if (entry.m_sourceLength != 0)
        return std::string(text.substr(entry.m_at + entry.m_pathLength, entry.m_sourceLength));
    return m_roots[entry.m_root].m_folder + "/" + std::string(text.substr(entry.m_at, entry.m_pathLength));
}

// Reads the texts in the order Add wrote them: path, source if stored, folders. The result owns
// its strings, so it stays valid when later files are added.
ClSourceFile ClSourceFiles::At(size_t i) const
{
    const Entry& entry = m_entries[i];
    const std::string_view text(m_text);
    ClSourceFile file;
    file.m_source = Source(i);
    file.m_copy = m_roots[entry.m_root].m_copyFolder + "/" + std::string(text.substr(entry.m_at, entry.m_pathLength));
    // Each part of the copy's path was found to have a Windows-1251 form.
    file.m_stored = Utf8ToAnsi(file.m_copy);
    std::replace(file.m_stored.begin(), file.m_stored.end(), '/', '\\');
    std::string_view folders =
        text.substr(entry.m_at + entry.m_pathLength + entry.m_sourceLength, entry.m_foldersLength);
    // Add ends each folder with a zero byte, so find succeeds as long as anything is left.
    while (!folders.empty()) {
        const size_t end = folders.find('\0');
        file.m_folders.emplace_back(folders.substr(0, end));
        folders.remove_prefix(end + 1);
    }
    file.m_page = entry.m_page;
    file.m_root = entry.m_root;
    file.m_modified = entry.m_modified;
    return file;
}

ClSourceFiles ClScanRoots(const std::vector<ClHtmlRoot>& roots, ClCompileSink* sink)
{
    ClSourceFiles files;
    std::set<std::string> folders;
    for (size_t i = 0; i < roots.size(); ++i) {
        std::error_code error;
        if (!fs::is_directory(roots[i].m_folder, error)) {
            sink->Log(kCompileWarning, "нет папки корня: " + Utf8ToAnsi(roots[i].m_folder));
            continue;
        }
        const fs::path canonical = fs::canonical(roots[i].m_folder, error);
        std::string name = canonical.filename().string();
        bool lossless = true;
        (void)Utf8ToAnsi(name, &lossless);
        // The file system's root has an empty file name, and a name that does not convert would
        // spoil the stored path of every file below it.
        if (name.empty() || !lossless)
            name = "root";
        std::string unique = name;
        // Tries numbers until the name is free: three roots named "html" become html, html2 and
        // html3, and a number already taken by another root's real name is passed over.
        for (int n = 2; !folders.insert(unique).second; ++n)
            unique = name + std::to_string(n);
        ClRootWalk(roots[i], static_cast<int>(i), unique, sink, &files).Run();
    }
    return files;
}
