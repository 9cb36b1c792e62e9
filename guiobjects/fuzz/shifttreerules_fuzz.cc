// Row and tip texts come from bases: any bytes, split at the first NUL into
// a sort value and a name (no NUL: no value), make a row text of at most
// 1023 characters that starts with the value's first 45 characters; the
// first byte picks the part of a row whose tip is asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "guiobjects/shifttreerules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = bytes.find('\0');
    const std::string value = split == std::string::npos ? std::string() : bytes.substr(0, split);
    const std::string name = split == std::string::npos ? bytes : bytes.substr(split + 1);
    const std::string text = OrvShiftRowText(split == std::string::npos ? nullptr : value.c_str(), name.c_str());
    if (text.size() > kShiftRowTextLimit)
        std::abort();
    const std::string head = value.substr(0, kShiftSortValueLimit);
    if (split != std::string::npos && text.compare(0, head.size(), head) != 0)
        std::abort();

    OrvShiftTipItem item;
    item.m_folder = (data[0] & 0x80) != 0;
    item.m_viewed = (data[0] & 0x40) != 0;
    item.m_cut = (data[0] & 0x20) != 0;
    item.m_typeText = value.c_str();
    item.m_labelText = name.c_str();
    std::string tip;
    OrvShiftTipText(data[0] % 8, item, &tip);
    return 0;
}
