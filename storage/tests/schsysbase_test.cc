// The system-check object's link filter and its control part, without a
// base: the filter over a document in memory judges its links by the
// checks that are on, and the object's seam to the storages (OpensStream)
// records what a check would open. Web, mail, "file:" and share
// addresses and paths climbing out of the storage are never opened; a
// link marked ORVREL="broken" is skipped; a relative link whose stream
// does not open is faulty. Checking stops at the first fault; highlighting
// wraps each faulty link whole in the marks and leaves the rest as it is.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/sfccreate.h"
#include "storage/search/schsysbase.h"
#include "storage/tests/tavobjectkit.h"

namespace {

// A text in memory as a document's contents.
class ClSource {
public:
    explicit ClSource(std::string text) : m_text(std::move(text))
    {
        m_stream = new ClStreamMem;
        m_stream->Create(reinterpret_cast<unsigned char*>(m_text.data()), static_cast<ULONG>(m_text.size()));
    }
    ~ClSource() { m_stream->Release(); }
    ClSource(const ClSource&) = delete;
    ClSource& operator=(const ClSource&) = delete;
    IStream* Get() const { return m_stream; }

private:
    std::string m_text;
    ClStreamMem* m_stream = nullptr;
};

// The object with its storages replaced by a set of paths that open.
class ClSysBaseDouble : public ClSchSysBase {
public:
    std::set<std::string> m_existing;
    std::vector<std::string> m_opened;

protected:
    bool OpensStream(ClOrvDocParam& target) override
    {
        const std::string path = static_cast<const char*>(target.m_strPath);
        m_opened.push_back(path);
        return m_existing.count(path) != 0;
    }
};

const char kDocument[] =
    "<html><body>"
    "<a href=\"http://example.org/x.htm\">web</a>"
    "<a href=\"mailto:someone@example.org\">mail</a>"
    "<a href=\"file:///etc/passwd\">file</a>"
    "<a href=\"\\\\server\\share\\doc.htm\">share</a>"
    "<a href=\"../../../etc/passwd\">climb</a>"
    "<a href=\"missing.htm\" ORVREL=\"broken\">known</a>"
    "<a href=\"present.htm\">here</a>"
    "<a href=\"missing.htm\">gone</a>"
    "<p>text</p></body></html>";

std::string ReadAll(IStream* stream)
{
    std::string text;
    char chunk[64];
    ULONG got = 0;
    while (stream->Read(chunk, sizeof chunk, &got) == S_OK && got)
        text.append(chunk, got);
    return text;
}

class SchSysBaseTest : public ::testing::Test {
protected:
    void TearDown() override { m_object->InternalRelease(); }
    ClSysBaseDouble* m_object = new ClSysBaseDouble;
};

TEST_F(SchSysBaseTest, OnlyTheSystemsOwnAddressesAreOpened)
{
    m_object->SetChecks({0, 0, 1});
    m_object->m_existing = {"present.htm"};
    ClSource source(kDocument);
    bool found = false;
    ASSERT_EQ(m_object->ScanForFaults(source.Get(), &found), S_OK);
    EXPECT_TRUE(found);
    EXPECT_EQ(m_object->m_opened, (std::vector<std::string>{"present.htm", "missing.htm"}));

    // The same links with every target present: nothing is faulty.
    m_object->m_opened.clear();
    m_object->m_existing = {"present.htm", "missing.htm"};
    ClSource again(kDocument);
    ASSERT_EQ(m_object->ScanForFaults(again.Get(), &found), S_OK);
    EXPECT_FALSE(found);
    EXPECT_EQ(m_object->m_opened, (std::vector<std::string>{"present.htm", "missing.htm"}));
}

TEST_F(SchSysBaseTest, ChecksThatAreOffOrDamagedContentsOpenNothing)
{
    for (const TAV_SYS_CHECKS& checks : {TAV_SYS_CHECKS{0, 0, 0}, TAV_SYS_CHECKS{1, 1, 1}, TAV_SYS_CHECKS{0, 1, 0}}) {
        m_object->SetChecks(checks);
        m_object->m_opened.clear();
        ClSource source(kDocument);
        bool found = true;
        ASSERT_EQ(m_object->ScanForFaults(source.Get(), &found), S_OK);
        EXPECT_FALSE(found);
        EXPECT_TRUE(m_object->m_opened.empty()) << checks.m_nDamaged << checks.m_nLaw << checks.m_nBroken;
    }
}

TEST_F(SchSysBaseTest, HighlightingWrapsFaultyLinksWhole)
{
    m_object->SetChecks({0, 0, 1});
    m_object->m_existing = {"present.htm"};
    ClSource source(kDocument);
    const char* marks[2] = {"[[", "]]"};
    IStream* out = nullptr;
    ASSERT_EQ(m_object->CreateLightStream(source.Get(), marks, &out), S_OK);
    const std::string text = ReadAll(out);
    std::string want = kDocument;
    const std::string gone = "<a href=\"missing.htm\">gone</a>";
    want.replace(want.find(gone), gone.size(), "[[" + gone + "]]");
    EXPECT_EQ(text, want);
    // Read again from the start: the same bytes.
    ASSERT_EQ(out->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(ReadAll(out), want);
    out->Release();
}

TEST_F(SchSysBaseTest, ControlBeforeInitAndItsFixedParts)
{
    auto* source = static_cast<TavSchSource*>(m_object->GetInterface(&IID_TavSchSource));
    EXPECT_EQ(source->GetPriority(), 0);
    EXPECT_EQ(source->GetTypeId(), 0);
    const TAV_SYS_CHECKS checks{1, 0, 0};
    IUnknown* made = nullptr;
    EXPECT_EQ(source->CreateSearchObject(&checks, sizeof checks, &made), E_FAIL);
    ASSERT_NE(made, nullptr) << "the caller releases the object even so";
    made->Release();
    EXPECT_EQ(m_object->GetChecks().m_nDamaged, 0);
    EXPECT_EQ(tavtest::InitWith(source, nullptr, 0), E_FAIL) << "no configuration at all";

    auto* filter = static_cast<ISchFilter*>(m_object->GetInterface(&IID_ISchFilter));
    char dump[64] = {};
    ASSERT_EQ(filter->Dump(dump, sizeof dump), S_OK);
    EXPECT_STREQ(dump, "Filter, Damage files");
    ClDocId id(1, 0);
    int answer = 0;
    EXPECT_EQ(filter->Check(&id, &answer), E_FAIL) << "no storage";
    EXPECT_EQ(answer, -2);
    EXPECT_EQ(filter->Reset(), E_NOTIMPL);
}

}  // namespace
