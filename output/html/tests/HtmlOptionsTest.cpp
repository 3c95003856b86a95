// The HTML publish options: the defaults and candidate columns of a query,
// the column list made afresh keeping the choices, the stored form with and
// without the suppress-duplicates flag of older files, and a publisher set
// from them.
#include "output/html/HtmlOptions.h"
#include "output/html/HtmlPublisher.h"

#include "RowsQueryFake.h"

#include "OleVariant.h"

#include "layout/model/AtRepFr.h"

#include "BuildNumbers.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A query of a grouped column and a column associated with its level, and
// one without groups.
struct Queries {
    Queries() {
        pGrouped = insttest::AddGroupedColumn(*pQuery);
        pAssociated = insttest::AddGroupedColumn(*pQuery);
        pAssociated->SetLevelMode(QColGrouping::Associated, 1, FALSE);
    }
    std::unique_ptr<AtPowerQuery> pQuery{insttest::QueryWithRows(3)};
    std::unique_ptr<AtPowerQuery> pPlain{insttest::QueryWithRows(3)};
    AtQCol* pGrouped = nullptr;
    AtQCol* pAssociated = nullptr;
};

TEST(HtmlOptions, DefaultsOfAQueryWithAndWithoutGroupedColumns) {
    Queries q;
    HTMLOptions options;
    options.SetDefaults(*q.pQuery);
    EXPECT_FALSE(options.bTocByPageNumber);
    ASSERT_EQ(options.GetColumnCount(), 2);
    EXPECT_EQ(options.GetColumn(0)->GetColumnId(), q.pGrouped->GetObjectID());
    EXPECT_TRUE(options.GetColumn(0)->IsSelected());
    EXPECT_EQ(options.GetColumn(1)->GetColumnId(), q.pAssociated->GetObjectID());
    EXPECT_FALSE(options.GetColumn(1)->IsSelected());
    EXPECT_TRUE(options.NamesOnlyColumnsOf(*q.pQuery));
    EXPECT_FALSE(options.NamesOnlyColumnsOf(*q.pPlain));

    HTMLOptions plain;
    plain.SetDefaults(*q.pPlain);
    EXPECT_TRUE(plain.bToc);
    EXPECT_TRUE(plain.bTocByPageNumber);
    EXPECT_FALSE(plain.bTocLinked);
    EXPECT_TRUE(plain.bSuppressDuplicates);
    EXPECT_EQ(plain.fromPage, 1);
    EXPECT_EQ(plain.toPage, 65535);
    EXPECT_EQ(plain.GetColumnCount(), 0);
}

TEST(HtmlOptions, SyncingKeepsTheChoicesOfColumnsThatStay) {
    Queries q;
    HTMLOptions options;
    options.SetDefaults(*q.pQuery);
    options.GetColumn(0)->SetSelected(FALSE);
    options.GetColumn(1)->SetSelected(TRUE);
    options.SyncColumns(*q.pQuery);
    ASSERT_EQ(options.GetColumnCount(), 2);
    EXPECT_FALSE(options.GetColumn(0)->IsSelected());
    EXPECT_TRUE(options.GetColumn(1)->IsSelected());
    // The associated column goes back to a detail column: its entry goes.
    q.pAssociated->SetLevelMode(QColGrouping::Detail, 0, FALSE);
    options.SyncColumns(*q.pQuery);
    ASSERT_EQ(options.GetColumnCount(), 1);
    EXPECT_FALSE(options.GetColumn(0)->IsSelected());
}

TEST(HtmlOptions, TheStoredFormReadsBackAndOlderFilesSuppressDuplicates) {
    Queries q;
    HTMLOptions options;
    options.SetDefaults(*q.pQuery);
    options.fromPage = 3;
    options.toPage = 9;
    options.bTocLinked = TRUE;
    options.bPageRangeChosen = TRUE;
    options.bSuppressDuplicates = FALSE;
    const zeltest::Bytes bytes = zeltest::StoreObject(&options);
    std::unique_ptr<HTMLOptions> pRead(zeltest::LoadObject<HTMLOptions>(bytes));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->fromPage, 3);
    EXPECT_EQ(pRead->toPage, 9);
    EXPECT_TRUE(pRead->bToc);
    EXPECT_TRUE(pRead->bTocLinked);
    EXPECT_FALSE(pRead->bTocByPageNumber);
    EXPECT_TRUE(pRead->bPageRangeChosen);
    EXPECT_FALSE(pRead->bSuppressDuplicates);
    ASSERT_EQ(pRead->GetColumnCount(), 2);
    EXPECT_EQ(pRead->GetColumn(1)->GetColumnId(), q.pAssociated->GetObjectID());
    EXPECT_TRUE(pRead->GetColumn(0)->IsSelected());

    // An older file has no flag after the page-range choice.
    zeltest::TestReport report(ZEL_BUILD_HTML_SUPPRESS_DUPLICATES - 1);
    zeltest::ReportBeingRead scope(&report);
    HTMLOptions stored;
    stored.bSuppressDuplicates = FALSE;
    const zeltest::Bytes bytesOlder = zeltest::StoreBytes([&](MFCArchive& ar) {
        ar.WriteDWord(static_cast<LONG>(2));
        ar.WriteDWord(static_cast<LONG>(4));
        ar.WriteWord(static_cast<WORD>(1));
        ar.WriteWord(static_cast<WORD>(0));
        ar.WriteWord(static_cast<WORD>(1));
        ar.WriteDWord(static_cast<DWORD>(0));
        ar.WriteWord(static_cast<WORD>(0));  // the empty column list
    });
    const ULONGLONG nLeft = zeltest::LoadBytesLeft(bytesOlder, [&](MFCArchive& ar) { stored.Serialize(ar); });
    EXPECT_EQ(nLeft, 0u);
    EXPECT_TRUE(stored.bSuppressDuplicates);
    EXPECT_EQ(stored.fromPage, 2);
    EXPECT_EQ(stored.toPage, 4);
}

