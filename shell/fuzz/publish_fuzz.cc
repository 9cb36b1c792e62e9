// Fuzz target: a publication folder as the publication manager reads it,
// with any bytes in its files. The input is the folder's files one after
// another, each ended by a line "====": "OrvDbLst.ini", "Orv.ini",
// "DbInfo\Versions.ini", "DbInfo\A.lst", "Database\A\A.ini" and
// "Database\Common\Common.ini". The folder lives in the in-memory test
// environment under "/p", beside a file outside it that must survive.
// Every base is loaded, shown, saved and removed; the texts of the base
// list and the version list are also rewritten directly. Nothing may
// crash, read outside its input, or touch a file outside the folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/drives.h"
#include "platform/win/testenv.h"
#include "shell/admin/publishmodel.h"
#include "shell/admin/publishtext.h"

namespace {

constexpr const char* kFiles[] = {"/p/OrvDbLst.ini",  "/p/Orv.ini",         "/p/DbInfo/Versions.ini",
                                  "/p/DbInfo/A.lst",  "/p/Database/A/A.ini", "/p/Database/Common/Common.ini"};
constexpr std::string_view kEnd = "\n====\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ResetDriveMap();
    env.PutFile("/outside/keep.lst", "[Db]\r\nSubDir=..\r\n");
    size_t at = 0;
    std::vector<std::string> texts;
    for (const char* file : kFiles) {
        if (at > input.size())
            break;
        size_t end = input.find(kEnd, at);
        if (end == std::string::npos)
            end = input.size();
        texts.push_back(input.substr(at, end - at));
        env.PutFile(file, texts.back());
        at = end + kEnd.size();
    }

    // The texts alone: an include path of the first line dropped, and the
    // version list rewritten with the entries of its own keys.
    if (!texts.empty()) {
        std::string path;
        const std::vector<std::string_view> lines = OrvPublishLines(texts[0]);
        if (!lines.empty())
            OrvPublishIncludePath(lines[0], &path);
        if (OrvPublishDropIncludes(texts[0], path).size() > texts[0].size())
            std::abort();
    }
    if (texts.size() > 2) {
        std::string version, middle, list;
        OrvPublishSplitVersion(texts[2], &version, &middle, &list);
        OrvPublishVersionsText(texts[2], {{version, middle}, {list, texts[2].substr(0, 16)}});
    }

    ClOrvPublishModel model;
    if (!model.Load("C:\\p"))
        return 0;
    for (int row = 0; row < model.GetCount(); ++row) {
        for (int column = 0; column < 4; ++column)
            model.RowText(row, column);
        model.RowImage(row);
        model.RowTip(row);
    }
    if (model.GetCount() > 1)
        model.Move(0, TRUE);
    model.SaveOrder();
    for (int guard = 0; model.GetCount() > 0 && guard < 8; ++guard) {
        if (!model.CanRemove(0) || !model.Remove(0))
            break;
    }
    std::string kept;
    if (!env.GetFile("/outside/keep.lst", &kept))
        std::abort();
    return 0;
}
