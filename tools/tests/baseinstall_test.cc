// The base files every compiled base has beside its ini (its definition,
// editable part and setup file, named after it), and a base compiled into
// an installation ("--installed"): its paths inside the installation, its
// administrator's edit mode, and the installation's base list, version
// list, list file and group list naming it; compiled again, it keeps its
// id and what the administrator changed there, and is listed once. A base
// outside an installation's "Database" folder is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/winpath.h"
#include "tools/htmlbase/baseverify.h"
#include "tools/tests/htmlbasekit.h"

namespace fs = std::filesystem;

namespace {


// Gives the Windows form of a host folder with its trailing backslashes cut, so that callers can
// append "\\base.ini" or "\\Database\\base" without doubling the separator. A path that does not
// convert is recorded as a failure, but the test goes on with whatever the string then holds.
std::string InstallWin(const std::string& host)
{
    std::string win;
    EXPECT_TRUE(WinPathFromHost(host, &win)) << host;
    while (!win.empty() && win.back() == '\\')
        win.pop_back();
    return win;
}

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The search resumes one character behind the start of each match, not behind its end, so
// overlapping matches count too: "aa" is found twice in "aaa". An empty text gives 0.
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// "DBID = {...}" of the base's section.
std::string IdOf(const std::string& ini)
{
    // The leading CR LF ties the key to the start of a line, so a longer key that merely ends in
    // DBID does not match.
    const size_t at = ini.find("\r\nDBID = ");
    // The 9 skips the searched text itself: CR LF, the four letters of DBID, and " = ". The 38 is
    // a GUID of 36 characters with its two braces. Without the key the result is empty; an ini
    // that ends early gives fewer than 38 characters.
    return at == std::string::npos ? "" : ini.substr(at + 9, 38);
}

TEST(CompiledBaseFiles, EveryBaseHasItsFilesNamedAfterIt)
{
    htmlbasetest::ClTestCompile compile;
    ASSERT_EQ(compile.Run(), ClCompileResult::kDone);
    const std::string root = InstallWin(compile.Target());
    const std::string ini = htmlbasetest::ReadHostFile(compile.IniPath());
    EXPECT_TRUE(Holds(ini, "[St\\base\\base]\r\n#include = [,baseE.ini]\r\n")) << ini;
    EXPECT_TRUE(Holds(ini, "\r\nDbIni = " + root + "\\base.ini\r\n"));
    EXPECT_TRUE(Holds(ini, "\r\nDEFPATH = " + root + "\\base.def\r\n"));
    EXPECT_TRUE(Holds(ini, "\r\nSrcRootDir = " + root + "\\Files\r\n"));
    EXPECT_TRUE(Holds(ini, "\r\nSrcPath = " + root + "\\Files\r\n"));
    EXPECT_FALSE(Holds(ini, "Installed"));
    EXPECT_TRUE(Holds(htmlbasetest::ReadHostFile(compile.Target() + "/base.def"), "[Global\\RefBooks\\Rub]"));
    EXPECT_FALSE(Holds(htmlbasetest::ReadHostFile(compile.Target() + "/baseE.ini"), "OrvDbEditMode"));
    // Compared whole, not searched, so the order of the lines and the absence of further ones are
    // checked as well.
    EXPECT_EQ(htmlbasetest::ReadHostFile(compile.Target() + "/base.stp"),
              "[Setup]\r\nSrcRootDir = " + root + "\\Files\r\nDbRootPath = " + root + "\r\nSrcPath = " + root +
                  "\\Files\r\nLspFilePath = " + root + "\\Sources.lsp\r\n");
    EXPECT_FALSE(fs::exists(compile.Parent() + "OrvDbLst.ini")) << "no installation outside one";
    EXPECT_FALSE(fs::exists(compile.Parent() + "DbInfo"));
}

TEST(CompiledBaseFiles, AnInstalledBaseIsListedByItsInstallation)
{
    htmlbasetest::ClTestCompile compile;
    compile.m_installed = true;
    ASSERT_EQ(compile.Run({}, 3), ClCompileResult::kDone);
    const std::string install = InstallWin(compile.Parent());
    const std::string root = install + "\\Database\\base";
    const std::string ini = htmlbasetest::ReadHostFile(compile.Target() + "/base.ini");
    const std::string id = IdOf(ini);
    // Stops here because the id becomes part of the expected texts below; a missing or cut id
    // would make those checks meaningless.
    ASSERT_EQ(id.size(), 38u) << ini;
    EXPECT_TRUE(Holds(ini, "\r\nDbRootPath = " + root + "\r\n"));
    // An installed base takes the installation's folder as its source root, where a base standing
    // alone takes its own Files folder. The closing CR LF matters: without it a longer path below
    // the installation would match too.
    EXPECT_TRUE(Holds(ini, "\r\nSrcRootDir = " + install + "\r\n"));
    EXPECT_TRUE(Holds(ini, "\r\nInstalled = 1\r\n")) << "compiled again the same way";
    EXPECT_TRUE(Holds(htmlbasetest::ReadHostFile(compile.Target() + "/baseE.ini"), "\r\nOrvDbEditMode = 1\r\n"));
    EXPECT_TRUE(Holds(htmlbasetest::ReadHostFile(compile.Target() + "/base.stp"), "SrcRootDir = " + install + "\r\n"));

    EXPECT_EQ(htmlbasetest::ReadHostFile(compile.Parent() + "OrvDbLst.ini"), "#include = [St,Database\\base\\base.ini]\r\n");
    EXPECT_TRUE(fs::exists(compile.Parent() + "OrvDbGrp.ini"));
    const std::string list = htmlbasetest::ReadHostFile(compile.Parent() + "DbInfo/base.lst");
    // Each text is sought between line ends, so "Version=1" is not satisfied by "Version=12". The
    // explicit std::string is needed because a braced list in a range-for must have elements of
    // one type, and the first is already a string.
    for (const std::string& line : {"DBID=" + id, std::string("DBName=base"), std::string("SubDir=base"),
                                    std::string("CDRomTitle=base"), std::string("Version=1")})
        EXPECT_TRUE(Holds(list, "\r\n" + line + "\r\n")) << line << "\n" << list;
    EXPECT_TRUE(Holds(htmlbasetest::ReadHostFile(compile.Parent() + "DbInfo/Versions.ini"),
                    "[LatestVersions]\r\n" + id + "=1,,base.lst\r\n"));

    // In edit mode, as the administrator opens it.
    ClCompiledBase base;
    EXPECT_TRUE(base.Open(compile.Target() + "/base.ini", htmlbasetest::ClTestCompile::Section()));
}

TEST(CompiledBaseFiles, CompiledAgainAnInstalledBaseKeepsWhatItsAdministratorSet)
{
    htmlbasetest::ClTestCompile compile;
    compile.m_installed = true;
    ASSERT_EQ(compile.Run(), ClCompileResult::kDone);
    const std::string id = IdOf(htmlbasetest::ReadHostFile(compile.Target() + "/base.ini"));
    const std::string editable = "; mine\r\nOrvDbEditMode = 1\r\nCDRomLabel2 = disc\r\n";
    // The unnamed stream is destroyed at the end of the statement, which closes the file, so the
    // second compile reads the full text.
    std::ofstream(compile.Target() + "/baseE.ini", std::ios::binary) << editable;
    // Version 3 differs from the 1 a first compile lists, so an entry written anew would show.
    const std::string versions = "[LatestVersions]\r\n" + id + "=3,,base.lst\r\n";
    std::ofstream(compile.Parent() + "DbInfo/Versions.ini", std::ios::binary) << versions;
    // The base's own entry is spelled in other letter case, beside an entry of another base. A
    // compile that compared case exactly would add a third line.
    std::ofstream(compile.Parent() + "OrvDbLst.ini", std::ios::binary)
        << "#include = [St,Database\\Other\\Other.ini]\r\n#include = [st,DATABASE\\base\\BASE.ini]\r\n";

    ASSERT_EQ(compile.Run(), ClCompileResult::kDone);
    EXPECT_EQ(IdOf(htmlbasetest::ReadHostFile(compile.Target() + "/base.ini")), id);
    EXPECT_EQ(htmlbasetest::ReadHostFile(compile.Target() + "/baseE.ini"), editable);
    EXPECT_EQ(htmlbasetest::ReadHostFile(compile.Parent() + "DbInfo/Versions.ini"), versions);
    const std::string bases = htmlbasetest::ReadHostFile(compile.Parent() + "OrvDbLst.ini");
    EXPECT_EQ(Occurrences(bases, "#include"), 2u) << bases;
}

TEST(CompiledBaseFiles, AnInstalledBaseOutsideADatabaseFolderIsRefused)
{
    // This compile is never run: it only lends its folder and its message sink to the request
    // built by hand below.
    htmlbasetest::ClTestCompile installed;
    installed.m_installed = true;
    fs::create_directories(installed.Parent() + "Bases");
    ClHtmlBaseRequest request;
    request.m_target = installed.Parent() + "Bases/base";
    request.m_roots.push_back({"Fixture", htmlbasetest::FixtureFolder(), htmlbasetest::FixtureFolder()});
    request.m_installed = true;
    EXPECT_EQ(ClCompileHtmlBase(request, &installed.m_sink), ClCompileResult::kFailed);
    EXPECT_EQ(installed.m_sink.Count(2, "Database"), 1);
    // The refusal has to come before anything is written: neither the target folder nor a base
    // list may appear.
    EXPECT_TRUE(fs::is_empty(installed.Parent() + "Bases"));
    EXPECT_FALSE(fs::exists(installed.Parent() + "OrvDbLst.ini"));
}

}  // namespace
