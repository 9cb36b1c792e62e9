// The value's text of the attribute object: the engine's text of a
// document or an item's folder text, the glue join, the default text and
// the format. The two buffers below are shared by every attribute object
// and filled from base content: the join grows as it must, the formatted
// text is bounded by its buffer.
#include <string>

#include "classlib/services/errchain.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "platform/win/formatmessage.h"
#include "storage/objects/tavattrib.h"

namespace {

// The values of a document joined by a glue.
std::string g_glueJoin;
// The formatted text: at most 511 characters and the NUL.
char g_formatted[512];

}  // namespace

const char* ClTavAttrib::GetValueText(char separator)
{
    const ClDocId* id = CurrentId();
    if (!id)
        return nullptr;
    const char* text = nullptr;
    if (CurrentIsItem()) {
        // An item's value is its source's folder text, shown as it is.
        auto* source = dynamic_cast<ACCESS_FOLDER*>(m_pCurObj->GetAttrSource());
        if (!source)
            return "";
        CleareError();
        const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(id));
        text = source->GetFldrText(handle, GetTypeId());
    } else {
        text = DocumentText(id, separator);
    }
    return Finish(text);
}

const char* ClTavAttrib::DocumentText(const ClDocId* id, char separator)
{
    if (!m_pAccMultyDB || !m_pAttrib)
        return nullptr;
    ClDocId docId = *id;
    const int typeId = m_pAttrib->GetTypeId();
    if (m_strGlue.IsEmpty())
        return m_pAccMultyDB->GetAttribTextByDocId(typeId, docId, separator);
    const char* value = m_pAccMultyDB->GetAttribTextListByDocId(typeId, docId);
    if (!value)
        return nullptr;
    g_glueJoin.clear();
    for (; *value; value += std::char_traits<char>::length(value) + 1) {
        if (!g_glueJoin.empty())
            g_glueJoin += static_cast<const char*>(m_strGlue);
        g_glueJoin += value;
    }
    return g_glueJoin.c_str();
}

const char* ClTavAttrib::Finish(const char* text)
{
    if (!text || !*text)
        text = m_strDefaultText;
    if (!m_strFormat.IsEmpty()) {
        const char* args[] = {text};
        FormatMessageFromString(m_strFormat, args, 1, g_formatted, sizeof g_formatted);
        text = g_formatted;
    }
    return text ? text : "";
}
