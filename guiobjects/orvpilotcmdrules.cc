/*
 * Answers the pilot navigator's command questions with free functions that keep no state between
 * calls. For enabling, the caller gathers the facts into an SPilotCmdState and gets a yes or no
 * for one command id. The other functions turn plain strings, counts and points into a text, a
 * menu position, a program id or a checked path. Null strings are accepted as input throughout and
 * give an empty, null or false answer.
 */
#include "guiobjects/orvpilotcmdrules.h"

#include "classlib/services/sfcpath.h"
#include "guiobjects/orvpilotcmdids.h"
#include "platform/framework/afxids.h"

const char kPilotNewFolderName[] = "Новая папка";

namespace {

bool HasSelectionFor(bool dialog, const SPilotCmdState& state)
{
    return dialog && state.m_bSelection;
}

bool IsItem(EPilotItem item)
{
    return item == EPilotItem::kBaseDocument || item == EPilotItem::kFile;
}

}  // namespace

bool PilotCommandEnabled(UINT id, const SPilotCmdState& state)
{
    switch (id) {
    case ID_CREATE_GROUP:
        return state.m_bListData && state.m_bWriteAccess;
    case ID_SORT:
        return state.m_bHasSorts;
    case ID_UP_LEVEL:
    case ID_FIND_TEXT:
    case ID_REF_TO_VIEW:
        return true;
    case ID_ADD_TO_BINDER:
        return HasSelectionFor(state.m_bBinder, state);
    case ID_ADD_TO_FAVORITES:
        return HasSelectionFor(state.m_bFavorites, state);
    case ID_FILE_SAVE_AS:
        return state.m_bSaver;
    case ID_ADD_FILE_TO_DB:
        return state.m_focused == EPilotItem::kFile;
    case ID_REMOVE_FROM_DB:
        return state.m_focused == EPilotItem::kBaseDocument;
    case ID_ATTRIBUTES:
        return state.m_bListActive && IsItem(state.m_focused);
    case ID_SEND_TO_FRONTPAGE:
    case ID_SEND_TO_WORD:
        // Sending needs every one of these facts at once, so a focused file or base document is
        // not enough while, for instance, the target program is not registered.
        return state.m_bBaseWritable && state.m_bDocList && state.m_bListData && state.m_bFileRoot &&
               state.m_bListActive && IsItem(state.m_focused) && state.m_bProgram;
    case ID_INDICATOR_DOCSTATUS:
        return state.m_bStatus;
    default:
        return false;
    }
}

CString PilotStatusText(int item, int count)
{
    CString text;
    // The item is zero-based: item 4 of 12 shows as "5 / 12", and item -1 shows as 0.
    text.Format("\t\t%d / %d", item + 1, count);
    return text;
}

LPCSTR PilotRemoveQuestion(int count)
{
    return count == 1 ? "ВНИМАНИЕ !\nДокумент будет полностью удален из БД.\n\nПродолжить ?"
                      : "ВНИМАНИЕ !\nДокументы будет полностью удалены из БД.\n\nПродолжить ?";
}

CString PilotSaveTitle(LPCSTR baseName)
{
    if (!baseName || !baseName[0])
        return CString();
    return CString("База данных: ") + baseName;
}

CString PilotViewObjectPath(LPCSTR path)
{
    const CString text = path ? path : "";
    const int last = text.ReverseFind('/');
    if (last < 0)
        return CString();
    // "a/b/c" is cut to "a/b", but cutting "/a" at position 0 would leave nothing, so it is
    // returned whole.
    if (last == 0)
        return text;
    return text.Left(last);
}

LPCSTR PilotMenuName(bool writable)
{
    return writable ? "OrvPilotEd" : "OrvPilot";
}

POINT PilotMenuPoint(const POINT* notified, const RECT& pane)
{
    if (notified && notified->x >= 0 && notified->y >= 0)
        return *notified;
    return POINT{pane.left + 4, pane.top + 4};
}

bool PilotDocumentFile(LPCSTR root, LPCSTR relative, CString* out)
{
    if (!root || !root[0] || !relative || !relative[0] || !out)
        return false;
    // The root is a folder: the path goes below it, not beside its last
    // part. The slash added is the root's own kind.
    CString folder = root;
    // The root was checked to be non-empty above, so indexing its last character is valid.
    if (!ClSfcPath::IsSlash(folder[folder.GetLength() - 1]))
        folder += folder.Find('/') >= 0 ? '/' : '\\';
    CString joined;
    SfcCombinePath(folder, relative, &joined);
    const CString under = SfcCanonicalPath(folder);
    const CString path = SfcCanonicalPath(joined);
    // Both sides have the same canonical form before the prefix test. The path must also be
    // longer, so the folder itself is refused.
    if (path.GetLength() <= under.GetLength() || path.Left(under.GetLength()) != under)
        return false;
    // Dots that collapsing left (a trailing "..", say) name no file under it.
    CString rest = path.Mid(under.GetLength());
    // Running while start equals the length lets the part after the last separator be tested too.
    // For "a\.." the parts are "a" (start 0) and ".." (start 2), and the second one refuses the
    // path.
    for (int start = 0; start <= rest.GetLength();) {
        int end = rest.Find('\\', start);
        if (end < 0)
            end = rest.GetLength();
        const CString part = rest.Mid(start, end - start);
        if (part == "." || part == "..")
            return false;
        start = end + 1;
    }
    *out = joined;
    return true;
}

bool PilotArgumentSafe(LPCSTR text)
{
    if (!text || !text[0])
        return false;
    for (const char* at = text; *at; ++at) {
        // Without the unsigned cast, Cyrillic bytes could be negative where char is signed and
        // would fail the test against 0x20.
        const auto ch = static_cast<unsigned char>(*at);
        if (ch == '"' || ch < 0x20 || ch == 0x7F)
            return false;
    }
    return true;
}

LPCSTR PilotSendToProgId(UINT id)
{
    switch (id) {
    case ID_SEND_TO_FRONTPAGE:
        return "FrontPage.Application";
    case ID_SEND_TO_WORD:
        return "Word.Application";
    default:
        return nullptr;
    }
}

CString PilotProgramPath(LPCSTR registered)
{
    CString path = registered ? registered : "";
    path.Trim();
    // Two characters are the minimum, so a lone quotation mark is not taken for a pair. Quotes
    // around only the first part of a longer command line stay.
    if (path.GetLength() >= 2 && path[0] == '"' && path[path.GetLength() - 1] == '"')
        path = path.Mid(1, path.GetLength() - 2);
    return path;
}
