// The folder condition of an outside XML query ("DICT"): folders of an
// attribute's classifier tree selected by id or by name, nested "ITEM"
// elements refining the path.
//
// Folder condition binary part (14 bytes, little-endian):
//   OFFSET SIZE MEANING
//   0      4    the attribute's "IdAttrib"
//   4      4    the attribute's "IdRootAttrib"
//   8      1    combination of the selected folders: 1 (or)
//   9      4    number of exclusion sub-nodes (the last sub-nodes)
//   13     1    1
// Each folder sub-node's binary part is the folder's id (4 bytes).
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/texthelp.h"
#include "common/model/coord.h"
#include "common/model/nfdatabaseattrib.h"
#include "common/model/tsinquiry.h"
#include "common/model/tsinquiryxmlread.h"
#include "platform/win/lebytes.h"
#include "contracts/tavinterfaces.h"

namespace {

// Turns a "DICT" element into a condition node that lists classifier folders. FolderCondition
// finds the inquiry item and its folder tree, SelectGroup and SelectFolders gather folder ids for
// the included and excluded groups, and AddFolderSubs writes one display sub-node per id. Folder
// names are read through the inquiry's single name attribute, which is lent to the classifier tree
// meanwhile and has to be bound back to the saved searches before that tree is released.
constexpr char kExcluding[] = "ИСКЛЮЧАЯ ";
constexpr char kOr[] = "ИЛИ ";
constexpr BYTE kCombineOr = 1;

// Reads folder names of one tree through the inquiry's name attribute,
// bound to the tree for as long as it lives and bound back afterwards.
class ClFolderNames {
public:
    ClFolderNames(TavFolderView* tree, TavAttr* names, TavFolderView* savedSearches)
        : m_pTree(tree), m_pNames(names), m_pSavedSearches(savedSearches)
    {
        Bind(m_pTree);
    }
    ~ClFolderNames() { Bind(m_pSavedSearches); }
    ClFolderNames(const ClFolderNames&) = delete;
    ClFolderNames& operator=(const ClFolderNames&) = delete;

    CString Get(ULONG folder) const
    {
        // Moves the tree's current folder as a side effect, because the name attribute shows the
        // value of the current object.
        if (!m_pNames || FAILED(m_pTree->SetCurrentFolder(folder)))
            return CString();
        return CString(m_pNames->GetValueText(';'));
    }

private:
    void Bind(TavFolderView* view)
    {
        TavCurObj* current = nullptr;
        if (!m_pNames || !view || FAILED(view->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&current))))
            return;
        m_pNames->SetCurObj(current);
        // QueryInterface added a reference, which is dropped here once the attribute has been
        // given the object.
        if (current)
            current->Release();
    }

    TavFolderView* m_pTree;
    TavAttr* m_pNames;
    TavFolderView* m_pSavedSearches;
};

// Shared by the whole recursion: folders grows as matches are found, and its size tells a caller
// whether a nested call selected anything.
struct ClSelection {
    TavFolderView* pTree;
    const ClFolderNames* pNames;
    std::vector<ULONG> folders;
};

bool NameMatches(CString name, CString wanted, bool matchCase, bool prefix)
{
    if (!matchCase) {
        name.MakeLower();
        wanted.MakeLower();
    }
    // With prefix set the name must begin with the wanted text, otherwise it may contain it
    // anywhere: "law" matches "Tax law" only without prefix.
    return prefix ? name.Left(wanted.GetLength()) == wanted : name.Find(wanted) >= 0;
}

// The folders that each "ITEM" child of element selects below current.
// False for nesting deeper than the cap (the condition is refused).
bool SelectFolders(ClSelection& selection, ULONG current, IXMLDOMNode* element, int depth)
{
    if (depth > TSInquiry::kMaxItemDepth)
        return false;
    ClXmlChildElements items;
    if (!items.Read(element))
        return true;
    for (int i = 0; i < items.GetCount(); ++i) {
        if (!items.IsNamed(i, "ITEM"))
            continue;
        IXMLDOMNode* item = items.GetNode(i);
        std::vector<ULONG> candidates;
        CString id;
        ClXmlChildElements itemChildren;
        int nameIndex = -1;
        if (itemChildren.Read(item)) {
            for (int j = 0; j < itemChildren.GetCount() && nameIndex < 0; ++j) {
                if (itemChildren.IsNamed(j, "ITEMNAME"))
                    nameIndex = j;
            }
        }
        // An id is looked up in the whole tree, not just below current, and an unknown id selects
        // nothing even if the item also has a name. An empty "ID" falls through to the name.
        if (XmlAttribute(item, "ID", &id) && !id.IsEmpty()) {
            const ULONG folder = selection.pTree->FindFolderById(static_cast<ULONG>(std::strtoul(id, nullptr, 10)));
            if (folder)
                candidates.push_back(folder);
        } else if (nameIndex >= 0) {
            IXMLDOMNode* nameNode = itemChildren.GetNode(nameIndex);
            CString wanted, matchCase, find;
            wanted = XmlChildText(item, "ITEMNAME");
            const bool caseSensitive = XmlAttribute(nameNode, "MATCHCASE", &matchCase) && !matchCase.IsEmpty() &&
                                       matchCase[0] == 'Y';
            // The mere presence of "FIND" switches to prefix matching; its value is not looked at.
            const bool prefix = XmlAttribute(nameNode, "FIND", &find);
            DBA_ARRAY children;
            if (SUCCEEDED(selection.pTree->GetSubFolders(current, &children, 1))) {
                for (INT_PTR j = 0; j < children.GetSize(); ++j) {
                    if (NameMatches(selection.pNames->Get(children[j]), wanted, caseSensitive, prefix))
                        candidates.push_back(children[j]);
                }
            }
        } else {
            continue;  // neither an id nor a name
        }
        for (ULONG candidate : candidates) {
            // A candidate is selected itself only when its nested items add nothing. If folder 5
            // holds a nested match 9, the list grows by 9 alone; if nothing below matches, 5 is
            // added instead.
            const size_t before = selection.folders.size();
            if (!SelectFolders(selection, candidate, item, depth + 1))
                return false;
            if (selection.folders.size() == before)
                selection.folders.push_back(candidate);
        }
    }
    return true;
}

