// Query values through display formats on SQLite and PostgreSQL: a list
// query's dates, date-times, times, intervals and decimals shown through
// patterns and through the named formats, a pick list's values, and the
// drill values of a row.
// The expected texts are written by hand from the sample data.
#include "EngineQueryFixture.h"

#include <string>
#include <vector>

#include "AtPickListPrompt.h"
#include "PromptServices.h"
#include "PromptValueExpr.h"
#include "ZelPreferences.h"
#include "ZelTextIds.h"
#include "prompts/drill/ColumnDrillValues.h"
#include "layout/format/AtDataFormat.h"
#include "layout/format/BuiltinFormats.h"
#include "layout/format/FormatLocale.h"
#include "layout/format/FormatValueText.h"

using namespace sqlq;

namespace {

class FormattedValues : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        SetFormatLocale(AtFormatLocale());
        InitBuiltinFormats();
        LoadDateNameLists();
    }
    void TearDown() override {
        FreeDateNameLists();
        FreeBuiltinFormats();
        EngineQueryTest::TearDown();
    }

    static std::vector<std::string> Texts(AtQuery& query, const AtQCol& column, const char* pattern) {
        std::vector<std::string> texts;
        for (DWORD r = 0; r < query.GetFetchedRowCount(); ++r) {
            CString text;
            column.FormatValue(r, text, pattern);
            texts.emplace_back(text);
        }
        return texts;
    }
    static std::vector<std::string> NamedTexts(AtQuery& query, const AtQCol& column, BOOL bSqlFormat) {
        std::vector<std::string> texts;
        for (DWORD r = 0; r < query.GetFetchedRowCount(); ++r) {
            CString text;
            column.GetFormattedValueText(r, text, bSqlFormat, TRUE);
            texts.emplace_back(text);
        }
        return texts;
    }
};

TEST_P(FormattedValues, DatesTimesAndIntervalsOfAListQuery) {
    AtPowerQuery query;
    query.SetOptionB(1);
    AtQCol* pId = AddColumn(query, "Orders", "Order Id");
    AtQCol* pDate = AddColumn(query, "Orders", "Order Date");
    AtQCol* pShipped = AddColumn(query, "Orders", "Shipped At");
    AtQCol* pWindow = AddColumn(query, "Orders", "Delivery Window");
    AtQCol* pTerms = AddColumn(query, "Orders", "Payment Terms");
    ASSERT_TRUE(pId && pDate && pShipped && pWindow && pTerms);
    query.SetColumnSort(pId, 1, 1);
    query.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pId), Tok(TokId::LessThan), Num("5")}), TRUE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    ASSERT_EQ(query.GetFetchedRowCount(), 4u);

    using Texts_ = std::vector<std::string>;
    EXPECT_EQ(Texts(query, *pDate, "dddd, mmmm d, yyyy"),
              (Texts_{"Saturday, February 23, 2019", "Thursday, April 11, 2019", "Tuesday, May 28, 2019",
                      "Sunday, July 14, 2019"}));
    EXPECT_EQ(Texts(query, *pShipped, "dd-mmm-yy h:mm am/pm"),
              (Texts_{"25-Feb-19 9:13 AM", "14-Apr-19 10:26 AM", "01-Jun-19 11:39 AM", "19-Jul-19 12:52 PM"}));
    EXPECT_EQ(Texts(query, *pWindow, "h:mm AM/PM"), (Texts_{"10:30 AM", "11:30 AM", "12:30 PM", ""}));
    EXPECT_EQ(Texts(query, *pTerms, "d \"days\" h:mm"), (Texts_{"14 days 0:00", "45 days 12:00", "60 days 0:00", "30 days 0:00"}));
    // The SQL-literal form of each kind.
    EXPECT_EQ(NamedTexts(query, *pDate, TRUE), (Texts_{"2019-02-23", "2019-04-11", "2019-05-28", "2019-07-14"}));
    EXPECT_EQ(NamedTexts(query, *pShipped, TRUE),
              (Texts_{"2019-02-25 09:13:00.000", "2019-04-14 10:26:00.000", "2019-06-01 11:39:00.000",
                      "2019-07-19 12:52:00.000"}));
    EXPECT_EQ(NamedTexts(query, *pWindow, TRUE), (Texts_{"10:30:00.000", "11:30:00.000", "12:30:00.000", ""}));
    EXPECT_EQ(NamedTexts(query, *pTerms, TRUE), (Texts_{"14 00:00:00.000", "45 12:00:00.000", "60 00:00:00.000", "30 00:00:00.000"}));
    // General follows the locale: the short date picture, the 24-hour clock.
    EXPECT_EQ(NamedTexts(query, *pDate, FALSE), (Texts_{"02/23/2019", "04/11/2019", "05/28/2019", "07/14/2019"}));
    EXPECT_EQ(NamedTexts(query, *pWindow, FALSE), (Texts_{"10:30", "11:30", "12:30", ""}));

    // The drill values of a row: the column's name with its SQL literal, a
    // missing value as NULL, each with the catalog id of its item.
    CObList drill;
    CollectDrillValues(*pDate, drill, 3, GetSqlFormatName());
    CollectDrillValues(*pWindow, drill, 3, GetSqlFormatName());
    ASSERT_EQ(drill.GetCount(), 2);
    const auto* pPair = dynamic_cast<const PromptValuePair*>(drill.GetHead());
    ASSERT_NE(pPair, nullptr);
    EXPECT_EQ(std::string(pPair->GetItemName()), std::string(pDate->GetName()));
    EXPECT_EQ(std::string(pPair->GetValue()), "2019-07-14");
    EXPECT_FALSE(pPair->IsTrimmed());
    EXPECT_TRUE(pPair->GetCatalogId() == pDate->GetExpression()->GetID());
    const auto* pNull = dynamic_cast<const PromptValueNULL*>(drill.GetTail());
    ASSERT_NE(pNull, nullptr);
    EXPECT_EQ(std::string(pNull->GetItemName()), std::string(pWindow->GetName()));
    while (!drill.IsEmpty()) delete drill.RemoveHead();
}

