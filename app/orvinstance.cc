/*
 * Lets a start pass its address to an instance already running, or become that instance itself.
 * HandOver comes first and turns the send result into what the start does next. Publish then
 * stores the runtime folder in m_folder, which CreateBlock reuses, so CreateBlock refuses to work
 * before it.
 */
#include "app/orvinstance.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/texthelp.h"
#include "base/tracehook.h"
#include "platform/ui/uiinstance.h"
#include "platform/win/codepage.h"
#include "platform/win/instancesender.h"
#include "platform/win/runtimefolder.h"

namespace {

std::string UpperOnDisk(std::string name)
{
    // Upper-casing works on the ANSI bytes, so it has to come before the conversion to UTF-8.
    AnsiStrUpper(name.data());
    return AnsiToUtf8(name);
}

}  // namespace

ClOrvInstance::ClOrvInstance(const std::string& baseName)
    : m_endpoint(UpperOnDisk(baseName)), m_block(UpperOnDisk("OrvCommonData" + baseName))
{
}

bool ClOrvInstance::Folder(std::string* folder) const
{
    const int err = WinRuntimeFolder(folder);
    if (err != 0)
        SrvTraceF("Runtime folder refused (%s): running as an instance of its own", std::strerror(err));
    return err == 0;
}

ClOrvStart ClOrvInstance::HandOver(const std::string& address, bool hidden)
{
    std::string folder;
    if (!Folder(&folder))
        return ClOrvStart::kRunOwn;
    switch (WinInstanceHandOver(folder, m_endpoint, address, hidden, m_timeoutMs)) {
    case ClInstanceSend::kHandedOver:
        return ClOrvStart::kHandedOver;
    case ClInstanceSend::kTimedOut:
        std::fprintf(stderr, "%s: the running instance did not answer; ending\n", m_endpoint.c_str());
        return ClOrvStart::kGaveUp;
    // Finding nobody and being refused both lead to an ordinary start; only a timeout gives up.
    case ClInstanceSend::kNoInstance:
    case ClInstanceSend::kRefused:
        break;
    }
    return ClOrvStart::kRunOwn;
}

bool ClOrvInstance::Publish(HWND mainWindow)
{
    if (m_receiver.Published() || !Folder(&m_folder))
        return m_receiver.Published();
    const int err = m_receiver.Publish(m_folder, m_endpoint, mainWindow);
    // EWOULDBLOCK is not traced, yet the result is still false.
    if (err != 0 && err != EWOULDBLOCK)
        SrvTraceF("Instance socket not made (%s)", std::strerror(err));
    return err == 0;
}

bool ClOrvInstance::CreateBlock(HWND mainWindow)
{
    if (!m_receiver.Published())
        return false;
    return m_sharedBlock.Create(m_folder, m_block, UiNativeWindowId(mainWindow)) == 0;
}

void ClOrvInstance::Close()
{
    // The block is closed before the receiver, the reverse of the order they were made in.
    m_sharedBlock.Close();
    m_receiver.Close();
}
