// The frame of one generation run and the work on finished texts: markers
// found and shown, LIKE concatenations folded, a query that cannot be
// generated, a failure while writing, and a run inside another one's.
#include "SampleQueryFixture.h"

#include "AtExprToken.h"
#include "CExprStructural.h"
#include "QuerySqlText.h"
#include "SqlGenerationRun.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "CExprLiteral.h"
#include "catalog/model/AtFolder.h"
#include "data/errors/QueryExeError.h"

using namespace sqlq;

namespace {

TEST(QuerySqlText, LikeConcatenationsFoldIntoOneLiteral) {
    // Each pair is an input and the text expected after folding. The second and third cases put
    // extra blanks around the plus sign, and the last holds two LIKEs: the first has a column and
    // stays, while the second still folds to 'x%', so an operand that cannot fold must not end the
    // scan.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"WHERE a LIKE '%' + 'ab' + '%'", "WHERE a LIKE '%ab%'"},
        {"WHERE a LIKE '%' +   'ab'", "WHERE a LIKE '%ab'"},
        {"WHERE a LIKE 'ab'  + '%'", "WHERE a LIKE 'ab%'"},
        // A column beside a wildcard stays as it is.
        {"WHERE a LIKE '%' + b + '%'", "WHERE a LIKE '%' + b + '%'"},
        {"WHERE a LIKE b + '%' AND c LIKE 'x' + '%'", "WHERE a LIKE b + '%' AND c LIKE 'x%'"},
    };
    for (const auto& [lpszIn, lpszOut] : cases) {
        CString text = lpszIn;
        // The text is rewritten in place, so a copy of the input goes in and the original stays
        // available for the failure message.
        FoldLikeConcatenations(text);
        EXPECT_EQ(std::string(text), lpszOut) << lpszIn;
    }
}

TEST(QuerySqlText, MarkersAreFoundOutsideQuotesAlsoAtTheEnd) {
    // Offsets count from zero and both ends are inclusive: in "a = :P12 and b" the colon is at 4
    // and the last digit at 7. With bPrintf set the search looks for printf conversions instead of
    // the colon, question mark and dollar forms. A quoted conversion is reported with its quotes,
    // so '%s' spans 4 to 7 and sets bQuoted.
    struct Case {
        const char* lpszText;
        BOOL bPrintf;
        int nBegin;
        int nEnd;
        BOOL bQuoted;
    };
    const std::vector<Case> cases = {
        {"a = :P12 and b", FALSE, 4, 7, FALSE},
        {"a = ':P1' or b = ?", FALSE, 17, 17, FALSE},
        {"x \"?\" y = :P3", FALSE, 10, 12, FALSE},  // a name at the very end
        {"a = '%s' and b = %d", TRUE, 4, 7, TRUE},
        {"a = %ld", TRUE, 4, 6, FALSE},
        {"a = %.*G", TRUE, 4, 7, FALSE},
        // The numbered markers of the engines' native statements.
        {"a = ?12 and b", FALSE, 4, 6, FALSE},
        {"a = '$1' or b = $3", FALSE, 16, 17, FALSE},
    };
    for (const Case& c : cases) {
        // Starting from -1, which no case expects, shows that the call itself set the offsets.
        int nBegin = -1;
        int nEnd = -1;
        BOOL bQuoted = FALSE;
        ASSERT_TRUE(FindParameterMarker(c.lpszText, 0, nBegin, nEnd, c.bPrintf, bQuoted)) << c.lpszText;
        EXPECT_EQ(nBegin, c.nBegin) << c.lpszText;
        EXPECT_EQ(nEnd, c.nEnd) << c.lpszText;
        EXPECT_EQ(bQuoted, c.bQuoted) << c.lpszText;
    }
    int nBegin = 0;
    int nEnd = 0;
    BOOL bQuoted = FALSE;
    // The colon and question mark stand inside a quoted literal, and %d counts only in printf
    // mode, so nothing is found.
    EXPECT_FALSE(FindParameterMarker("a = 'x:y?' and %d", 0, nBegin, nEnd, FALSE, bQuoted));
}

class LiteralPrompt : public ISqlMarkerPrompt {
public:
    explicit LiteralPrompt(const char* lpszValue) : m_value(lpszValue) {}
    // Each call allocates a new literal holding the raw value; no quote is doubled here, although
    // Bo'ston must appear as 'Bo''ston' in the finished text.
    CExpr* CreateMarkerLiteral() override {
        auto* p = new CExprCharLiteral;
        p->SetCharValue(m_value);
        return p;
    }

private:
    CString m_value;
};

