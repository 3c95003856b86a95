// Answering a list query from the rows of a local snapshot, on SQLite and
// PostgreSQL: the snapshot is filled by one query's run, and a second query
// over the same items asks the expert whether it can read those rows. A
// condition added to the snapshot's becomes the local detail filter over
// the snapshot's columns; a missing one, or a snapshot of distinct rows for
// a query of all rows, makes the snapshot unusable; an aggregate is not
// taken from a snapshot column while the detail filters differ; and equal
// sorts drop the order-by.
#include "EngineQueryFixture.h"

#include <memory>
#include <string>

#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "ExprExpert.h"
#include "QuerySnapshotTable.h"
#include "SqlGenerationRun.h"

using namespace sqlq;

namespace {

class ExprExpertTest : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-exprexpert");
    }
    void TearDown() override {
        for (AtPowerQuery* pQuery : {&m_snapshotQuery, &m_query}) {
            pQuery->ClearResult();
            pQuery->CloseResult();
        }
        m_temporaryFiles.reset();
        EngineQueryTest::TearDown();
    }
    // Company name and credit limit, sorted by name; the limit at least the
    // bound, and with bCeiling at most 90000 as well.
    void Build(AtPowerQuery& query, const char* lpszBound, bool bCeiling) {
        AtQCol* pName = AddColumn(query, "Customers", "Company Name");
        AddColumn(query, "Customers", "Credit Limit");
        query.SetColumnSort(pName, 1, 1);
        AtExpr* pFilter = nullptr;
        if (bCeiling)
            pFilter = MakeExpr(AtExpr::KindFilter,
                               {ItemToken(Item("Customers", "Credit Limit")), Tok(TokId::GreaterEqual), Num(lpszBound),
                                Tok(TokId::And), ItemToken(Item("Customers", "Credit Limit")), Tok(TokId::LessEqual),
                                Num("90000")});
        else
            pFilter = MakeExpr(AtExpr::KindFilter,
                               {ItemToken(Item("Customers", "Credit Limit")), Tok(TokId::GreaterEqual), Num(lpszBound)});
        query.SetDetailFilter(pFilter, TRUE);
    }
    // The snapshot query's rows into its local snapshot; the second query
    // reads local snapshots too.
    void Fill() {
        m_snapshotQuery.SetDataSourceKind(2, FALSE);
        ASSERT_TRUE(m_snapshotQuery.Execute(FALSE, TRUE));
        IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(m_snapshotQuery.GetSnapshotTable());
        ASSERT_NE(pSnapshot, nullptr);
        ASSERT_TRUE(pSnapshot->HasData());
        m_query.SetDataSourceKind(2, FALSE);
        ASSERT_TRUE(m_query.UsesSnapshotSource());
    }
    std::unique_ptr<ExprExpert> Expert() {
        return std::make_unique<ExprExpert>(m_query, m_snapshotQuery.GetSnapshotTable());
    }

    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
    AtPowerQuery m_snapshotQuery;
    AtPowerQuery m_query;
    SqlGenerationRun m_run;
};

TEST_P(ExprExpertTest, AnAddedConditionBecomesTheLocalDetailFilter) {
    Build(m_snapshotQuery, "1000", false);
    Build(m_query, "1000", true);
    ASSERT_NO_FATAL_FAILURE(Fill());
    SqlGenerationScope scope(m_run);
    std::unique_ptr<ExprExpert> pExpert = Expert();
    EXPECT_TRUE(pExpert->FiltersDiffer());
    ASSERT_TRUE(pExpert->Analyze());
    CExpr* pDetail = nullptr;
    CExpr* pSummary = nullptr;
    ASSERT_TRUE(pExpert->GetLocalFilters(pDetail, pSummary, TRUE));
    ASSERT_NE(pDetail, nullptr);
    EXPECT_EQ(pSummary, nullptr);
    CExprHolder detail(pDetail);
    CString text;
    pDetail->GenerateSql(text);
    // The added ceiling alone, over the snapshot's column of the limit.
    EXPECT_NE(std::string(text.GetString()).find("90000"), std::string::npos) << text.GetString();
    EXPECT_EQ(std::string(text.GetString()).find("1000 "), std::string::npos) << text.GetString();
    EXPECT_FALSE(pExpert->HasLocalAggregation());
}

TEST_P(ExprExpertTest, ASnapshotWithAConditionTheQueryLacksIsNotUsable) {
    Build(m_snapshotQuery, "1000", true);
    Build(m_query, "1000", false);
    ASSERT_NO_FATAL_FAILURE(Fill());
    SqlGenerationScope scope(m_run);
    EXPECT_FALSE(Expert()->Analyze());
}

