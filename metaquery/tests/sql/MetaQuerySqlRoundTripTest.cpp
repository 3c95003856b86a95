// Round trips over the sample catalog that end in SQL: a list query is made
// into a meta-query, changed as the query dialog would change it, written
// back into its working copy, and the copy's generated SQL is what the
// change calls for.
#include "SampleQueryFixture.h"

#include <functional>
#include <memory>

#include "AtQueryBuilder.h"
#include "CrosstabMetaQuery.h"
#include "DetailSpec.h"
#include "ColumnMap.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "MetaQueryConverter.h"
#include "SQLMetaQuery.h"
#include "AtTypeInQuery.h"
#include "MetaQuerySession.h"
#include "MetaQueryTestSupport.h"
#include "query/xtab/AtXtabQuery.h"

using namespace sqlq;

namespace {

class MetaQuerySql : public SampleQueryTest {
protected:
    void TearDown() override {
        m_pMetaQuery.reset();
        DiscardedQueryColumns::Instance().DeleteAll();
        delete m_pCopy;
        m_pCopy = nullptr;
        SampleQueryTest::TearDown();
    }

public:
    ListMetaQuery& Build() {
        MetaQueryBuildRequest request;
        request.pQuery = &m_query;
        m_pMetaQuery.reset(static_cast<ListMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
        return *m_pMetaQuery;
    }
    // The working copy with the meta-query written into it, and its SQL.
    std::string WriteAndGenerate() {
        m_pCopy = static_cast<AtPowerQuery*>(AtQueryBuilder::Instance().BuildQuery(*m_pMetaQuery));
        return Sql(*m_pCopy);
    }
    LONG IdOf(AtQCol* pColumn) const { return ColumnMap::Instance().GetId(pColumn); }
    Column MetaColumn(AtQCol* pColumn) const { return m_pMetaQuery->GetColumn(IdOf(pColumn)); }
    // A meta-query column over a catalog item, as the column page adds one.
    Column CatalogColumn(const char* lpszFolder, const char* lpszItem) {
        auto* pExpr = new AtExpr(new AtQCatRef(Item(lpszFolder, lpszItem)), nullptr, lpszItem, 0);
        pExpr->Parse();
        return Column(pExpr, "", FALSE);
    }
    // column > number, over a meta-query column.
    static AtExpr* GreaterThan(const Column& column, const char* lpszNumber) {
        return MakeExpr(AtExpr::KindFilter, {mqtest::ColTok(column), Tok(TokId::GreaterThan), Num(lpszNumber)});
    }
    AtQCol* Add(const char* lpszFolder, const char* lpszItem) { return AddColumn(m_query, lpszFolder, lpszItem); }

    MetaQuerySessionScope m_session;
    AtPowerQuery m_query;
    std::unique_ptr<ListMetaQuery> m_pMetaQuery;
    AtPowerQuery* m_pCopy = nullptr;
};

struct SqlCase {
    const char* lpszName;
    std::function<void(MetaQuerySql&)> change;
    const char* lpszSql;
};

TEST_F(MetaQuerySql, EveryChangeEndsInTheSqlItCallsFor) {
    // Each case starts from customers' names and credit limits.
    const SqlCase cases[] = {
        {"unchanged", [](MetaQuerySql&) {},
         "SELECT T1.\"company_name\" AS c1,\n       T1.\"credit_limit\" AS c2\nFROM \"customers\" T1\n"},
        {"a column deleted",
         [](MetaQuerySql& t) {
             ListMetaQuery& mq = *t.m_pMetaQuery;
             std::vector<LONG> ids;
             mq.GetColumnIds(ids);
             mq.DeleteColumn(ids[1]);
         },
         "SELECT T1.\"company_name\" AS c1\nFROM \"customers\" T1\n"},
        {"a column of another table inserted first brings its join",
         [](MetaQuerySql& t) {
             ListMetaQuery& mq = *t.m_pMetaQuery;
             std::vector<LONG> ids;
             mq.GetColumnIds(ids);
             mq.InsertColumn(t.CatalogColumn("Regions", "Region Name"), ids[0]);
         },
         // Tables are numbered in the order the columns name them.
         "SELECT T1.\"region_name\" AS c1,\n       T2.\"company_name\" AS c2,\n       T2.\"credit_limit\" AS c3\n"
         "FROM \"customers\" T2,\n     \"regions\" T1\nWHERE (T2.\"region_code\" = T1.\"region_code\")\n"},
        {"a detail filter over a meta-query column",
         [](MetaQuerySql& t) {
             ListMetaQuery& mq = *t.m_pMetaQuery;
             std::vector<LONG> ids;
             mq.GetColumnIds(ids);
             mq.GetFilterSet().SetFilter(FilterKind::Detail, GreaterThan(mq.GetColumn(ids[1]), "30000"));
         },
         "SELECT T1.\"company_name\" AS c1,\n       T1.\"credit_limit\" AS c2\nFROM \"customers\" T1\n"
         "WHERE (T1.\"credit_limit\" > 30000)\n"},
        {"the name sorted descending",
         [](MetaQuerySql& t) {
             ListMetaQuery& mq = *t.m_pMetaQuery;
             std::vector<LONG> ids;
             mq.GetColumnIds(ids);
             mq.GetSortList().SetDirection(ids[0], 2);
         },
         "SELECT T1.\"company_name\" AS c1,\n       T1.\"credit_limit\" AS c2\nFROM \"customers\" T1\n"
         "ORDER BY c1 DESC\n"},
    };
    for (const SqlCase& c : cases) {
        SCOPED_TRACE(c.lpszName);
        Add("Customers", "Company Name");
        Add("Customers", "Credit Limit");
        Build();
        c.change(*this);
        EXPECT_EQ(WriteAndGenerate(), c.lpszSql);
        // The next case starts afresh.
        m_pMetaQuery.reset();
        DiscardedQueryColumns::Instance().DeleteAll();
        delete m_pCopy;
        m_pCopy = nullptr;
        while (!m_query.GetColumnList().IsEmpty()) {
            auto* pColumn = static_cast<AtQCol*>(m_query.GetColumnList().GetHead());
            m_query.RemoveColumn(pColumn);
            delete pColumn;
        }
        m_query.SetDetailFilter(nullptr, TRUE);
        ColumnMap::Instance().Reset();
    }
}

TEST_F(MetaQuerySql, AFilterTakenOutOfTheMetaQueryLeavesTheSql) {
    Add("Customers", "Company Name");
    AtQCol* pLimit = Add("Customers", "Credit Limit");
    m_query.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pLimit), Tok(TokId::GreaterThan), Num("30000")}),
                            TRUE);
    ListMetaQuery& mq = Build();
    EXPECT_NE(WriteAndGenerate().find("WHERE (T1.\"credit_limit\" > 30000)"), std::string::npos);
    mq.GetFilterSet().SetFilter(FilterKind::Detail, nullptr);
    EXPECT_EQ(Sql(*static_cast<AtPowerQuery*>(AtQueryBuilder::Instance().BuildQuery(mq))),
              "SELECT T1.\"company_name\" AS c1,\n       T1.\"credit_limit\" AS c2\nFROM \"customers\" T1\n");
}

