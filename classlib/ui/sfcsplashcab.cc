/*
 * Picks an entry of a cabinet by the time and decodes it. SfcSplashImageFromCab gets a stream, has
 * SfcSplashCabEntry probe names with it, then opens the chosen entry again and decodes its bytes.
 * The choice itself is in SfcSplashChooseEntry, which knows the cabinet only through the opens
 * callback.
 */
#include "classlib/ui/sfcsplashcab.h"

#include <wx/image.h>

#include "base/streamcab.h"
#include "classlib/ui/sfcsplashbmp.h"

bool SfcSplashSplitName(const std::string& name, std::string* stem, std::string* extension)
{
    // The last dot counts: "a.b.bmp" splits into "a.b" and "bmp". A name such as ".bmp", with its
    // only dot in front, has no extension and so no variants.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    *stem = name.substr(0, dot);
    *extension = name.substr(dot + 1);
    return true;
}

std::string SfcSplashVariantName(const std::string& stem, int number, const std::string& extension)
{
    return stem + std::to_string(number) + "." + extension;
}

std::string SfcSplashChooseEntry(const std::string& name, const std::function<bool(const std::string&)>& opens,
                                 uint64_t seconds)
{
    if (!opens(name))
        return std::string();
    std::string stem, extension;
    if (!SfcSplashSplitName(name, &stem, &extension))
        return name;
    int found = 0;
    // A gap ends the search: with S1, S2 and S4 present, found is 2 and S4 is not reached.
    while (opens(SfcSplashVariantName(stem, found + 1, extension)))
        ++found;
    // With two variants, 11 seconds gives 11 % 3 = 2, hence "S2.bmp", and 12 seconds gives 0, the
    // named entry.
    const int pick = static_cast<int>(seconds % static_cast<uint64_t>(found + 1));
    return pick == 0 ? name : SfcSplashVariantName(stem, pick, extension);
}

std::string SfcSplashCabEntry(ClStreamCab* stream, const char* cabinet, const char* name, int* flag,
                              uint64_t seconds)
{
    if (stream == nullptr || cabinet == nullptr || name == nullptr)
        return std::string();
    auto opens = [stream, cabinet, flag](const std::string& entry) {
        return stream->Open(cabinet, entry.c_str(), flag, 0) == S_OK;
    };
    return SfcSplashChooseEntry(name, opens, seconds);
}

bool SfcSplashImageFromCab(const char* cabinet, const char* name, uint64_t seconds, wxImage* image,
                           std::string* chosen)
{
    ClStreamCab* stream = DllCanUnload(nullptr);
    if (stream == nullptr)
        return false;
    int flag = 0;
    const std::string entry = SfcSplashCabEntry(stream, cabinet, name, &flag, seconds);
    bool read = false;
    // Probing leaves the stream on the last name tried, often one that failed, so the chosen entry
    // is opened again.
    if (!entry.empty() && stream->Open(cabinet, entry.c_str(), &flag, 0) == S_OK) {
        DWORD size = 0;
        const unsigned char* bytes = stream->GetBuffer(&size);
        // Decoding comes before Release, so that the stream's buffer is not used after the stream
        // is given up.
        read = SfcSplashReadBitmap(bytes, size, image);
    }
    stream->Release();
    if (read && chosen != nullptr)
        *chosen = entry;
    return read;
}
