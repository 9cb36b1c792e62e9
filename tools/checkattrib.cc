// The attributes-store pass. An attributes store is known by its names:
// the document record "Field" with "DocSourcePath", the path index
// "SysFieldPath", and the attribute records "RecAttrField" with their
// values "AttrField". Checked:
//  - every "AttrField": its count agrees with its bytes (values of 2 or 4
//    bytes each, or that many zero-terminated texts);
//  - "Docid.dat" beside the store, when present: whole 8-byte entries,
//    ascending, without duplicates;
//  - each sort file that the store's definition (NAME.def beside it)
//    names, when present: whole 12-byte entries, ascending by (number,
//    field id), each with sub-position 0.
// Neither file is compared with the records: "Docid.dat" may lag behind
// them (a base filled in technical mode), it keeps documents hidden later,
// and deletions never touch sort files.
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/inidata.h"
#include "classlib/services/sfccreate.h"
#include "engine/attrib/attrfield.h"
#include "engine/attrib/attrfiles.h"
#include "engine/attrib/attrlistfiles.h"
#include "engine/attrib/defparam.h"
#include "platform/win/lebytes.h"
#include "tools/checkstate.h"

namespace {

int Field(const ClCheckState& state, int type, const char* name)
{
    if (type < 0 || static_cast<size_t>(type) >= state.m_fieldNames.size())
        return -1;
    return ClCheckFieldNumber(state, static_cast<uint16_t>(type), name);
}

void CheckValues(ClCheckState& state, uint16_t type, uint16_t field)
{
    const uint16_t file = state.TypeFile(type);
    for (const auto& [address, record] : state.m_records[file]) {
        if (record.m_type != type)
            continue;
        std::vector<uint8_t> value;
        if (!ClCheckReadField(type, address, field, &value) || value.size() < 2) {
            state.ReportAt(file, address, "AttrField cannot be read");
            continue;
        }
        const size_t length = std::min<size_t>(LeLoad16(value.data()), value.size() - 2);
        if (!AttrFieldIsSound(value.data() + 2, length))
            state.ReportAt(file, address,
                           "AttrField: its count " +
                               std::to_string(length >= 2 ? static_cast<int16_t>(LeLoad16(value.data() + 2)) : 0) +
                               " does not agree with its " + std::to_string(length) + " bytes");
    }
}

// Reports what check finds wrong with the file, when it is there.
void CheckFile(ClCheckState& state, const std::string& path, std::string (*check)(const std::string& bytes))
{
    std::string bytes;
    bool missing = false;
    if (AttrReadFile(path.c_str(), &bytes, &missing) != ClAttrRead::kOk) {
        if (!missing)
            state.ReportLine(path + ": file: cannot be read");
        return;
    }
    const std::string why = check(bytes);
    if (!why.empty())
        state.ReportLine(path + ": " + why);
}

// The sort files the definition beside the store names.
std::vector<std::string> SortFiles(const std::string& definition)
{
    std::vector<std::string> names;
    ISrvIniData* ini = nullptr;
    const std::string init = "Global," + definition;
    if (FAILED(SfcNewInstance(RUNTIME_CLASS(ClIniData), nullptr, IID_ISrvIniData, reinterpret_cast<void**>(&ini),
                              reinterpret_cast<LPBYTE>(const_cast<char*>(init.c_str())),
                              static_cast<int>(init.size()))) ||
        !ini)
        return names;
    ClSrvIniSection* sections = nullptr;
    int count = 0;
    if (SUCCEEDED(SelectDefSection(ini, "Attributes")) && SUCCEEDED(ini->GetSubSections(&sections, &count)))
        for (int i = 0; i < count; ++i)
            if (SUCCEEDED(ini->SetSection(&sections[i])) && *ReadDefParam(ini, "FileSort"))
                names.push_back(ReadDefParam(ini, "FileSort"));
    delete[] sections;
    ini->Release();
    return names;
}

}  // namespace

void ClCheckAttributes(ClCheckState& state, const std::string& path)
{
    const int attrType = ClCheckTypeNumber(state, "RecAttrField");
    const int attrField = Field(state, attrType, "AttrField");
    if (attrField >= 0)
        CheckValues(state, static_cast<uint16_t>(attrType), static_cast<uint16_t>(attrField));
    if (Field(state, ClCheckTypeNumber(state, "Field"), "DocSourcePath") < 0 ||
        ClCheckKeyNumber(state, "SysFieldPath") < 0)
        return;
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = path.substr(folder.size());
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos)
        name.resize(dot);
    const bool pending = IsError();
    CheckFile(state, folder + "Docid.dat", CheckDocIdFile);
    for (const std::string& sortFile : SortFiles(folder + name + ".def"))
        CheckFile(state, folder + sortFile, CheckSortFile);
    // Reading the definition must leave nothing on the caller's chain.
    if (!pending)
        CleareError();
}