TEST_F(MetaQuerySql, AGroupedQueryWithATotalPerGroupComesBackAsItWas) {
    AtQCol* pRegion = Add("Customers", "Region Code");
    AtQCol* pLimit = Add("Customers", "Credit Limit");
    Group(m_query, pRegion);
    AtQCol* pTotal = AddAggregate(m_query, Tok(TokId::Sum), pLimit, {pRegion});
    const std::string before = Sql(m_query);
    ListMetaQuery& mq = Build();
    // The program takes the totals over the detail rows.
    EXPECT_EQ(WriteAndGenerate(),
              "SELECT c6 AS c1,\n       c7 AS c2,\n       XSUM(c7 for c6) AS c3\nFROM \n"
              "(SELECT T1.\"region_code\" AS c6,\n       T1.\"credit_limit\" AS c7\nFROM \"customers\" T1\n"
              "ORDER BY c6 ASC\n) D1\n");
    EXPECT_EQ(Sql(*m_pCopy), before);

    // Without the total the level select goes; the group still orders.
    mq.DeleteColumn(IdOf(pTotal));
    EXPECT_EQ(Sql(*static_cast<AtPowerQuery*>(AtQueryBuilder::Instance().BuildQuery(mq))),
              "SELECT T1.\"region_code\" AS c1,\n       T1.\"credit_limit\" AS c2\nFROM \"customers\" T1\n"
              "ORDER BY c1 ASC\n");
}

