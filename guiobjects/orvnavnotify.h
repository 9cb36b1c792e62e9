// The container notifications (WM_SFC_USERNOTIFY, 0x9000) that a navigator
// sends to the GUI document hosting it; the document turns them into GUI
// commands (WM_SFC_USERCOMMAND) to its window.
#pragma once

#include "platform/win/types.h"

// wParam codes; lParam as each says.
constexpr WPARAM ORV_NOTIFY_ADDRESS = 1;    // an address text, the sender's
constexpr WPARAM ORV_NOTIFY_NAVIGATE = 2;   // a navigation parameter the receiver owns
constexpr WPARAM ORV_NOTIFY_OPEN_FOLDER = 3;  // an ORV_OPEN_FOLDER record
constexpr WPARAM ORV_NOTIFY_CHANGED = 5;    // the sender's frame handle: the reference book changed
constexpr WPARAM ORV_NOTIFY_REFERENCE = 6;  // a heap CString address the receiver frees

// A folder is opened: its id and a value of the sender's (the find
// document takes it as a search request). The value keeps a pointer.
struct ORV_OPEN_FOLDER {
    DWORD m_dwFolderId;
    DWORD m_dwReserved;  // 0
    ULONG_PTR m_value;
};
