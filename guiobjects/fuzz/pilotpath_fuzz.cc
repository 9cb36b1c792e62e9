// Fuzz target: the file paths the pilot navigator makes from base data. The
// input is a file root and a document's content attribute text split at
// the first NUL. A path accepted for a document must lie under the root
// (its canonical form begins with the root's, slash added); a path
// accepted for a program must hold no quotation mark or control
// character. No crash, hang or read outside the input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "classlib/services/sfcpath.h"
#include "guiobjects/orvpilotcmdrules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string root = input.substr(0, split);
    const std::string relative = split == std::string::npos ? std::string() : input.substr(split + 1);
    CString file;
    if (PilotDocumentFile(root.c_str(), relative.c_str(), &file)) {
        CString under = root.c_str();
        if (!ClSfcPath::IsSlash(under[under.GetLength() - 1]))
            under += '\\';
        const CString canonicalRoot = SfcCanonicalPath(under);
        if (SfcCanonicalPath(file).Left(canonicalRoot.GetLength()) != canonicalRoot)
            std::abort();
    }
    if (PilotArgumentSafe(file)) {
        for (int i = 0; i < file.GetLength(); ++i) {
            const auto ch = static_cast<unsigned char>(file[i]);
            if (ch == '"' || ch < 0x20)
                std::abort();
        }
    }
    return 0;
}
