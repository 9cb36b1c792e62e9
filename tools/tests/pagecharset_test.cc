// Pages turned into Windows-1251: the charset found from a byte-order
// mark, the XML declaration, a meta element or the bytes themselves;
// characters outside Windows-1251 as references; every declaration
// renamed; unknown charsets and broken UTF-8 refused.
#include <gtest/gtest.h>

#include <string>

#include "tools/htmlbase/pagecharset.h"
#include "tools/tests/u8text.h"

namespace {

TEST(PageTo1251, CharsetsAndDeclarations)
{
    // Plain literals hold Windows-1251 bytes and U8 gives UTF-8 ones, so a row shows by its
    // literals whether bytes are converted. References carry the decimal code point: the byte E9
    // of Latin-1 is 233 and becomes &#233;, since Windows-1251 has no such letter.
    const struct {
        const char* m_what;
        std::string m_page;
        std::string m_out;
    } cases[] = {
        {"declared 1251 stays", "<meta charset=windows-1251><p>кот", "<meta charset=windows-1251><p>кот"},
        {"undeclared 1251 stays", "<p>кот", "<p>кот"},
        {"undeclared UTF-8", U8(u8"<p>кот"), "<p>кот"},
        {"ASCII stays", "<p>cat", "<p>cat"},
        {"byte-order mark", U8(u8"\uFEFFкот"), "кот"},
        {"meta charset", U8(u8"<META CHARSET=\"UTF-8\">кот"), "<META CHARSET=\"windows-1251\">кот"},
        {"meta content", U8(u8"<meta http-equiv=Content-Type content='text/html; charset = utf8'>→"),
         "<meta http-equiv=Content-Type content='text/html; charset = windows-1251'>&#8594;"},
        {"XML declaration and meta", U8(u8"<?xml version=\"1.0\" encoding='utf-8'?><meta charset=utf-8>ё"),
         "<?xml version=\"1.0\" encoding='windows-1251'?><meta charset=windows-1251>ё"},
        {"beyond the plane", U8(u8"<p>😀"), "<p>&#128512;"},
        {"Latin-1", "<meta charset=iso-8859-1>caf\xE9", "<meta charset=windows-1251>caf&#233;"},
        {"the declaration wins over the bytes", U8(u8"<meta charset=windows-1251>кот"),
         U8(u8"<meta charset=windows-1251>кот")},
        {"charset outside a meta element", U8(u8"<p>charset=utf-8 кот"), "<p>charset=utf-8 кот"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_what);
        std::string out;
        std::string why;
        // Asserted, because the output means nothing after a refusal; the reason is printed
        // instead.
        ASSERT_TRUE(ClPageTo1251(c.m_page, &out, &why)) << why;
        EXPECT_EQ(out, c.m_out);
    }
}

TEST(PageTo1251, UnreadablePagesAreRefused)
{
    // The first page names a charset that is not supported. The others are broken UTF-8: a lead
    // byte with nothing after it, a surrogate (ED A0 80 is U+D800) behind a byte-order mark, and
    // C0 AF, an overlong form of "/".
    for (const std::string& page : {std::string("<meta charset=koi8-r>x"), std::string("<meta charset=utf-8>\xC3"),
                                   std::string("\xEF\xBB\xBF\xED\xA0\x80"), std::string("<meta charset=utf-8>\xC0\xAF")}) {
        std::string out;
        std::string why;
        EXPECT_FALSE(ClPageTo1251(page, &out, &why));
        // A refusal must give its reason, not just false.
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
