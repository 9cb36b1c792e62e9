/*
 * Shows a stored address as the name of the database it points into. FindEntry() parses the
 * attribute's text, takes the database id from it and asks the storage master for the entry;
 * GetValueText() and GetImageIndex() both start there and then check the entry's drive. When that
 * check fails, TavFavDbDiscText() joins a request for the disc to the name. Names are built in one
 * shared buffer, so a caller must copy the text before asking for the next.
 */
#include "storage/objects/tavfavdbattr.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "classlib/services/sfcdrives.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "common/model/orvurl.h"
#include "common/model/storagemaster.h"

IMPLEMENT_DYNCREATE(ClTavFavDbAttr, ClTavAttrib)

namespace {

// The text of every favourite attribute; the name and the disc's title
// come from the configuration, so every write is bounded by it.
char g_favText[ClTavFavDbAttr::kTextSize];

constexpr size_t kCut = 252;
constexpr char kMore[] = "...";

// At most limit bytes of text, then the rest.
void Append(char*& at, const char* text, size_t limit)
{
    const size_t length = std::min(std::strlen(text), limit);
    std::memcpy(at, text, length);
    at += length;
}

}  // namespace

const char* TavFavDbDiscText(const char* name, const char* discTitle, char* out)
{
    std::string request = "\r*** Требуется CD «";
    request += discTitle ? discTitle : "";
    request += "» *** ";
    if (!name)
        name = "";
    const size_t nameLength = std::strlen(name);
    char* at = out;
    if (request.size() >= ClTavFavDbAttr::kTextSize) {
        // With a request this long the name is left out altogether.
        Append(at, request.c_str(), kCut);
        Append(at, kMore, sizeof kMore - 1);
    } else if (nameLength + request.size() >= ClTavFavDbAttr::kTextSize) {
        Append(at, name, kCut - request.size());
        Append(at, kMore, sizeof kMore - 1);
        Append(at, request.c_str(), request.size());
    } else {
        Append(at, name, nameLength);
        Append(at, request.c_str(), request.size());
    }
    *at = '\0';
    return out;
}

BOOL ClTavFavDbAttr::AllowsNoAttribute()
{
    return TRUE;
}

// S_FALSE passes SUCCEEDED(), so a caller has to compare with S_OK.
HRESULT ClTavFavDbAttr::IsComputed()
{
    return S_FALSE;
}

ClNfDataBase* ClTavFavDbAttr::FindEntry()
{
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    if (!m_pCurObj || m_pCurObj->IsFolder() || !master)
        return nullptr;
    // The base class is named on purpose: the override below calls FindEntry() itself, so a plain
    // call would recurse without end.
    const char* text = ClTavAttrib::GetValueText(0);
    ClOrvURL address;
    GUID dbid{};
    if (!text || !address.Parse(text, 0) || !address.GetDbid(&dbid))
        return nullptr;
    return master->GetDbFromGuid(dbid);
}

const char* ClTavFavDbAttr::GetValueText(char separator)
{
    if (CurrentIsItem())
        return ClTavAttrib::GetValueText(separator);
    ClNfDataBase* entry = FindEntry();
    if (!entry)
        return "*** База документов не установлена *** ";
    const char* name = entry->GetName() ? entry->GetName() : "";
    if (SfcCheckDrive(entry->m_strCdLabel, entry->m_strSrcRootDir)) {
        char* at = g_favText;
        Append(at, name, sizeof g_favText - 1);
        *at = '\0';
        return g_favText;
    }
    return TavFavDbDiscText(name, entry->m_strCdTitle, g_favText);
}

// 0 stands for no known database, 1 for one whose drive check fails, 2 for one that is ready.
int ClTavFavDbAttr::GetImageIndex()
{
    ClNfDataBase* entry = FindEntry();
    if (!entry)
        return 0;
    return SfcCheckDrive(entry->m_strCdLabel, entry->m_strSrcRootDir) ? 2 : 1;
}