// A list query made a typed-in one: the converter's answer and its query.
struct TypedIn {
    std::unique_ptr<SQLMetaQuery> pMetaQuery;
    std::unique_ptr<AtQuery> pQuery;
    AtTypeInQuery* TypeIn() const { return dynamic_cast<AtTypeInQuery*>(pQuery.get()); }
};

class ListToSqlTest : public MetaQuerySql {
protected:
    TypedIn Convert(WORD wKind) {
        TypedIn result;
        result.pMetaQuery.reset(MetaQueryConverter(nullptr).ListToSql(*m_pMetaQuery, wKind));
        if (result.pMetaQuery) result.pQuery.reset(result.pMetaQuery->GetReplacementQuery());
        // The list's working query stays with the list's meta-query.
        m_pCopy = static_cast<AtPowerQuery*>(m_pMetaQuery->GetReplacementQuery());
        return result;
    }
};

TEST_F(ListToSqlTest, GeneratedTextTakesTheListsColumnsAndTheProcessingSwitch) {
    Add("Customers", "Company Name");
    Add("Customers", "Credit Limit");
    Build();
    const std::string expected = Sql(m_query);
    const TypedIn typedIn = Convert(SqlConversion::Generated);
    ASSERT_NE(typedIn.pMetaQuery, nullptr);
    ASSERT_NE(typedIn.TypeIn(), nullptr);
    EXPECT_EQ(std::string(typedIn.pMetaQuery->GetSqlText()), expected);
    EXPECT_TRUE(typedIn.TypeIn()->GetProcessingSwitch());
    EXPECT_FALSE(typedIn.TypeIn()->IsProcedureCall());
    // The columns moved into the typed-in query; the working list query
    // keeps none and holds no run.
    EXPECT_EQ(typedIn.pQuery->GetColumnList().GetCount(), 2);
    ASSERT_NE(m_pCopy, nullptr);
    EXPECT_EQ(m_pCopy->GetColumnList().GetCount(), 0);
    EXPECT_FALSE(m_pCopy->IsExecuted());
}

TEST_F(ListToSqlTest, AProcedureCallStartsAsCallAndIsMarkedSo) {
    Add("Customers", "Company Name");
    Build();
    const TypedIn typedIn = Convert(SqlConversion::ProcedureCall);
    ASSERT_NE(typedIn.TypeIn(), nullptr);
    EXPECT_EQ(std::string(typedIn.pMetaQuery->GetSqlText()), "call ");
    EXPECT_TRUE(typedIn.TypeIn()->IsProcedureCall());
    EXPECT_TRUE(typedIn.TypeIn()->GetProcessingSwitch());
}

TEST_F(ListToSqlTest, TheSourceTextKeepsTheProcessingSwitchOffWhereTheDatabaseTakesItAsItIs) {
    Add("Customers", "Company Name");
    Build();
    m_query.SetSourceSqlText("SELECT company_name FROM customers");
    // The sample catalog's database is of another kind than the three whose
    // text needs no processing: its text is taken only while the query is
    // held to the two lowest processing levels.
    m_query.SetProcessingLevel(1);
    const TypedIn typedIn = Convert(SqlConversion::SourceText);
    ASSERT_NE(typedIn.TypeIn(), nullptr);
    EXPECT_EQ(std::string(typedIn.pMetaQuery->GetSqlText()), "SELECT company_name FROM customers");
    EXPECT_FALSE(typedIn.TypeIn()->GetProcessingSwitch());
}

