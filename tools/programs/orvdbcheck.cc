// orvdbcheck: checks a record database and reports every inconsistency.
//   orvdbcheck PATH
// PATH is the database's NAME.DBS (plain files, NAME.STG or NAME.CBS with
// its cabinet beside it), a folder holding a compiled word index
// ("Morph.voc" and its index files), or a compiled base's folder (holding
// NAME.def, NAME being its name: tools/htmlbase/basecheck.h). Prints one line per problem;
// exit status 0 when it is sound, 1 when a problem was found or it cannot
// be opened, 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/osenv.h"
#include "tools/checker.h"
#include "tools/checkwordindex.h"
#include "tools/htmlbase/basecheck.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvdbcheck PATH\n");
        return 2;
    }
    std::vector<std::string> problems;
    ClOsFileInfo info;
    const bool folder = ClOsEnv::Current().Stat(argv[1], &info) == 0 && info.m_isDir;
    const bool sound = !folder                  ? ClCheckDatabase(argv[1], &problems)
                       : ClIsBaseFolder(argv[1]) ? ClCheckBase(argv[1], &problems)
                                                 : ClCheckWordIndex(argv[1], &problems);
    for (const std::string& problem : problems)
        std::printf("%s\n", problem.c_str());
    if (sound)
        std::printf("%s: no problems found\n", argv[1]);
    return sound ? 0 : 1;
}
