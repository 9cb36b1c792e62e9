// orvwordindex: writes the compiled word index files of a base.
//   orvwordindex INPUT FOLDER
// See tools/README.md for the input text.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/wordindexwriter.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvwordindex INPUT FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "orvwordindex: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ClWordIndexSource source;
    ClWordIndexFiles files;
    std::string why;
    if (WordIndexParseSource(text.str(), &source, &why) != 0 || WordIndexBuild(source, &files, &why) != 0 ||
        WordIndexWriteFiles(files, argv[2], &why) != 0) {
        std::fprintf(stderr, "orvwordindex: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