// The folders of every child of element named group.
bool SelectGroup(ClSelection& selection, IXMLDOMNode* element, LPCSTR group, std::vector<ULONG>* out)
{
    ClXmlChildElements children;
    if (!children.Read(element))
        return true;
    for (int i = 0; i < children.GetCount(); ++i) {
        if (!children.IsNamed(i, group))
            continue;
        // Each group element starts from an empty list, since the list is appended to out below;
        // without this, folders of an earlier element would be copied again.
        selection.folders.clear();
        if (!SelectFolders(selection, selection.pTree->GetRootFolder(), children.GetNode(i), 1))
            return false;
        out->insert(out->end(), selection.folders.begin(), selection.folders.end());
    }
    return true;
}

bool AddFolderSubs(ClInqDump* node, const std::vector<ULONG>& folders, const ClFolderNames& names, bool excluded)
{
    for (ULONG folder : folders) {
        CString name = excluded ? kExcluding : "";
        // With several folders every name gets the prefix, the first included: two exclusions read
        // "ИСКЛЮЧАЯ ИЛИ " plus the name, a single one "ИСКЛЮЧАЯ " plus the name.
        if (folders.size() > 1)
            name += kOr;
        name += names.Get(folder);
        auto sub = std::make_unique<ClInqDump>();
        BYTE id[4];
        // Least significant byte first: folder 258 is stored as 2, 1, 0, 0.
        LeStore32(id, static_cast<uint32_t>(folder));
        sub->SetName(name);
        sub->SetBinPart(id, sizeof id);
        if (node->AddSubItem(sub.get()) < 0)
            return false;
        // The parent node owns the sub-node once AddSubItem has accepted it, so the unique_ptr
        // must let go.
        sub.release();
    }
    return true;
}

}  // namespace

ClInqDump* TSInquiry::FolderCondition(IXMLDOMNode* element)
{
    CString idText, name;
    const LONG id = XmlAttribute(element, "ID", &idText) ? std::atoi(idText) : 0;
    if (!XmlAttribute(element, "NAME", &name))
        return nullptr;
    TInquiryItem* item = GetAttrInquiryItem(name, id, 0);
    if (!item || !item->GetAttrib())
        return nullptr;
    TavSchSource* source = nullptr;
    if (FAILED(GetAttrSchSource(item->GetAttrib(), &source)) || !source)
        return nullptr;
    TavFolderView* tree = nullptr;
    const HRESULT hr = source->QueryInterface(IID_TavFolderView, reinterpret_cast<void**>(&tree));
    source->Release();
    if (FAILED(hr) || !tree)
        return nullptr;

    std::unique_ptr<ClInqDump> node;
    {
        // The inner block makes this object's destructor rebind the name attribute while the tree
        // is still alive; the tree is released only after the block.
        const ClFolderNames names(tree, m_pNameAttr, m_pView);
        ClSelection selection{tree, &names, {}};
        std::vector<ULONG> included, excluded;
        // Exclusions alone are enough for a condition. When nothing at all was selected, or the
        // nesting is too deep, node stays null and the element yields no condition.
        if (SelectGroup(selection, element, "INCLUDE", &included) &&
            SelectGroup(selection, element, "EXCLUDE", &excluded) && !(included.empty() && excluded.empty())) {
            node = std::make_unique<ClInqDump>();
            node->SetName(item->GetName());
            const ClNfAttrib* attribute = item->GetAttrib();
            BYTE binary[14];
            LeStore32(binary, static_cast<uint32_t>(attribute->m_nIdAttrib));
            LeStore32(binary + 4, static_cast<uint32_t>(attribute->m_nIdRootAttrib));
            binary[8] = kCombineOr;
            // Equals the number of exclusion sub-nodes because AddFolderSubs adds one per list
            // entry, repeated ids included.
            LeStore32(binary + 9, static_cast<uint32_t>(excluded.size()));
            binary[13] = 1;
            node->SetBinPart(binary, sizeof binary);
            // Included folders go first: a reader finds the exclusions by counting from the end.
            // With 3 included and 2 excluded, the stored count 2 marks the fourth and fifth
            // sub-nodes.
            if (!AddFolderSubs(node.get(), included, names, false) ||
                !AddFolderSubs(node.get(), excluded, names, true))
                node.reset();
        }
    }
    tree->Release();
    return node.release();
}
