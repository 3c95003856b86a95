// The meta-query of a typed-in SQL query on SQLite and PostgreSQL: its
// text built from the statement's pieces and prompt references, written
// back into the query, and test-prepared by the engine without running.
#include "EngineQueryFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "AtExprPromptToken.h"
#include "AtQueryBuilder.h"
#include "AtTypeInPrompt.h"
#include "AtTypeInQuery.h"
#include "ColumnMap.h"
#include "MetaQueryBuilder.h"
#include "MetaQuerySession.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "SQLMetaQuery.h"
#include "data/errors/QueryExeError.h"

using namespace sqlq;

namespace {

class SqlMetaQueryTest : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Governor().SetCanDirectEnterSQL(TRUE);
        // Made once the run resources are installed, so that it can run.
        m_pQuery = std::make_unique<AtTypeInQuery>();
        m_pQuery->SetOptionB(1);
    }
    void TearDown() override {
        // The working copy is the caller's to delete.
        if (m_pMetaQuery) delete m_pMetaQuery->GetReplacementQuery();
        m_pMetaQuery.reset();
        DiscardedQueryColumns::Instance().DeleteAll();
        m_pQuery.reset();
        EngineQueryTest::TearDown();
    }

    AtPromptHolder AddPrompt(const char* lpszName, const char* lpszValue) {
        return AddQueryPrompt(*m_pQuery, lpszName, 3, lpszValue);
    }
    SQLMetaQuery& Build() {
        MetaQueryBuildRequest request;
        request.pQuery = m_pQuery.get();
        m_pMetaQuery.reset(dynamic_cast<SQLMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
        EXPECT_NE(m_pMetaQuery, nullptr);
        return *m_pMetaQuery;
    }
    // The messages the engine's refusals were shown with.
    std::string ShownTexts() const {
        std::string texts;
        for (const auto& box : m_presenter.Boxes()) texts += box.text + "\n";
        return texts;
    }
    BOOL IsPostgres() const { return std::string(GetParam()) == "PostgreSQL"; }

    MetaQuerySessionScope m_session;
    std::unique_ptr<AtTypeInQuery> m_pQuery;
    std::unique_ptr<SQLMetaQuery> m_pMetaQuery;
};

TEST_P(SqlMetaQueryTest, TheTextJoinsThePiecesWithPromptReferencesDoubled) {
    AddPrompt("City", "Oslo");
    AddPrompt("Why?", "x");
    m_pQuery->SetSqlText("SELECT city FROM customers WHERE city = ?City? OR ?Why??? = 'y'", TRUE);
    ASSERT_EQ(m_pQuery->GetSqlTokens().size(), 5u);
    SQLMetaQuery& metaQuery = Build();
    EXPECT_EQ(std::string(metaQuery.GetSqlText()), "SELECT city FROM customers WHERE city = ?City? OR ?Why??? = 'y'");
    EXPECT_EQ(metaQuery.GetPromptHolderList().GetCount(), 2);
    EXPECT_EQ(metaQuery.GetSortKind(0), 0);
    EXPECT_FALSE(metaQuery.IsGroupingEnabled());
}

TEST_P(SqlMetaQueryTest, AnEditedTextIsWrittenBackWithItsFlags) {
    AddPrompt("City", "Oslo");
    m_pQuery->SetSqlText("SELECT city FROM customers", TRUE);
    SQLMetaQuery& metaQuery = Build();
    metaQuery.SetSqlText("SELECT company_name FROM customers WHERE city = ?City?");
    metaQuery.CountEdit();
    metaQuery.SetStatementKind(1);
    EXPECT_EQ(metaQuery.GetChangeCount(), 1);
    auto* pCopy = dynamic_cast<AtTypeInQuery*>(AtQueryBuilder::Instance().BuildQuery(metaQuery));
    ASSERT_NE(pCopy, nullptr);
    ASSERT_EQ(pCopy->GetSqlTokens().size(), 2u);
    EXPECT_NE(dynamic_cast<AtExprPromptToken*>(pCopy->GetSqlTokens()[1]), nullptr);
    EXPECT_TRUE(pCopy->IsUnwrappedText());
    EXPECT_FALSE(pCopy->IsProcedureCall());
    // The source query is left as it was.
    EXPECT_EQ(m_pQuery->GetSqlTokens().size(), 1u);
}

