/*
 * Reads the words in one pass from left to right. A switch that takes a value moves the index past
 * it, so the value is not examined itself: "-RegIni -Hidden" sets m_regIni to "-Hidden" and leaves
 * m_bHidden false.
 */
#include "app/orvcmdline.h"

#include "platform/win/codepage.h"

namespace {

// The address without a leading "<base name>-".
std::string DropOwnPrefix(const std::string& word, const std::string& baseName)
{
    // With the base name orv, "Orv-stock" gives "stock". A bare "orv-" gives an empty address, so
    // a later word can still become the address.
    const std::string prefix = baseName + "-";
    if (word.size() >= prefix.size() && Cp1251EqualNoCase(std::string_view(word).substr(0, prefix.size()), prefix))
        return word.substr(prefix.size());
    return word;
}

}  // namespace

void OrvReadCommandLine(const std::vector<std::string>& args, const std::string& baseName, ClOrvCmdLine* line)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool hasValue = i + 1 < args.size();
        if (word.empty() || word[0] != '-') {
            if (line->m_address.empty())
                line->m_address = DropOwnPrefix(word, baseName);
        } else if (word == "-RegIni") {
            if (hasValue && line->m_regIni.empty())
                line->m_regIni = args[++i];
        } else if (word == "-TmpDir") {
            if (hasValue && line->m_tmpDir.empty()) {
                // Temporary registry mode is set only together with a folder taken here; a last
                // "-TmpDir" without a value changes nothing.
                line->m_tmpDir = args[++i];
                line->m_bTmpRegMode = true;
            }
        } else if (word == "-RegKey") {
            if (hasValue)
                line->m_regKey = "Software\\Z9\\" + args[++i];
        } else if (word == "-NotDelTmpDir") {
            line->m_bDelTmpDir = false;
        } else if (word == "-NotDelTmpReg") {
            line->m_bDelTmpReg = false;
        } else if (word == "-NotSplash") {
            line->m_bSplash = false;
        } else if (word == "-Hidden") {
            line->m_bHidden = true;
        }
    }
}
