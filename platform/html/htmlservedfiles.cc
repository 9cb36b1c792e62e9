/*
 * Holds the one file reader and passes requests to it.
 */
#include "platform/html/htmlservedfiles.h"

#include "platform/html/htmlserved.h"

namespace {

HTML_SERVED_FILE_READER g_reader = nullptr;

}  // namespace

void HtmlSetServedFileReader(HTML_SERVED_FILE_READER reader)
{
    g_reader = reader;
}

bool HtmlReadServedFile(const std::string& address, std::string& bytes, std::string& contentType)
{
    // The order matters: the pointer is tested before it is called.
    return HtmlIsOrvpServing() && g_reader && g_reader(address, bytes, contentType);
}
