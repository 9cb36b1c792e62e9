// One running program per user, from the program's side.
//
// A start first offers its address to the running instance (HandOver); a
// start that handed over ends with no window and exit code 0. Once its
// main frame exists, the start that runs becomes the running instance
// (Publish) and makes its shared block (CreateBlock); both last until
// Close or destruction, which belongs to the application object's end.
//
// Everything lives in the user's private runtime folder
// ("platform/win/runtimefolder.h"), named from the executable's base name
// upper-cased: the socket and lock as "ORV" for "orv", the block as
// "ORVCOMMONDATAORV". Until a start has published, a second start finds
// nobody and runs as an instance of its own; only one of them publishes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/uiinstance.h"
#include "platform/win/instanceblock.h"
#include "platform/win/types.h"

enum class ClOrvStart {
    kRunOwn,      // no running instance took the address: start as usual
    kHandedOver,  // the running instance has it: end with exit code 0
    kGaveUp,      // the running instance did not answer in time: end
};

class ClOrvInstance {
public:
    // baseName: the executable's base name as the system's text (Windows-1251).
    explicit ClOrvInstance(const std::string& baseName);

    // The socket's and lock's name, and the block's, as files on disk.
    const std::string& EndpointName() const { return m_endpoint; }
    const std::string& BlockName() const { return m_block; }

    // Offers the address (when not empty) and, unless hidden, the request
    // to come to the front. A runtime folder that is refused is said in
    // the debug window; giving up is said on stderr.
    ClOrvStart HandOver(const std::string& address, bool hidden);
    // Makes this process the running instance for mainWindow; false when
    // another one is, or the folder is refused (the debug window says so).
    bool Publish(HWND mainWindow);
    // The shared block naming this process and mainWindow; made only by
    // the published instance. Failing changes nothing else.
    bool CreateBlock(HWND mainWindow);
    void Close();

    void TestSetTimeout(uint32_t ms) { m_timeoutMs = ms; }

private:
    bool Folder(std::string* folder) const;

    std::string m_endpoint;
    std::string m_block;
    std::string m_folder;
    uint32_t m_timeoutMs = kInstanceTimeoutMs;
    ClUiInstanceReceiver m_receiver;
    ClWinInstanceBlock m_sharedBlock;
};
