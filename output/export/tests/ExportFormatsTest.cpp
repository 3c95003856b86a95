// The export formats the filter folder offers, and the rules that pick a
// format and name its file.
#include "output/export/ExportFormatInfo.h"

#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> FilterTexts(CObList& list) {
    std::vector<std::string> texts;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        texts.push_back(static_cast<const char*>(static_cast<CefInfo*>(list.GetNext(pos))->GetFilterText()));
    return texts;
}

// The program's folder offers the product's filters only: the tests' own
// filters are in a folder of their own, so that the program run from the
// build offers none of their formats in Save As.
TEST(ExportFormatsTest, TheScanOffersTheFilterLibrariesOfTheProgramFolderInTheOrderOfTheirTexts) {
    CObList formats;
    ScanExportFilters(formats, FALSE);
    EXPECT_EQ(FilterTexts(formats), (std::vector<std::string>{"Delimited ASCII (*.CSV)|*.csv|"}));
    ASSERT_FALSE(formats.IsEmpty());
    auto* pDelimited = static_cast<CefInfo*>(formats.GetHead());
    EXPECT_TRUE(pDelimited->HasOptions());
    EXPECT_TRUE(pDelimited->NeedsData());
    EXPECT_EQ(pDelimited->GetNameText(), "Plaintab");
    EXPECT_EQ(pDelimited->GetKind(), CefInfo::kKindFilterLibrary);
    DeleteExportFormats(formats);
    EXPECT_EQ(FindScannedFilterLibrary("Testrecording.flt"), "");

    // "no entries" sorts among the others: the order ignores case.
    ScanExportFilters(formats, FALSE, ZEL_TEST_PLUGIN_DIR);
    EXPECT_EQ(FilterTexts(formats), (std::vector<std::string>{"Failing (*.fail)|*.fail|", "no entries (*.none)|*.none|",
                                                              "Recorded calls (*.rec)|*.rec|"}));
    DeleteExportFormats(formats);
}

TEST(ExportFormatsTest, InsertingInAnyOrderGivesTheSameSortedList) {
    CObList formats;
    ScanExportFilters(formats, FALSE, ZEL_TEST_PLUGIN_DIR);
    CObList resorted;
    for (POSITION pos = formats.GetTailPosition(); pos != nullptr;)
        InsertExportFormatSorted(resorted, static_cast<CefInfo*>(formats.GetPrev(pos)));
    EXPECT_EQ(FilterTexts(resorted), FilterTexts(formats));
    resorted.RemoveAll();
    DeleteExportFormats(formats);
}

TEST(ExportFormatsTest, ALibraryIsFoundOnlyByItsFileNameInTheFilterFolder) {
    EXPECT_NE(FindScannedFilterLibrary("Plaintab.flt"), "");
    EXPECT_NE(FindScannedFilterLibrary("plaintab.FLT"), "") << "names compare without case";
    EXPECT_EQ(FindScannedFilterLibrary("../bin/Plaintab.flt"), "");
    EXPECT_EQ(FindScannedFilterLibrary("/tmp/Plaintab.flt"), "");
    EXPECT_EQ(FindScannedFilterLibrary("Missing.flt"), "");
    EXPECT_EQ(FindScannedFilterLibrary(""), "");
}

TEST(ExportFormatsTest, UsableFormatsAndTheirExtensions) {
    CefInfo notALibrary("/nonexistent/Nothing.flt", CefInfo::kKindFilterLibrary);
    EXPECT_FALSE(notALibrary.IsUsable(FALSE)) << "no filter text";
    CefInfo builtIn(nullptr, 4);
    EXPECT_TRUE(builtIn.IsUsable(TRUE));
    EXPECT_TRUE(builtIn.NeedsData()) << "the spreadsheet export needs data";
    EXPECT_EQ(builtIn.GetLibraryPath(), nullptr);

    CefInfo delimited(FindScannedFilterLibrary("Plaintab.flt").c_str(), CefInfo::kKindFilterLibrary);
    EXPECT_TRUE(delimited.IsUsable(TRUE));
    const struct {
        const char* in;
        const char* out;
    } names[] = {{"report", "report.csv"}, {"/data/q1.rep", "/data/q1.csv"}, {"/data.d/q1", "/data.d/q1.csv"}};
    for (const auto& n : names) EXPECT_EQ(delimited.ApplyExtension(n.in), n.out) << n.in;
}

}  // namespace