TEST_P(SqlMetaQueryTest, TestPrepareReportsTheEnginesSyntaxError) {
    m_pQuery->SetSqlText("SELECT city FROM customers", TRUE);
    SQLMetaQuery& metaQuery = Build();
    metaQuery.SetSqlText("SELEC city FROM customers");
    m_presenter.Clear();
    EXPECT_FALSE(metaQuery.TestPrepare());
    // The refusal is the caller's to show (the SQL page shows it on the
    // page): the working query's error list holds the engine's own words,
    // SQLite's "syntax error" and PostgreSQL's "syntax error at or near".
    ASSERT_NE(metaQuery.GetReplacementQuery(), nullptr);
    std::string listed;
    CObList& errors = metaQuery.GetReplacementQuery()->GetErrorList();
    for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
        const auto* pError = static_cast<const QueryExeError*>(errors.GetNext(pos));
        CString text;
        pError->GetMessageText(text);
        listed += text.GetString();
        for (int n = 0; n < pError->GetArgumentCount(); ++n) listed += std::string(" ") + pError->GetArguments()[n].GetString();
    }
    EXPECT_NE(listed.find(IsPostgres() ? "syntax error at or near \"SELEC\"" : "syntax error"), std::string::npos)
        << listed;
    EXPECT_NE(listed.find("SELEC"), std::string::npos) << listed;
    EXPECT_EQ(ShownTexts(), "");
}

TEST_P(SqlMetaQueryTest, TestPrepareRunsNothingAndTheColumnsFollowTheStatement) {
    const EngineRows before = m_oracle.Rows("SELECT count(*) FROM order_lines");
    AtPromptHolder city = AddPrompt("City", nullptr);
    m_pQuery->SetSqlText("SELECT city FROM customers", TRUE);
    SQLMetaQuery& metaQuery = Build();
    // A statement that would change the data is only prepared.
    metaQuery.SetSqlText("DELETE FROM order_lines");
    EXPECT_TRUE(metaQuery.TestPrepare()) << ShownTexts();
    EXPECT_EQ(m_oracle.Rows("SELECT count(*) FROM order_lines"), before);

    // An unanswered prompt takes a sample value for the prepare and loses it
    // again; the described columns then join the meta-query.
    metaQuery.SetSqlText("SELECT company_name, credit_limit FROM customers WHERE city = ?City?");
    ASSERT_TRUE(metaQuery.TestPrepare()) << ShownTexts();
    EXPECT_FALSE(city->HasValue());
    metaQuery.RefreshFromQuery();
    auto* pCopy = dynamic_cast<AtTypeInQuery*>(metaQuery.GetReplacementQuery());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetColumnCount(), 2);
    EXPECT_EQ(metaQuery.GetColumnTable().size(), 2u);
    const LONG nNameId = ColumnMap::Instance().GetId(pCopy->GetColumnAt(1));
    ASSERT_GE(nNameId, 0);

    // A column the statement no longer returns leaves the meta-query and
    // the map; the one it keeps stays with its id.
    metaQuery.SetSqlText("SELECT company_name FROM customers");
    ASSERT_TRUE(metaQuery.TestPrepare()) << ShownTexts();
    metaQuery.RefreshFromQuery();
    ASSERT_EQ(pCopy->GetColumnCount(), 1);
    EXPECT_EQ(metaQuery.GetColumnTable().size(), 1u);
    EXPECT_EQ(ColumnMap::Instance().GetId(pCopy->GetColumnAt(1)), nNameId);
    EXPECT_TRUE(metaQuery.HasColumn(nNameId));
    EXPECT_EQ(m_oracle.Rows("SELECT count(*) FROM order_lines"), before);
}

TEST_P(SqlMetaQueryTest, AGroupedColumnIsWrittenBackAsAGroupingLevel) {
    m_pQuery->SetSqlText("SELECT city, company_name FROM customers ORDER BY city", TRUE);
    ASSERT_TRUE(m_pQuery->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*m_pQuery));
    ASSERT_EQ(m_pQuery->GetColumnCount(), 2);
    SQLMetaQuery& metaQuery = Build();
    ASSERT_EQ(metaQuery.GetColumnTable().size(), 2u);
    const LONG nCityId = ColumnMap::Instance().GetId(m_pQuery->GetColumnAt(1));
    ASSERT_TRUE(metaQuery.GroupColumn(nCityId));
    EXPECT_TRUE(metaQuery.IsGroupingLevel(nCityId));
    EXPECT_EQ(metaQuery.GetSortKind(nCityId), 0);
    auto* pCopy = dynamic_cast<AtTypeInQuery*>(AtQueryBuilder::Instance().BuildQuery(metaQuery));
    ASSERT_NE(pCopy, nullptr);
    ASSERT_EQ(pCopy->GetColumnCount(), 2);
    EXPECT_EQ(pCopy->GetColumnAt(1)->GetLevel(), 1);
    EXPECT_EQ(pCopy->GetColumnAt(2)->GetLevel(), 0);
    EXPECT_EQ(m_pQuery->GetColumnAt(1)->GetLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, SqlMetaQueryTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
