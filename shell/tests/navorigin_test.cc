// The navigation's origin as the opened document sees it: outside for an
// address the program hands over (_OrvNavigate), inside for the shell's
// own navigation and for the address stored for a reference, even when
// the reference itself came from outside.
#include <fstream>
#include <string>
#include <vector>

#include "common/gui/orvrefitem.h"
#include "shell/app/guinavigate.h"
#include "shell/app/guinavorigin.h"
#include "shell/tests/navtestkit.h"

namespace {

std::vector<bool> g_origins;

// Records the origin it is opened under, and refuses.
class ClOriginDoc : public ClOviDoc {
    DECLARE_DYNCREATE(ClOriginDoc)

public:
    BOOL OpenParam(ClOrvParam*) override
    {
        g_origins.push_back(GuiIsOutsideNavigation());
        return FALSE;
    }
};

IMPLEMENT_DYNCREATE(ClOriginDoc, ClOviDoc)

using navtest::NavTest;
using shelltest::BaseId;

using navtest::kTextDoc;

TEST_F(NavTest, DocumentsSeeWhetherTheProgramHandedTheAddressOver)
{
    const std::string refFile = (m_dir / "refs.txt").string();
    m_baseKeys[1] = "ReferFile = " + refFile + "\n";
    WriteConfiguration("");
    const std::string document = "OrvP://" + BaseId(1) + "/" + kTextDoc + "::a.htm";
    const std::string reference =
        "OrvP://" + BaseId(1) + "/" + navtest::Lower(shelltest::GuidText(OID_Reference)) + "::doc";
    std::ofstream(refFile, std::ios::binary) << "doc " << document << "\r\n";
    StartNav();
    UseDocClass(RUNTIME_CLASS(ClOriginDoc));
    g_origins.clear();

    _OrvNavigate(document.c_str());
    GuiNavigateText(document.c_str());
    _OrvNavigate(reference.c_str());
    EXPECT_EQ(g_origins, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(GuiIsOutsideNavigation());
}

}  // namespace