TEST(HtmlOptions, APublisherTakesThePagesTheTableAndTheChosenColumns) {
    Queries q;
    HTMLOptions options;
    options.SetDefaults(*q.pQuery);
    options.fromPage = 2;
    options.toPage = 7;
    options.bTocLinked = TRUE;
    options.GetColumn(1)->SetSelected(TRUE);
    AtRepFr report{AtRepFr::NewReport{}};
    HtmlPublisher publisher(report, "T", HtmlReportInfo{});
    publisher.AddTocColumn(ReportQColMediator(q.pAssociated));
    publisher.Reset(options, *q.pQuery);
    EXPECT_EQ(publisher.GetFromPage(), 2);
    EXPECT_EQ(publisher.GetToPage(), 7);
    EXPECT_FALSE(publisher.GetTocInFrame());
    EXPECT_FALSE(publisher.GetTocByPageNumber());
    ASSERT_EQ(publisher.GetTocColumns().size(), 2u);
    EXPECT_EQ(publisher.GetTocColumns()[0].GetQCol(), q.pGrouped);
    EXPECT_EQ(publisher.GetTocColumns()[1].GetQCol(), q.pAssociated);
    // The same column twice stays one entry.
    publisher.AddTocColumn(ReportQColMediator(q.pGrouped));
    EXPECT_EQ(publisher.GetTocColumns().size(), 2u);
}

// TOCAddColumn: a position or a name of the query's columns; a position
// past the columns answers false; a name of no column, a value of neither
// kind and a column that heads no group are argument errors; a column
// already there stays one entry; the table of contents comes on in a frame.
TEST(HtmlOptions, TocAddColumnTakesAColumnByPositionOrByName) {
    Queries q;
    q.pAssociated->SetName("Line");
    AtQCol* pDetail = insttest::AddGroupedColumn(*q.pQuery);
    pDetail->SetLevelMode(QColGrouping::Detail, 0, FALSE);
    pDetail->SetName("Amount");
    AtRepFr report{AtRepFr::NewReport{}};
    HtmlPublisher publisher(report, "T", HtmlReportInfo{});
    publisher.SetToc(false);
    publisher.SetTocInFrame(false);  // linked, and then off again
    publisher.SetToc(false);

    EXPECT_TRUE(publisher.TocAddColumn(*q.pQuery, VARIANT::I2(0)));
    EXPECT_TRUE(publisher.GetToc());
    EXPECT_TRUE(publisher.GetTocInFrame());
    EXPECT_TRUE(publisher.TocAddColumn(*q.pQuery, VARIANT::Bstr("Line")));
    EXPECT_TRUE(publisher.TocAddColumn(*q.pQuery, VARIANT::I4(1)));  // the same column again
    ASSERT_EQ(publisher.GetTocColumns().size(), 2u);
    EXPECT_EQ(publisher.GetTocColumns()[0].GetQCol(), q.pGrouped);
    EXPECT_EQ(publisher.GetTocColumns()[1].GetQCol(), q.pAssociated);

    EXPECT_FALSE(publisher.TocAddColumn(*q.pQuery, VARIANT::I2(3)));
    EXPECT_FALSE(publisher.TocAddColumn(*q.pQuery, VARIANT::I2(-1)));
    struct Refused {
        VARIANT value;
        const char* why;
    };
    const Refused refused[] = {
        {VARIANT::Bstr("line"), "names are compared exactly"},
        {VARIANT::Bstr("Amount"), "a detail column heads no group"},
        {VARIANT::I2(2), "by position as well"},
        {VARIANT::Null(), "neither a position nor a name"},
        {VARIANT::Missing(), "left out"},
    };
    for (const Refused& r : refused) {
        try {
            publisher.TocAddColumn(*q.pQuery, r.value);
            ADD_FAILURE() << r.why;
        } catch (const HtmlArgumentError& e) {
            EXPECT_EQ(e.GetArgument(), 1) << r.why;
        }
    }
    EXPECT_EQ(publisher.GetTocColumns().size(), 2u);
}

}  // namespace
