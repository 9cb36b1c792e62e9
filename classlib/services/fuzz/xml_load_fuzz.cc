// Feeds arbitrary bytes to the XML helpers twice: up to the first NUL as a
// text to SfcXmlCreateNewDoc, and whole, NUL bytes included (a UTF-16 file
// holds many), as a file to SfcXmlLoadFromFile, kept in the test
// environment of the OS seam. A refused text must give E_FAIL and no
// document; an accepted one is walked whole (names, attributes, texts,
// markup of every node), indented in memory as the formatted save does, and
// walked again. Reads outside the input, leaks and use of freed nodes are
// caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "classlib/services/sfcxml.h"
#include "platform/win/testenv.h"

namespace {

void Walk(IXMLDOMNode* node, int depth)
{
    CString text;
    SfcXmlGetNodeName(node, &text);
    SfcXmlGetNodeText(node, &text);
    SfcXmlGetNodeXml(node, &text);
    SfcXmlGetNodeAttr(node, "VER", &text);
    IXMLDOMNamedNodeMap* attributes = nullptr;
    if (node->get_attributes(&attributes) == S_OK) {
        LONG count = 0;
        attributes->get_length(&count);
        for (LONG i = 0; i < count; ++i) {
            IXMLDOMNode* attribute = nullptr;
            if (attributes->get_item(i, &attribute) == S_OK) {
                SfcXmlGetNodeXml(attribute, &text);
                attribute->Release();
            }
        }
        attributes->Release();
    }
    IXMLDOMNode* child = nullptr;
    node->get_firstChild(&child);
    while (child) {
        Walk(child, depth + 1);
        IXMLDOMNode* next = nullptr;
        child->get_nextSibling(&next);
        if (depth == 1)
            SfcXmlAddWhiteSpaceToNode("\n\t", node, child);
        child->Release();
        child = next;
    }
}

// A refused load gives E_FAIL and no document; an accepted one is walked.
void Check(HRESULT hr, IXMLDOMDocument* document)
{
    if (FAILED(hr)) {
        if (hr != E_FAIL || document)
            std::abort();
        return;
    }
    Walk(document, 0);
    Walk(document, 0);
    document->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    IXMLDOMDocument* document = nullptr;
    HRESULT hr = SfcXmlCreateNewDoc(&document, text.c_str());
    Check(hr, document);

    ClTestEnv env;
    ClTestEnvScope scope(&env);
    env.PutFile("/xml/input.xml", text);
    document = nullptr;
    hr = SfcXmlLoadFromFile(&document, "/xml/input.xml");
    Check(hr, document);
    return 0;
}
