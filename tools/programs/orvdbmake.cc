// orvdbmake: makes a new record database from a schema file.
//   orvdbmake [--stg | --cab] SCHEMA FOLDER NAME
// See tools/README.md for the schema text.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/basemaker.h"

int main(int argc, char** argv)
{
    ClBaseRequest request;
    int at = 1;
    if (at < argc && std::string(argv[at]) == "--stg") {
        request.m_form = ClBaseForm::kCompoundFile;
        ++at;
    } else if (at < argc && std::string(argv[at]) == "--cab") {
        request.m_form = ClBaseForm::kCabinet;
        ++at;
    }
    if (argc - at != 3) {
        std::fprintf(stderr, "usage: orvdbmake [--stg | --cab] SCHEMA FOLDER NAME\n");
        return 2;
    }
    std::ifstream in(argv[at], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "orvdbmake: cannot read %s\n", argv[at]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    request.m_schemaText = text.str();
    request.m_folder = argv[at + 1];
    request.m_name = argv[at + 2];
    std::string error;
    if (!ClMakeBase(request, &error)) {
        std::fprintf(stderr, "orvdbmake: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