TEST_P(FormattedValues, DecimalsWithGroupingRoundingAndTheMissingSection) {
    AtPowerQuery query;
    query.SetOptionB(1);
    AtQCol* pName = AddColumn(query, "Customers", "Company Name");
    AtQCol* pLimit = AddColumn(query, "Customers", "Credit Limit");
    query.SetColumnSort(pName, 1, 1);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    ASSERT_EQ(query.GetFetchedRowCount(), 12u);
    // Brightline Foods, Cobalt Freight, Harbor Supply, Northwind Tooling,
    // Ostrander Mills, Pinecrest Labs (no limit), Quill & Ledger, Redwood
    // Traders, Sable Textiles, Tessera Glass, Umber Ceramics, Vantage Marine.
    EXPECT_EQ(Texts(query, *pLimit, "#,##0.0;-#,##0.0;0.0;\"none\""),
              (std::vector<std::string>{"44,595.9", "36,676.5", "12,919.4", "28,757.1", "52,514.2", "none", "20,838.7",
                                        "18,353.0", "26,271.3", "34,190.7", "42,109.1", "50,028.4"}));
    EXPECT_EQ(Texts(query, *pLimit, "0%")[2], "1291937%");
    // A value of no more digits than the column's scale is the same through
    // General and as a literal on either engine.
    CString text;
    pLimit->GetFormattedValueText(2, text, FALSE, TRUE);
    EXPECT_EQ(std::string(text), "12919.37");
    pLimit->GetFormattedValueText(2, text, TRUE, FALSE);
    EXPECT_EQ(std::string(text), "12919.37");
}

TEST_P(FormattedValues, APickListShowsItsValuesInTheDefaultFormatAndUsesSqlLiterals) {
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_DATA_FORMATS, IDS_KEY_DATA_FORMAT_KIND2, "yyyy/mm/dd"));
    AtPowerQuery query;
    AtQCol* pShipped = AddColumn(query, "Orders", "Shipped At");
    AtQCol* pDate = AddColumn(query, "Orders", "Order Date");
    AtQCol* pId = AddColumn(query, "Orders", "Order Id");
    ASSERT_TRUE(pShipped && pDate && pId);
    query.SetColumnSort(pId, 1, 1);
    std::vector<PicklistPair> rows;
    const BOOL bFetched = GetPromptServices().FetchPickListRows(query, *pShipped, pDate, 2, rows);
    PrefWriteNumbered(IDS_SECTION_DATA_FORMATS, IDS_KEY_DATA_FORMAT_KIND2, "General");
    ASSERT_TRUE(bFetched);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::string(rows[0].use), "2019-02-25 09:13:00.000");
    EXPECT_EQ(std::string(rows[0].display), "2019/02/23");
    EXPECT_EQ(std::string(rows[1].use), "2019-04-14 10:26:00.000");
    EXPECT_EQ(std::string(rows[1].display), "2019/04/11");
}

INSTANTIATE_TEST_SUITE_P(Engines, FormattedValues, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
