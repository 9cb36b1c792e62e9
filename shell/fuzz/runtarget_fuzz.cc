// Fuzz target: the parts of any run-file address (its working part,
// extension, cabinet and entry), its query as an argument vector, and the
// desktop policy's reading of the text as a local file, without a crash, a
// hang or a read outside the input. Nothing is started.
#include <cstdint>
#include <string>
#include <vector>

#include "common/model/orvurl.h"
#include "common/model/storageopen.h"
#include "platform/win/codepage.h"
#include "platform/win/desktopopen.h"
#include "shell/app/guiruntarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that the sanitizer sees any read past its end.
    std::vector<char> text(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    text.push_back('\0');
    ClOrvURL address;
    if (address.Parse(text.data(), 1)) {
        SGuiRunTarget target;
        if (GuiSplitRunTarget(address, &target)) {
            (void)target.IsProgram();
            (void)NfSplitArguments(address.m_strQuery);
        }
    }
    (void)NfSplitArguments(text.data());
    (void)WinDesktopRefuses(AnsiToUtf8(std::string(text.data())));
    return 0;
}