TEST(QuerySqlText, MarkersShowTheirPromptsOrTheirValues) {
    SqlGenerationRun run;
    LiteralPrompt city("Bo'ston");
    LiteralPrompt name("Ha");
    run.SetParameterMarkerMode(TRUE);
    run.SetNumberedMarkers(TRUE);
    // The order of these calls matters: the first marker added answers :P1 and the second :P2.
    run.AddMarker("City", &city);
    run.AddMarker("Name ?", &name);
    run.RecordLikeKind("P2", "C ");
    CStringArray names;
    names.Add("P1");
    names.Add("P2");
    CString shown = "WHERE c = :P1 AND n LIKE :P2";
    SubstituteParameterNames(shown, names, run.GetMarkers(), "PG", TRUE);
    EXPECT_EQ(std::string(shown), "WHERE c = ?City? AND n LIKE '%' + ?Name ??? + '%'");
    CString valued = "WHERE c = :P1 AND n LIKE :P2";
    SubstituteParameterNames(valued, names, run.GetMarkers(), "PG", FALSE);
    // With values in place of names, the wildcards and the literal are also folded into one
    // string.
    EXPECT_EQ(std::string(valued), "WHERE c = 'Bo''ston' AND n LIKE '%Ha%'");
}

class GenerationRun : public SampleQueryTest {};

TEST_F(GenerationRun, AQueryWithALostItemIsNotGenerated) {
    AtPowerQuery query;
    AtQCol* pColumn = AddColumn(query, "Customers", "City");
    // The item the column reads leaves the catalog.
    AtExpr* pItem = Item("Customers", "City");
    // Removing the item does not delete it, so the test takes ownership of it below.
    static_cast<AtFolder*>(pItem->GetParent())->RemoveChild(pItem);
    std::unique_ptr<AtExpr> gone(pItem);
    // The token may still hold the item it resolved earlier; forgetting it forces a new lookup,
    // which now fails.
    pColumn->GetExpression()->GetTokens().front()->GetReferencedValue()->ForgetResolvedValue();
    CString text = "before";
    CObList errors;
    EXPECT_FALSE(query.GenerateSql(text, &errors));
    // The caller's earlier text is replaced by the message, not left standing.
    EXPECT_EQ(std::string(text), std::string(ZelGetString(IDS_QUERY_SQL_NOT_GENERATED)));
    while (!errors.IsEmpty()) delete errors.RemoveHead();
}

// A value whose SQL cannot be written: generation fails while the text is
// written, after the tree was built.
class UnwritableValue : public AtValue {
public:
    UnwritableValue() : AtValue(nullptr, "Unwritable", 0) { SetDataType(2); }
    BOOL ContainsAggregate() const override { return FALSE; }
    BOOL IsSingleOperand() const override { return TRUE; }
    BOOL RebindToColumns(CObList*, AtQuery*) override { return TRUE; }
    BOOL CanRebindTo(CObList*, CStringList*) override { return TRUE; }
    BOOL UsesDatabaseColumn() const override { return TRUE; }
    BOOL CanBePushedDown() const override { return TRUE; }
    BOOL MatchesNullFlag(int) const override { return FALSE; }
    BOOL RefersToColumn(const AtQCol*) const override { return FALSE; }
    void ForgetResolvedValue() override {}
    void PinResolvedValue(BOOL) override {}
    BOOL RefersToDescribedColumn() const override { return FALSE; }
    BOOL Validate(CObList*, BOOL) override { return TRUE; }
    // Validation passes and a node is returned, so the failure can only show once that node is
    // written.
    CExpr* BuildRequestExpr() override { return new CExprFailedConversion("Unwritable"); }
};

TEST_F(GenerationRun, AFailureWhileWritingBecomesAnSqlOverflowError) {
    m_app.SetInteractive(FALSE);
    AtPowerQuery query;
    auto* pExpr = new AtExpr(new UnwritableValue, nullptr, "Unwritable", 0);
    query.AddColumn(new AtQCol(pExpr), -1, FALSE, FALSE);
    CString text;
    CObList errors;
    EXPECT_FALSE(query.GenerateSql(text, &errors));
    // Unlike the lost item, a failure at this stage leaves the text empty, and the error is read
    // from the query's own list.
    EXPECT_TRUE(text.IsEmpty());
    ASSERT_EQ(query.GetErrorList().GetCount(), 1);
    EXPECT_EQ(static_cast<QueryExeError*>(query.GetErrorList().GetHead())->GetCodeValue(), 117);
    // The last generated text stays as it was.
    EXPECT_TRUE(query.GetLastSqlText().IsEmpty());
}

TEST_F(GenerationRun, ARunInsideAnotherLeavesItsCountersAndKeepsMarkerNumbers) {
    SqlGenerationRun outer;
    SqlGenerationScope installed(outer);
    // Values other than a fresh run's make any change by the inner run visible.
    outer.SetColumnCounter(7);
    outer.SetDerivedTableCounter(3);
    AtPowerQuery query;
    AddColumn(query, "Customers", "City");
    CString text;
    CObList errors;
    ASSERT_TRUE(query.GenerateSqlForSource(text, &errors));
    // The inner run numbers its columns from c1 instead of going on from the outer run's 7.
    EXPECT_NE(std::string(text).find("AS c1"), std::string::npos);
    EXPECT_EQ(outer.GetColumnCounter(), 7u);
    EXPECT_EQ(outer.GetDerivedTableCounter(), 3u);
    EXPECT_EQ(query.GetQueryUse(), QueryUse::Nested);
}

}  // namespace
