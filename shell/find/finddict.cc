// A dictionary file written from a folder tree.
#include "shell/find/finddict.h"

#include <algorithm>

#include "base/debwin.h"
#include "classlib/services/sfcxml.h"
#include "shell/find/findxmlout.h"

namespace {

constexpr char kTemplate[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><DICT VER=\"1.0\"></DICT>";

CString Decimal(unsigned long value)
{
    CString text;
    text.Format("%lu", value);
    return text;
}

}  // namespace

// Works depth first: each child gets its ITEM and ITEMNAME, then the call repeats with that ITEM
// as the parent element. The path is one vector shared by the whole recursion, so each level must
// pop exactly what it pushed.
void OrvWriteDictLevel(OrvIDictTree* tree, ULONG folder, IXMLDOMNode* element, std::vector<ULONG>* path)
{
    std::vector<ULONG> children;
    // Returning here is balanced, because folder is not yet on the path.
    if (!tree->GetSubFolders(folder, &children))
        return;
    path->push_back(folder);
    for (ULONG child : children) {
        if (child == 0)
            continue;
        // Only the ancestors are searched, not every folder written so far. With path 1, 5, 9 a
        // child 5 is skipped, while a folder listed under two different parents is written under
        // both.
        if (std::find(path->begin(), path->end(), child) != path->end()) {
            AddDebFStr("Dictionary: folder %lu lies below itself, not written again",
                       static_cast<unsigned long>(child));
            continue;
        }
        const CString name = tree->GetFolderName(child);
        ClComHeld<IXMLDOMNode> item = OrvXmlAppendElement(element, "ITEM");
        // Leaves by break, not return, so that the pop at the end still runs.
        if (!item || FAILED(OrvXmlPutAttr(item.get(), "id", Decimal(tree->GetFolderId(child)))))
            break;
        ClComHeld<IXMLDOMNode> itemName = OrvXmlAppendElement(item.get(), "ITEMNAME");
        if (!itemName || !OrvXmlAppendText(itemName.get(), name))
            break;
        if (!tree->HasSubFolders(child))
            continue;
        // The path counts the root, so its size is 1 while the root's children are written. At
        // size 250 the child's own item is already made and only its subfolders are left out.
        if (path->size() >= static_cast<size_t>(kMaxDictDepth)) {
            AddDebFStr("Dictionary: folders below %lu left out, deeper than %d levels",
                       static_cast<unsigned long>(child), kMaxDictDepth);
            continue;
        }
        OrvWriteDictLevel(tree, child, item.get(), path);
    }
    path->pop_back();
}

HRESULT OrvWriteDictionary(const SOrvDictFile& file, OrvIDictTree* tree)
{
    IXMLDOMDocument* raw = nullptr;
    if (tree == nullptr || FAILED(SfcXmlCreateNewDoc(&raw, kTemplate)) || raw == nullptr)
        return E_FAIL;
    ClComHeld<IXMLDOMDocument> document(raw);
    ClComHeld<IXMLDOMNode> root = OrvXmlRoot(document.get());
    CString id;
    id.Format("%ld", static_cast<long>(file.m_lId));
    if (!root || FAILED(OrvXmlPutAttr(root.get(), "name", file.m_strName)) ||
        FAILED(OrvXmlPutAttr(root.get(), "id", id)))
        return E_FAIL;
    std::vector<ULONG> path;
    // A level returns no result, so the save below runs with whatever items were appended.
    OrvWriteDictLevel(tree, tree->GetRootFolder(), root.get(), &path);
    return OrvXmlSaveReplacing(document.get(), root.get(), file.m_bFormatted, file.m_strFile);
}
