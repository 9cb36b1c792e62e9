// Windows-1251 texts through the HTML and XML parsers: byte 0x98, the one
// byte the code page leaves unassigned, reads as U+FFFD and the rest of the
// text still loads, with or without a declared charset; saving writes 1251
// back. No parse, however hostile its text, writes to the process's error
// output: each one here runs with file descriptor 2 captured.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/html/htmldocument.h"
#include "platform/html/xmldom.h"
#include "platform/win/codepage.h"

namespace {

namespace fs = std::filesystem;

// What the process wrote to its error output while call ran.
std::string ErrorOutputOf(const std::function<void()>& call)
{
    std::fflush(stderr);
    std::FILE* sink = std::tmpfile();
    const int saved = dup(2);
    dup2(fileno(sink), 2);
    call();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    std::rewind(sink);
    for (int c; (c = std::fgetc(sink)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(sink);
    return text;
}

std::u16string TakeBstr(BSTR text)
{
    std::u16string out(text ? text : u"", SysStringLen(text));
    SysFreeString(text);
    return out;
}

// The body text of bytes read as an HTML page.
std::u16string HtmlBodyText(const std::string& bytes)
{
    ClHtmlDomDocument* doc = ClHtmlDomDocument::Create();
    std::u16string text = u"<no body>";
    EXPECT_EQ(doc->Load(bytes), S_OK);
    IHTMLElement* body = nullptr;
    if (doc->get_body(&body) == S_OK) {
        BSTR inner = nullptr;
        EXPECT_EQ(body->get_innerText(&inner), S_OK);
        text = TakeBstr(inner);
        body->Release();
    }
    doc->Release();
    return text;
}

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "cpparseXXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(m_path); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_path / name, std::ios::binary) << bytes;
        return (m_path / name).string();
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_path / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path m_path;
};

VARIANT PathVariant(const std::string& path)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    std::u16string wide = AnsiToUtf16(path);
    v.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return v;
}

// Loads the file into a new document: the document (released by the
// caller) with parsed set, and the reason when it failed.
IXMLDOMDocument* LoadXmlFile(const std::string& path, bool* parsed, std::u16string* reason)
{
    IXMLDOMDocument* doc = nullptr;
    EXPECT_EQ(CreateXmlDomDocument(&doc), S_OK);
    VARIANT source = PathVariant(path);
    VARIANT_BOOL ok = VARIANT_FALSE;
    doc->load(source, &ok);
    VariantClear(&source);
    *parsed = ok == VARIANT_TRUE;
    IXMLDOMParseError* error = nullptr;
    if (doc->get_parseError(&error) == S_OK) {
        BSTR text = nullptr;
        error->get_reason(&text);
        *reason = TakeBstr(text);
        error->Release();
    }
    return doc;
}

std::u16string RootText(IXMLDOMDocument* doc)
{
    IXMLDOMElement* root = nullptr;
    if (doc->get_documentElement(&root) != S_OK)
        return u"<no root>";
    BSTR text = nullptr;
    root->get_text(&text);
    root->Release();
    return TakeBstr(text);
}

const char kMiddle[] = "до\x98после";  // the system's 1251 text
const char16_t kMiddleRead[] = u"до\uFFFDпосле";

TEST(CodePageParse, HtmlWithUnassignedByteLoadsWhole)
{
    struct Case {
        const char* what;
        std::string head;
    };
    const Case cases[] = {
        {"no charset", ""},
        {"meta windows-1251", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"},
        {"meta cp1251", "<meta charset=\"cp1251\">"},
    };
    for (const Case& c : cases) {
        const std::string page =
            "<html><head>" + c.head + "</head><body><p>" + kMiddle + "</p><p>конец</p></body></html>";
        std::u16string text;
        EXPECT_EQ(ErrorOutputOf([&] { text = HtmlBodyText(page); }), "") << c.what;
        EXPECT_NE(text.find(kMiddleRead), std::u16string::npos) << c.what;
        EXPECT_NE(text.find(u"конец"), std::u16string::npos) << c.what;
    }
}

TEST(CodePageParse, XmlWithUnassignedByteLoadsAndSavesBack)
{
    TempFolder dir;
    const std::string path = dir.Write(
        "in.xml", std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<r>") + kMiddle + "</r>\n");
    bool parsed = false;
    std::u16string reason;
    IXMLDOMDocument* doc = nullptr;
    EXPECT_EQ(ErrorOutputOf([&] { doc = LoadXmlFile(path, &parsed, &reason); }), "");
    EXPECT_TRUE(parsed) << Utf16ToUtf8(reason);
    EXPECT_EQ(RootText(doc), kMiddleRead);

    // Back in 1251: the replacement character has no byte and is written as
    // a character reference, which reads back as the same text.
    VARIANT target = PathVariant(dir.Write("out.xml", ""));
    EXPECT_EQ(ErrorOutputOf([&] { EXPECT_EQ(doc->save(target), S_OK); }), "");
    VariantClear(&target);
    doc->Release();
    const std::string saved = dir.Read("out.xml");
    EXPECT_NE(saved.find("до&#65533;после"), std::string::npos) << saved;
    IXMLDOMDocument* again = LoadXmlFile(dir.Write("again.xml", saved), &parsed, &reason);
    EXPECT_TRUE(parsed) << Utf16ToUtf8(reason);
    EXPECT_EQ(RootText(again), kMiddleRead);
    again->Release();
}

TEST(CodePageParse, HostileTextsFailQuietlyWithTheFirstReason)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* reasonPart;  // in the reason of the failed load
    };
    const Case cases[] = {
        {"bad UTF-8", "<?xml version=\"1.0\"?><r>\xC3\x28</r>", "UTF-8"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-none\"?><r/>", "encoding"},
        {"UTF-16 mark, odd length", "\xFF\xFE<\0r\0/\0>\0x", ""},
        {"cut off", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\xC0", ""},
        {"NUL inside", std::string("<r>a\0b</r>", 10), ""},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        const std::string path = dir.Write("hostile.xml", c.bytes);
        bool parsed = true;
        std::u16string reason;
        IXMLDOMDocument* doc = nullptr;
        EXPECT_EQ(ErrorOutputOf([&] { doc = LoadXmlFile(path, &parsed, &reason); }), "") << c.what;
        EXPECT_FALSE(parsed) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        EXPECT_NE(Utf16ToUtf8(reason).find(c.reasonPart), std::string::npos) << c.what << ": " << Utf16ToUtf8(reason);
        doc->Release();
    }
    // Hostile HTML is repaired, never refused, and is as quiet.
    const std::string pages[] = {"<p>\xC3\x28<meta charset=\"utf-8\">\xFF\xFE</p>", "<meta charset=\"x-none\"><b>x",
                                 std::string("\xFE\xFF\0<\0p", 6), "<p a=\"" + std::string(300, '\x98')};
    for (const std::string& page : pages)
        EXPECT_EQ(ErrorOutputOf([&] { HtmlBodyText(page); }), "") << page;
}

}  // namespace
