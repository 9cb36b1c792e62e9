/*
 * Finds the program registered for the word processor's program id, makes a private file for the
 * exported page and starts the program on it. The lookup is done once and its result kept, while
 * each export gets a new file known by both a Windows path and a host path.
 */
#include "htmlview/mshtmlexport.h"

#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "base/comhelp.h"
#include "common/model/orvhelpers.h"
#include "platform/com/combase.h"
#include "platform/win/codepage.h"
#include "platform/win/spawn.h"
#include "platform/win/winpath.h"

const char kMsHtmlWordProgId[] = "Word.Application";

namespace {

// No value means not looked up yet; an empty string is a remembered failure, so a missing program
// is not searched for on each call.
std::optional<std::string> g_wordProcessor;  // GUI thread only

std::string ResolveWordProcessor()
{
    const std::u16string wide = AnsiToUtf16(kMsHtmlWordProgId);
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(wide.c_str()), &clsid)) || clsid == GUID_NULL)
        return std::string();
    char command[MAX_PATH * 2];
    if (!GetExeFromProgID(kMsHtmlWordProgId, command, sizeof command))
        return std::string();
    std::string program = command;
    // A program written in quotes (its path has blanks).
    if (program.size() >= 2 && program.front() == '"' && program.back() == '"')
        program = program.substr(1, program.size() - 2);
    std::string host;
    if (program.empty() || WinResolvePath(program.c_str(), &host) != 0)
        return std::string();
    return host;
}

}  // namespace

const std::string& MsHtmlWordProcessor()
{
    if (!g_wordProcessor)
        g_wordProcessor = ResolveWordProcessor();
    return *g_wordProcessor;
}

void MsHtmlTestForgetWordProcessor()
{
    g_wordProcessor.reset();
}

bool MsHtmlCreateExportFile(std::string& winPath, std::string& hostPath)
{
    winPath.clear();
    hostPath.clear();
    LPCSTR folder = OvcGetTemporaryDirectory();
    std::string hostFolder;
    if (!folder || WinResolvePath(folder, &hostFolder) != 0 || hostFolder.empty())
        return false;
    if (hostFolder.back() != '/')
        hostFolder += '/';
    // mkstemps replaces the six X's; the 4 passed to it is the length of ".htm" and must change
    // with that suffix.
    std::string name = hostFolder + "ovwXXXXXX.htm";
    // A writable, terminated copy, because mkstemps puts the chosen name into its argument.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // mkstemps: O_CREAT | O_EXCL, mode 0600.
    const int fd = mkstemps(buffer.data(), 4);
    if (fd < 0)
        return false;
    close(fd);
    hostPath = buffer.data();
    std::string folderPath = folder;
    if (!folderPath.empty() && folderPath.back() != '\\' && folderPath.back() != '/')
        folderPath += '\\';
    // Only the file name is carried over: host folder "/tmp/run/" with "/tmp/run/ovwAb12Cd.htm",
    // and Windows folder "C:\Temp", give "C:\Temp\ovwAb12Cd.htm".
    winPath = folderPath + hostPath.substr(hostFolder.size());
    return true;
}

std::string MsHtmlExportDocument(const std::string& selectionHtml)
{
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head><body>" +
           selectionHtml + "</body></html>";
}

DWORD MsHtmlStartWordProcessor(const std::string& program, const std::string& hostFile)
{
    return WinSpawnProcess(program, {Utf8ToAnsi(hostFile)}, nullptr);
}
