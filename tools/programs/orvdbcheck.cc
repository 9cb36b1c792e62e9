// orvdbcheck: checks a record database and reports every inconsistency.
//   orvdbcheck PATH
// PATH is the database's NAME.DBS (plain files, NAME.STG or NAME.CBS with
// its cabinet beside it). Prints one line per problem; exit status 0 when
// the database is sound, 1 when a problem was found or it cannot be
// opened, 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/checker.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvdbcheck PATH\n");
        return 2;
    }
    std::vector<std::string> problems;
    const bool sound = ClCheckDatabase(argv[1], &problems);
    for (const std::string& problem : problems)
        std::printf("%s\n", problem.c_str());
    if (sound)
        std::printf("%s: no problems found\n", argv[1]);
    return sound ? 0 : 1;
}
