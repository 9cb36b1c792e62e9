// ClMsHtmlExternal: what the members of window.external do when a page of
// the viewer calls them through the channel (platform/html/htmlchannel.h):
//   OrvSetParam(name, value, flag)  the host's SetParam; flag is the
//                                   argument's value only when it is a
//                                   boolean, else 0
//   OrvGetParam(name)               the host's text, or null when the host
//                                   does not know the name
//   OrvCloseWindow()                the host's CloseWindow
//   OrvSaveAs(name, content)        the viewer's Save dialog offering name,
//                                   then content written as the chosen file
//                                   (its Windows-1251 bytes, nothing more);
//                                   true when written
//   OrvDebug(anything)              nothing
// Without the host's events sink every member does nothing (OrvGetParam
// gives null). A text argument given as null or left out is "".
//
// The page is outside input: a member reads and writes only the host's
// named parameters and a file the user chose. OrvSaveAs writes a file of
// its own beside the chosen one and renames it over it, so a failed write
// leaves no half file and an existing file as it was. Window-free apart
// from the dialog, which tests answer through the file dialog's seam.
#pragma once

#include <string>

#include "common/gui/orvhtmlbrowser.h"
#include "platform/html/htmlchannel.h"

class CWnd;

class ClMsHtmlExternal {
public:
    // events: the host's sink (null: none; not owned); dialogOwner: the
    // window the Save dialog shows over.
    ClMsHtmlExternal(OrvIHtmlBrowserEvents* events, CWnd* dialogOwner)
        : m_pEvents(events), m_pDialogOwner(dialogOwner)
    {
    }

    // One call of the page: false when member is none of the five.
    bool Call(const HtmlChannelCall& call, HtmlChannelValue& answer);

    void OrvSetParam(const HtmlChannelValue& name, const HtmlChannelValue& value, const HtmlChannelValue& flag);
    HtmlChannelValue OrvGetParam(const HtmlChannelValue& name);
    void OrvCloseWindow();
    bool OrvSaveAs(const HtmlChannelValue& defaultName, const HtmlChannelValue& content);

private:
    OrvIHtmlBrowserEvents* m_pEvents;
    CWnd* m_pDialogOwner;
};

// Writes bytes as the file at path (a Windows path), whole or not at all:
// a new file beside it, renamed over it. False on any failure, with no new
// file left and a file already there unchanged.
bool MsHtmlWriteFileWhole(const char* path, const std::string& bytes);
