// The registry of the media that base files are read from.
#include "common/model/nfiomedium.h"

#include <map>

#include "platform/framework/cstring.h"

namespace {

struct SIoMedium {
    CString m_strLabel;
    CString m_strTitle;
};

std::map<int, SIoMedium>& Media()
{
    static std::map<int, SIoMedium> media;
    return media;
}

int g_lastNumber = 0;

}  // namespace

int NfRegisterIoMedium(LPCSTR label, LPCSTR title)
{
    std::map<int, SIoMedium>& media = Media();
    // Numbers wrap past the largest int; 0 and numbers still in use are skipped.
    do {
        g_lastNumber = g_lastNumber == 0x7FFFFFFF ? 1 : g_lastNumber + 1;
    } while (media.count(g_lastNumber));
    media[g_lastNumber] = SIoMedium{CString(label ? label : ""), CString(title ? title : "")};
    return g_lastNumber;
}

void NfUnregisterIoMedium(int number)
{
    Media().erase(number);
}

bool NfFindIoMedium(int number, CString* label, CString* title)
{
    const auto found = Media().find(number);
    if (found == Media().end())
        return false;
    if (label)
        *label = found->second.m_strLabel;
    if (title)
        *title = found->second.m_strTitle;
    return true;
}