TEST_F(ListToSqlTest, SourceTextThatNeedsFurtherProcessingMakesNoTypedInQuery) {
    Add("Customers", "Company Name");
    Build();
    m_query.SetSourceSqlText("SELECT company_name FROM customers");
    const TypedIn typedIn = Convert(SqlConversion::SourceText);
    EXPECT_EQ(typedIn.pMetaQuery, nullptr);
    // Nothing was written back: the list's meta-query has no working query.
    EXPECT_EQ(m_pMetaQuery->GetReplacementQuery(), nullptr);
    EXPECT_EQ(m_query.GetColumnList().GetCount(), 1);
}

// A crosstab of credit limits by city (rows) and region (columns); its
// inner query groups the region, then the city, with the limit associated
// at the city's level.
class CrosstabSql : public MetaQuerySql {
protected:
    void SetUp() override {
        MetaQuerySql::SetUp();
        if (HasFatalFailure()) return;
        m_pInner = new AtPowerQuery;
        m_pRegion = AddColumn(*m_pInner, "Customers", "Region Code");
        m_pCity = AddColumn(*m_pInner, "Customers", "City");
        m_pLimit = AddColumn(*m_pInner, "Customers", "Credit Limit");
        Group(*m_pInner, m_pRegion);
        Group(*m_pInner, m_pCity);
        m_pInner->AssociateColumn(m_pLimit, 2);
        m_crosstab.AttachInnerQuery(m_pInner);
        m_crosstab.GetColumnItems().AddTail(m_pRegion);
        m_crosstab.GetRowItems().AddTail(m_pCity);
        m_crosstab.GetCellSpecs().AddTail(new DetailSpec(m_pLimit, {0, 1}, CellAggregate::Sum, CellAggregate::Sum,
                                                         FALSE, FALSE, nullptr, 0));
        MetaQueryBuildRequest request;
        request.pQuery = &m_crosstab;
        m_pCrosstabMeta.reset(dynamic_cast<CrosstabMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
        ASSERT_NE(m_pCrosstabMeta, nullptr);
    }
    void TearDown() override {
        m_pCrosstabMeta.reset();
        MetaQuerySession::Current().SetHeldWriter(nullptr);
        MetaQuerySql::TearDown();
    }
    std::string WriteAndGenerateInner() {
        AtQueryBuilder::Instance().ApplyMetaQuery(&m_crosstab, *m_pCrosstabMeta, ColumnMap::Instance());
        return Sql(*m_pInner);
    }

    AtXtabQuery m_crosstab;
    AtPowerQuery* m_pInner = nullptr;
    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pCity = nullptr;
    AtQCol* m_pLimit = nullptr;
    std::unique_ptr<CrosstabMetaQuery> m_pCrosstabMeta;
};

TEST_F(CrosstabSql, TheInnerQueryFollowsTheEdgesItsCrosstabIsGivenBack) {
    EXPECT_EQ(WriteAndGenerateInner(),
              "SELECT T1.\"region_code\" AS c1,\n       T1.\"city\" AS c2,\n       T1.\"credit_limit\" AS c3\n"
              "FROM \"customers\" T1\nORDER BY c1 ASC,c2 ASC\n");

    // A new innermost row item of another table joins the inner query, its
    // table and its order.
    const Column name = CatalogColumn("Regions", "Region Name");
    m_pCrosstabMeta->AddRowItem(name, -1);
    m_pCrosstabMeta->StoreCellLevelFlags();
    EXPECT_EQ(WriteAndGenerateInner(),
              "SELECT T1.\"region_code\" AS c1,\n       T1.\"city\" AS c2,\n       T1.\"credit_limit\" AS c3,\n"
              "       T2.\"region_name\" AS c4\n"
              "FROM \"customers\" T1,\n     \"regions\" T2\nWHERE (T1.\"region_code\" = T2.\"region_code\")\n"
              "ORDER BY c1 ASC,c2 ASC,c4 ASC\n");

    // Swapped rows order the other way round.
    m_pCrosstabMeta->MoveRowItem(ColumnMap::Instance().GetId(m_pCity), -1);
    EXPECT_NE(WriteAndGenerateInner().find("ORDER BY c1 ASC,c4 ASC,c2 ASC\n"), std::string::npos);
}

}  // namespace
