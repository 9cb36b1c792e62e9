// Publishing a base to a web folder without a window, in the in-memory test
// environment: separators and trailing separators of the typed folders,
// the target folder made, only the plain files of "WWW" copied, the
// settings file's keys, publishing twice, the messages for missing
// folders, a root path naming no folder, and every failing step reported
// by name with nothing claimed done.
#include <gtest/gtest.h>

#include "platform/win/drives.h"
#include "platform/win/testenv.h"
#include "shell/tests/publishfolder.h"
#include "shell/admin/webpublish.h"

namespace {

using publishtest::Snapshot;

// Each test hands OrvWebPublish a filled SOrvWebPublish and checks three things: the result, the
// message, and a Snapshot of the target folder. SetUp lays out a source base in the in-memory
// environment, where "C:\\Src" appears as "/Src". The target is the server folder plus the last
// part of the root path, so "C:/www/" and "C:\\Src\\Db1" give "/www/Db1". The settings expected
// here are built from the local folder in the same way, with "D:/pub/" written as "D:\\pub\\".
constexpr char kSettings[] =
    "[Orv]\r\nDbName=База 1\r\nBin=D:\\pub\\Ver100b\\OrvIsapi.dll\r\nIniData=Orv,D:\\pub\\Orv.ini,\r\n"
    "DbDir=Db1\r\nDocFooter=Подпись\r\n";

class WebPublishTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scope comes first, so that the calls after it already work on m_env.
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
        m_env.PutFile("/Src/Db1/WWW/index.htm", "<html>");
        m_env.PutFile("/Src/Db1/WWW/logo.gif", "GIF89a");
        m_env.PutFile("/Src/Db1/WWW/sub/deep.htm", "deep");
        m_env.PutFile("/Src/Db1/other.txt", "other");
        m_publish.m_strFooter = "Подпись";
        m_publish.m_strServer = "C:/www/";
        m_publish.m_strLocal = "D:/pub/";
        m_publish.m_strDbName = "База 1";
        // The two folders have separate uses: this one gives the target's name, the next is where
        // "WWW" is looked for.
        m_publish.m_strDbRootPath = "C:\\Src\\Db1";
        m_publish.m_strSrcRootDir = "C:\\Src\\Db1\\";
    }
    // Ends the scope while m_env, which it was given by address, still exists.
    void TearDown() override { m_scope.reset(); }

    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
    SOrvWebPublish m_publish;
    CString m_message;
};

TEST_F(WebPublishTest, CopiesTheWebFilesAndWritesTheSettings)
{
    ASSERT_EQ(OrvWebPublish(m_publish, &m_message), EOrvWebPublish::kPublished);
    EXPECT_TRUE(m_message.IsEmpty());
    // "sub/deep.htm" and "other.txt" are missing on purpose: subfolders are not entered, and files
    // outside "WWW" are not taken.
    const std::map<std::string, std::string> expected = {
        {"OrvIsapi.ini", kSettings}, {"index.htm", "<html>"}, {"logo.gif", "GIF89a"}};
    EXPECT_EQ(Snapshot(m_env, "/www/Db1"), expected) << "made, the plain files only";

    // Again into the same folder: the copies and the settings are replaced.
    m_env.PutFile("/Src/Db1/WWW/index.htm", "<html>2");
    m_publish.m_strFooter = "Другая";
    ASSERT_EQ(OrvWebPublish(m_publish, &m_message), EOrvWebPublish::kPublished);
    const auto again = Snapshot(m_env, "/www/Db1");
    EXPECT_EQ(again.at("index.htm"), "<html>2");
    std::string settings = kSettings;
    settings.replace(settings.find("Подпись"), std::string("Подпись").size(), "Другая");
    EXPECT_EQ(again.at("OrvIsapi.ini"), settings);
}

TEST_F(WebPublishTest, ABaseWithoutWebFilesGetsTheSettingsOnly)
{
    // No such folder exists, so there is nothing to copy. The target is still named Db1, after the
    // unchanged root path.
    m_publish.m_strSrcRootDir = "C:\\Src\\Db2";
    ASSERT_EQ(OrvWebPublish(m_publish, &m_message), EOrvWebPublish::kPublished);
    EXPECT_EQ(Snapshot(m_env, "/www/Db1"), (std::map<std::string, std::string>{{"OrvIsapi.ini", kSettings}}));
}

TEST_F(WebPublishTest, WhatIsMissingStopsBeforeAnythingIsWritten)
{
    // A root path that ends in a separator has no last part to name the target. "." and ".." are
    // refused as well: with ".." the target would be the parent of the server folder.
    struct {
        const char* m_server;
        const char* m_local;
        const char* m_root;
        EOrvWebPublish m_result;
        const char* m_message;
    } const cases[] = {
        {"", "D:/pub", "C:\\Src\\Db1", EOrvWebPublish::kNoServer, "Необходимо указать директорию WWW-сервера"},
        {"C:/www", "", "C:\\Src\\Db1", EOrvWebPublish::kNoLocal, "Необходимо указать локальный путь публикации"},
        {"C:/www", "D:/pub", "C:\\Src\\Db1\\", EOrvWebPublish::kNoFolderName, ""},
        {"C:/www", "D:/pub", "", EOrvWebPublish::kNoFolderName, ""},
        {"C:/www", "D:/pub", "C:\\Src\\..", EOrvWebPublish::kNoFolderName, ""},
        {"C:/www", "D:/pub", "C:/Src/.", EOrvWebPublish::kNoFolderName, ""},
    };
    for (const auto& c : cases) {
        m_publish.m_strServer = c.m_server;
        m_publish.m_strLocal = c.m_local;
        m_publish.m_strDbRootPath = c.m_root;
        EXPECT_EQ(OrvWebPublish(m_publish, &m_message), c.m_result) << c.m_root;
        EXPECT_EQ(std::string(m_message), c.m_message) << c.m_root;
        EXPECT_TRUE(Snapshot(m_env, "/www").empty()) << c.m_root;
    }
}

TEST_F(WebPublishTest, AFailingStepIsReportedByName)
{
    // The copy's message is given only up to "WWW\\", because either of the two files may come
    // first. That is why the check below compares beginnings. The settings take their final name
    // by a rename, the first one of a run.
    struct {
        const char* m_name;
        unsigned m_ops;
        uint64_t m_nth;
        const char* m_message;
    } const faults[] = {
        {"target folder", kTestOpMakeDir, 1, "Не удалось создать папку\rC:\\www\\Db1"},
        {"a copy", kTestOpWrite, 1, "Не удалось скопировать файл\rC:\\Src\\Db1\\WWW\\"},
        {"the settings", kTestOpRename, 1, "Не удалось записать файл\rC:\\www\\Db1\\OrvIsapi.ini"},
    };
    for (const auto& fault : faults) {
        m_env.FailCall(fault.m_ops, fault.m_nth, EACCES, true);
        EXPECT_EQ(OrvWebPublish(m_publish, &m_message), EOrvWebPublish::kFailed) << fault.m_name;
        m_env.ClearFault();
        EXPECT_EQ(std::string(m_message).rfind(fault.m_message, 0), 0u) << fault.m_name << ": " << m_message.GetString();
    }
}

}  // namespace
