// The hooks the started Stitchora answers itself: the design view for the exports, the progress of long renders and
// the design's facts on the PDF properties page.
#include "journeys/wiring/WiringSupport.h"

#include "output/ui/PdfDataPage.h"
#include "output/ui/PdfSheet.h"
#include "platform/CodePage.h"
#include "platform/ui/testing/DialogScript.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignViewWindow.h"
#include "view/RenderProgress.h"
#include "view/ui/TabView.h"

namespace wiring_hooks_test {

using namespace journey;
using namespace wiring;

TEST(Wiring, TheStartedProgramAnswersItsOwnHooks) {
    CJourneyHome home("wiring-hooks");
    CStrictBoxes boxes;
    EXPECT_EQ(GetDesignViewWindow(), nullptr);
    EXPECT_EQ(GetRenderProgress(), nullptr);
    const CString file = WriteDesign(home, Loom(), "Loom.wvd");
    {
        CStitchoraRun stitchora;
        ASSERT_TRUE(stitchora.Start({file}));
        EXPECT_EQ(GetDesignViewWindow(), static_cast<IDesignViewWindow*>(stitchora.View()));
        EXPECT_EQ(GetRenderProgress(), static_cast<platform::IProgressSink*>(static_cast<IProgress*>(stitchora.Frame())));

        // The PDF's properties page lists the design's facts under its author data.
        const fs::path pdf = home.Files() / "Loom.pdf";
        {
            platform::uitest::CDialogScript script;
            script.When(CPdfSheet::IDS_CAPTION)
                .Tick(CPdfDataPage::IDC_PROPERTIES)
                .Type(CPdfDataPage::IDC_TARGET, CJourneyHome::Cp(pdf))
                .Press(IDOK);
            stitchora.Command(ID_EXPORT_PDF);
            EXPECT_EQ(script.Pending(), 0u);
        }
        ASSERT_TRUE(fs::exists(pdf));
        const ToolRun text = RunTool({"pdftotext", "-layout", pdf.string(), "-"});
        ASSERT_EQ(text.status, 0);
        EXPECT_NE(text.output.find("Автор:"), std::string::npos) << text.output;
        EXPECT_NE(text.output.find("Размер дизайна:"), std::string::npos) << text.output;
        EXPECT_NE(text.output.find("Loom.wvd"), std::string::npos) << "the file row\n" << text.output;
    }
    EXPECT_EQ(GetDesignViewWindow(), nullptr) << "the hooks go with the program";
    EXPECT_EQ(GetRenderProgress(), nullptr);
}

} // namespace wiring_hooks_test
