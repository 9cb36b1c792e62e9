/*
 * Reads a base's configuration and holds the engine stores that a query text is parsed over, each
 * as a reference given back in Release.
 */
#include "tools/htmlbase/basestores.h"

#include "classlib/services/inidata.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/query/fndquerytext.h"
#include "engine/wordindex/morphdict.h"
#include "tools/htmlbase/baseconfig.h"

ISrvIniData* ClReadBaseIni(const std::string& iniPath, const std::string& section)
{
    auto* data = new ClIniData;
    const std::string init = section + "," + iniPath + ",,CommonComponentPath=C:\\";
    const HRESULT read = data->Init(init.c_str());
    // Taken before the result of Init is tested, so that a failed read also has an interface to
    // release.
    ISrvIniData* ini = data->GetIniData();
    if (FAILED(read)) {
        ini->Release();
        return nullptr;
    }
    return ini;
}

bool ClBaseQueryStores::Take(CAccMultyDB* db)
{
    ACCESS_FOLDER* folder = nullptr;
    if (FAILED(db->hGetAccAttr(&m_attrib)) || FAILED(db->hGetAccFldr(kBaseAttrWord, &folder)))
        return false;
    // The cast adds no reference: m_morph takes over the one that folder holds. When the cast
    // fails it is given back here, since Release knows only the members.
    m_morph = dynamic_cast<ACCESS_MORPH*>(folder);
    if (!m_morph) {
        folder->Release();
        return false;
    }
    return SUCCEEDED(m_morph->GetMorphDict(&m_dict));
}

void ClBaseQueryStores::Release()
{
    // Runs against the order of Take, the dictionary before the word index that gave it. The nulls
    // let the destructor call this again after the owner has.
    if (m_dict)
        m_dict->Release();
    if (m_morph)
        m_morph->Release();
    if (m_attrib)
        m_attrib->Release();
    m_dict = nullptr;
    m_morph = nullptr;
    m_attrib = nullptr;
}

void ClBaseQueryStores::Prepare(ClFndQueryText* query, const std::string& text) const
{
    query->SetDB(m_dict, m_morph);
    query->m_strQuery = text.c_str();
}