TEST_P(ExprExpertTest, EqualFiltersAndSortsReadTheRowsAsTheyStand) {
    Build(m_snapshotQuery, "1000", false);
    Build(m_query, "1000", false);
    ASSERT_NO_FATAL_FAILURE(Fill());
    SqlGenerationScope scope(m_run);
    std::unique_ptr<ExprExpert> pExpert = Expert();
    EXPECT_FALSE(pExpert->FiltersDiffer());
    ASSERT_TRUE(pExpert->Analyze());
    CExpr* pDetail = nullptr;
    CExpr* pSummary = nullptr;
    ASSERT_TRUE(pExpert->GetLocalFilters(pDetail, pSummary, FALSE));
    EXPECT_EQ(pDetail, nullptr);
    EXPECT_EQ(pSummary, nullptr);
    std::unique_ptr<CRqtSpecProject> pProjection(m_query.BuildScratchProjection(nullptr));
    std::unique_ptr<CRqtSpecOrderBy> pOrder(m_query.BuildOrderBy(pProjection.get(), FALSE));
    ASSERT_NE(pOrder, nullptr);
    EXPECT_TRUE(pExpert->IsSortRedundant(pOrder.get()));
    // A query sorted otherwise keeps its order-by.
    EXPECT_FALSE(pExpert->IsSortRedundant(nullptr));
}

TEST_P(ExprExpertTest, ASnapshotOfDistinctRowsCannotServeAQueryOfAllRows) {
    Build(m_snapshotQuery, "1000", false);
    m_snapshotQuery.SetDistinct(TRUE);
    Build(m_query, "1000", false);
    ASSERT_NO_FATAL_FAILURE(Fill());
    SqlGenerationScope scope(m_run);
    if (!m_snapshotQuery.GetDistinctSetting()) GTEST_SKIP() << "the governor keeps distinct rows off";
    EXPECT_FALSE(Expert()->Analyze());
}

TEST_P(ExprExpertTest, AnAggregateIsNotTakenFromTheSnapshotWhileTheFiltersDiffer) {
    Build(m_snapshotQuery, "1000", false);
    Build(m_query, "2000", false);
    AtQCol* pLimit = static_cast<AtQCol*>(m_snapshotQuery.GetOwnColumns().GetTail());
    AddAggregate(m_snapshotQuery, Tok(TokId::Sum), pLimit);
    AtQCol* pOwnLimit = static_cast<AtQCol*>(m_query.GetOwnColumns().GetTail());
    AtQCol* pOwnTotal = AddAggregate(m_query, Tok(TokId::Sum), pOwnLimit);
    ASSERT_NO_FATAL_FAILURE(Fill());
    SqlGenerationScope scope(m_run);
    std::unique_ptr<ExprExpert> pExpert = Expert();
    ASSERT_TRUE(pExpert->FiltersDiffer());
    CExprHolder total(pOwnTotal->BuildSqlExpression());
    ASSERT_TRUE(total);
    CExprHolder translated(pExpert->Translate(total.Get()));
    // Summed again over the snapshot's limit column, not read from the
    // snapshot's total.
    ASSERT_TRUE(translated);
    auto* pAggregate = dynamic_cast<CExprAggr*>(translated.Get());
    ASSERT_NE(pAggregate, nullptr);
    ASSERT_NE(pAggregate->GetExpression(), nullptr);
    EXPECT_TRUE(pAggregate->GetExpression()->IsColumnReference());
}

TEST_P(ExprExpertTest, AReadOfTheSnapshotComputesACalculationAddedSinceItsFill) {
    Build(m_snapshotQuery, "1000", false);
    ASSERT_NO_FATAL_FAILURE(Fill());
    AtQCol* pLimit = static_cast<AtQCol*>(m_snapshotQuery.GetOwnColumns().GetTail());
    AtQCol* pDouble = AddColumn(m_snapshotQuery, "Customers", "Credit Limit");
    pDouble->SetExpression(MakeExpr(AtExpr::KindCalculation, {ColumnToken(pLimit), Tok(TokId::Multiply), Num("2")}), TRUE);
    ASSERT_TRUE(m_snapshotQuery.UsesSnapshotSource());
    // The snapshot holds no column of its own for it: the read computes it
    // from the stored limit (before, the statement could not be written).
    const std::string sql = Sql(m_snapshotQuery);
    EXPECT_EQ(sql.rfind("<failed>", 0), std::string::npos) << sql;
    EXPECT_NE(sql.find("* 2"), std::string::npos) << sql;
    EXPECT_NE(sql.find("QSS"), std::string::npos) << sql;
}

INSTANTIATE_TEST_SUITE_P(Engines, ExprExpertTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
