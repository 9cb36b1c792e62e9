// Feeds arbitrary bytes to the line-list text file (ClSfcFileString) as a
// file in the test environment of the OS seam. Every line read becomes an
// item that keeps it as the text it is handed (up to a NUL); no item may
// hold a line break. Saving the items and reading the file again must give
// the same lines, but for items left empty by a NUL at their start, whose
// empty lines are skipped as every empty line is: what the reader takes,
// the writer gives back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "classlib/services/sfcfilestring.h"
#include "platform/win/testenv.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

// An item holding its line as it was read.
class ClLineItem : public ClSfcFileStringItem {
    DECLARE_DYNCREATE(ClLineItem)

public:
    BOOL Create(const char* line) override
    {
        m_line = line;
        return TRUE;
    }
    const char* Save(CString* text) const override
    {
        *text = m_line;
        return *text;
    }
    BOOL Copy(const ClSfcFileStringItem* item) override
    {
        m_line = static_cast<const ClLineItem*>(item)->m_line;
        return TRUE;
    }

    CString m_line;
};

IMPLEMENT_DYNCREATE(ClLineItem, ClSfcFileStringItem)

std::vector<std::string> Lines(const ClSfcFileString& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetCountItem(); ++i) {
        const CString& line = static_cast<const ClLineItem*>(list.GetItem(i))->m_line;
        lines.emplace_back(line.GetString(), static_cast<size_t>(line.GetLength()));
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    env.PutFile("/lists/list.txt", std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> first;
    {
        ClSfcFileString list;
        if (list.Create(RUNTIME_CLASS(ClLineItem)) != S_OK)
            Fail();
        if (list.Read("/lists/list.txt", GENERIC_READ | GENERIC_WRITE) != S_OK)
            return 0;
        first = Lines(list);
        for (const std::string& line : first)
            if (line.find_first_of("\r\n") != std::string::npos)
                Fail();
        if (list.Save() != S_OK)
            Fail();
        std::erase(first, std::string());
    }
    ClSfcFileString again;
    if (again.Create(RUNTIME_CLASS(ClLineItem)) != S_OK || again.Read("/lists/list.txt", GENERIC_READ) != S_OK ||
        Lines(again) != first)
        Fail();
    return 0;
}
