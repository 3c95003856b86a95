// The smaller pieces of the query dialogs without windows: the text of the
// error window and the warning box, the data-source page and where a new
// crosstab calculation goes.
#include <gtest/gtest.h>

#include <string>

#include "ListMetaQuery.h"
#include "MetaQueryParts.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "QueryDialogsModelTestSupport.h"
#include "dialogs/query/model/DataSourcePageModel.h"
#include "dialogs/query/model/QueryProblemText.h"

using namespace querydlg;

namespace {

using querydlgtest::TextError;

std::string Heading(UINT nId) { return std::string(ZelGetString(nId)) + "\r\n"; }

TEST(QueryProblemTextTest, HeadingsFollowTheSeverityInTheErrorWindowAndNeverEndInBlankLines) {
    TextError error(QueryErrorSeverity::Error, "No table.");
    TextError warning(QueryErrorSeverity::Warning, "Many rows.");
    TextError stop(QueryErrorSeverity::RunTimeStop, "Stopped.\r\n \t\r\n");
    CObList problems;
    problems.AddTail(&error);
    problems.AddTail(&warning);
    problems.AddTail(&stop);
    EXPECT_EQ(QueryProblemText(problems, false),
              Heading(IDS_QUERY_ERRORS_HEADING) + "No table.\r\n\r\n" + Heading(IDS_QUERY_WARNINGS_HEADING) +
                  "Many rows.\r\n\r\n" + Heading(IDS_QUERY_OTHER_ERRORS_HEADING) + "Stopped.");
    // The warning box heads every problem as a warning.
    const std::string box = QueryProblemText(problems, true);
    EXPECT_EQ(box.find(ZelGetString(IDS_QUERY_ERRORS_HEADING)), std::string::npos);
    EXPECT_EQ(box.substr(box.size() - 8), "Stopped.");
    CObList none;
    EXPECT_EQ(QueryProblemText(none, false), "");
    EXPECT_EQ(TrimTrailingWhiteSpace(" \r\n\v\f"), "");
}

TEST(DataSourcePageTest, GovernedModesAndTheChoice) {
    ListMetaQuery metaQuery;
    DataSourceSettings& settings = metaQuery.GetDataSourceSettings();
    DataSourcePageModel page(metaQuery);
    // Ungoverned: every mode, no note.
    for (int nMode = 0; nMode < 3; ++nMode) EXPECT_TRUE(page.IsModeAllowed(nMode)) << nMode;
    EXPECT_FALSE(page.IsModeAllowed(3));
    EXPECT_FALSE(page.IsNoteShown());
    // Governed: the modes within the governor's limit, with the note.
    settings.SetGoverned(TRUE);
    settings.InsertRestricted(0);
    settings.InsertRestricted(1);
    settings.SetSelectedKind(2);
    EXPECT_TRUE(page.IsNoteShown());
    EXPECT_TRUE(page.IsModeAllowed(1));
    EXPECT_FALSE(page.IsModeAllowed(2));
    // The current mode shows even when it is not allowed.
    EXPECT_EQ(page.GetMode(), 2);
    // A click marks the meta-query modified; only a checked button moves
    // the mode.
    page.OnMode(0, false);
    EXPECT_TRUE(metaQuery.IsModified());
    EXPECT_EQ(page.GetMode(), 2);
    page.OnMode(1, true);
    EXPECT_EQ(page.GetMode(), 1);
}

TEST(CalculationPlacementTest, TheFirstCheckedButtonInTheOrderCellsRowsColumns) {
    EXPECT_EQ(PlacementOfButtons(false, false, false), CalculationPlacement::Cells);
    EXPECT_EQ(PlacementOfButtons(true, true, true), CalculationPlacement::Cells);
    EXPECT_EQ(PlacementOfButtons(false, true, true), CalculationPlacement::Rows);
    EXPECT_EQ(PlacementOfButtons(false, false, true), CalculationPlacement::Columns);
}

}  // namespace
