/*
 * Answers script calls from a page by member name. Call picks the handler, which turns loosely
 * typed channel values into plain text and flags and passes them to the host's sink, or asks the
 * user for a file and writes it. MsHtmlWriteFileWhole does that writing through a temporary file
 * and a rename.
 */
#include "htmlview/mshtmlexternal.h"

#include "htmlview/mshtmlsavedlg.h"
#include "platform/win/fileapi.h"

namespace {

const char* Text(const HtmlChannelValue& value)
{
    return value.m_kind == HtmlChannelValue::Kind::Text ? value.m_text.c_str() : "";
}

}  // namespace

bool ClMsHtmlExternal::Call(const HtmlChannelCall& call, HtmlChannelValue& answer)
{
    // Members without a result, OrvDebug among them, leave this null as their answer; an unknown
    // member also returns false.
    answer = HtmlChannelValue::Null();
    const std::string& member = call.m_member;
    if (member == "OrvSetParam")
        OrvSetParam(call.Arg(0), call.Arg(1), call.Arg(2));
    else if (member == "OrvGetParam")
        answer = OrvGetParam(call.Arg(0));
    else if (member == "OrvCloseWindow")
        OrvCloseWindow();
    else if (member == "OrvSaveAs")
        answer = HtmlChannelValue::Bool(OrvSaveAs(call.Arg(0), call.Arg(1)));
    else if (member != "OrvDebug")
        return false;
    return true;
}

void ClMsHtmlExternal::OrvSetParam(const HtmlChannelValue& name, const HtmlChannelValue& value,
                                   const HtmlChannelValue& flag)
{
    if (!m_pEvents)
        return;
    const BOOL flagValue = flag.m_kind == HtmlChannelValue::Kind::Bool && flag.m_bool ? 1 : 0;
    m_pEvents->SetParam(Text(name), Text(value), flagValue);
}

HtmlChannelValue ClMsHtmlExternal::OrvGetParam(const HtmlChannelValue& name)
{
    CString text;
    if (!m_pEvents || !m_pEvents->GetParam(Text(name), &text))
        return HtmlChannelValue::Null();
    return HtmlChannelValue::Text(std::string(text));
}

void ClMsHtmlExternal::OrvCloseWindow()
{
    if (m_pEvents)
        m_pEvents->CloseWindow();
}

bool ClMsHtmlExternal::OrvSaveAs(const HtmlChannelValue& defaultName, const HtmlChannelValue& content)
{
    // Refused before the dialog opens, so the user is not asked for a name when there is nothing
    // to write.
    if (content.m_kind == HtmlChannelValue::Kind::Null)
        return false;
    ClMsHtmlSaveChoice choice;
    if (!MsHtmlShowSaveDialog(m_pDialogOwner, nullptr, Text(defaultName), nullptr, nullptr, choice))
        return false;
    // Content that is not text is written as the word for its boolean value.
    const std::string bytes = content.m_kind == HtmlChannelValue::Kind::Text ? content.m_text
                              : content.m_bool                                ? "true"
                                                                              : "false";
    return MsHtmlWriteFileWhole(choice.m_strPath, bytes);
}

bool MsHtmlWriteFileWhole(const char* path, const std::string& bytes)
{
    if (!path || !*path)
        return false;
    // A name of its own beside the file: never one that is there already.
    std::string work;
    HANDLE file = INVALID_HANDLE_VALUE;
    // Only a name already taken leads to another try: if "a.htm.orvsave0" exists, "a.htm.orvsave1"
    // is next. Any other error ends the search at once, as do 100 taken names.
    for (int n = 0; n < 100 && file == INVALID_HANDLE_VALUE; ++n) {
        work = std::string(path) + ".orvsave" + std::to_string(n);
        file = CreateFileA(work.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write counts as failure even when WriteFile succeeds; empty content needs no write.
    bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                written == bytes.size());
    ok = ok && FlushFileBuffers(file);
    // CloseHandle stands first so that it runs after a failure too. The file is open without
    // sharing, so it must be closed before the rename or the delete.
    ok = CloseHandle(file) && ok;
    ok = ok && MoveFileExA(work.c_str(), path, MOVEFILE_REPLACE_EXISTING);
    if (!ok)
        DeleteFileA(work.c_str());
    return ok;
}
