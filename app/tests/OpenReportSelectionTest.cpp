// What the open-report dialog shows of a selected file: its kind by the
// header and its preview picture, through chains of shortcuts.
#include "ReportTestSupport.h"

#include <filesystem>
#include <fstream>

#include "OpenReportSelection.h"
#include "ReportFile.h"
#include "layout/model/AtRepFr.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// A packed 2 x 2 bitmap of 24 bits per pixel.
std::vector<BYTE> SmallDib() {
    // A 40-byte header, then two rows: 2 pixels of 3 bytes make 6, padded to a multiple of 4 gives
    // 8 a row, so 56 bytes in all.
    std::vector<BYTE> dib(40 + 2 * 8, 0);
    dib[0] = 40;
    dib[4] = 2;   // width
    dib[8] = 2;   // height
    dib[12] = 1;  // planes
    dib[14] = 24;
    // The cast keeps the low byte: index 40 gives 280, stored as 24. The 16 pixel bytes all
    // differ, so a shifted or truncated copy fails the comparison below.
    for (size_t i = 40; i < dib.size(); ++i) dib[i] = static_cast<BYTE>(i * 7);
    return dib;
}

using OpenReportSelectionTest = ReportSessionTest;

TEST_F(OpenReportSelectionTest, TheKindAndPictureOfTheFileAShortcutChainLeadsTo) {
    // A report saved with its picture.
    const std::string report = Folder() + "/pictured.zmr";
    {
        CZelDoc doc;
        int nScreen = 1;
        doc.LoadReportFromTemplate("", nScreen);
        ASSERT_TRUE(doc.OnNewDocument(m_context));
        const std::vector<BYTE> dib = SmallDib();
        ASSERT_TRUE(doc.GetPreview().FromPackedBitmap(dib.data(), dib.size()));
        doc.GetPreview().SetCustom(TRUE);
        ASSERT_TRUE(doc.SaveDocument(report.c_str(), m_context));
        doc.OnCloseDocument();
    }
    // A template without one.
    const std::string templ = Folder() + "/plain.zmt";
    {
        ReportFileHeader header;
        header.wTemplate = 1;
        ReportFileContents contents;
        contents.pReport = new AtRepFr(AtRepFr::NewReport{});
        ASSERT_EQ(WriteReportFile(templ.c_str(), header, contents), REPORT_FILE_OK);
    }
    fs::create_symlink(report, Folder() + "/first.lnk");
    // A relative link target is resolved against the link's own folder, so the chain holds
    // whatever the working directory is.
    fs::create_symlink("first.lnk", Folder() + "/second.lnk");
    // Creating a symlink does not need its target to exist, so this one dangles from the start.
    fs::create_symlink(Folder() + "/gone.zmr", Folder() + "/broken.lnk");
    // It has the report extension but no readable header, so the extension alone must not make it
    // a report.
    std::ofstream(Folder() + "/text.zmr") << "not a compound file";
    std::ofstream(Folder() + "/notes.txt") << "x";

    // Two hops, second.lnk to first.lnk to pictured.zmr; the path returned is the final file's,
    // not a link's.
    const ReportSelection chained = InspectReportSelection(Folder() + "/second.lnk");
    EXPECT_EQ(fs::path(chained.path), fs::path(report));
    EXPECT_EQ(chained.nKind, REPORT_PREVIEW_REPORT);
    EXPECT_FALSE(chained.bTemplateType);
    ASSERT_TRUE(chained.picture.HasBitmap());
    EXPECT_EQ(chained.picture.GetPackedBitmap(), SmallDib());

    const ReportSelection plain = InspectReportSelection(templ);
    EXPECT_EQ(plain.nKind, REPORT_PREVIEW_TEMPLATE);
    EXPECT_TRUE(plain.bTemplateType);
    EXPECT_FALSE(plain.picture.HasBitmap());

    for (const char* name : {"broken.lnk", "text.zmr", "notes.txt", ""}) {
        // The empty name is passed on as an empty path; joined like the others it would name the
        // folder itself.
        const ReportSelection none = InspectReportSelection(*name ? Folder() + "/" + name : std::string());
        EXPECT_EQ(none.nKind, REPORT_PREVIEW_NONE) << name;
        EXPECT_FALSE(none.picture.HasBitmap()) << name;
    }
}

}  // namespace
}  // namespace apptest
