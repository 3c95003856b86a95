// Typed-in SQL queries over the sample database on SQLite and PostgreSQL:
// the statement split at its prompt references, its stored form, the
// opaque select it sends (prompt answers as bound markers), the columns
// the database describes, the user class's right to type SQL, and stored
// procedure calls with input and output parameters. Expected rows come
// from plain queries over the same data.
#include "EngineQueryFixture.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "AtExprPromptToken.h"
#include "AtTypeInPrompt.h"
#include "AtTypeInQuery.h"
#include "CRqtSpecSelect.h"
#include "MFCArchive.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "ZelArchiveTestSupport.h"
#include "ZelTextIds.h"
#include "data/errors/QueryExeError.h"
#include "data/procedure/tests/LineCountProcedure.h"
#include "data/sql/SqlQuery.h"

using namespace sqlq;
using namespace zeltest;

namespace {

class TypeInQuery : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Governor().SetCanDirectEnterSQL(TRUE);
    }

    AtPromptHolder AddPrompt(AtQuery& query, const char* lpszName, int nType, const char* lpszValue) {
        return AddQueryPrompt(query, lpszName, nType, lpszValue);
    }

    // The texts of the typed SQL's tokens, a prompt token as "<name>".
    static std::vector<std::string> Pieces(const AtTypeInQuery& query) {
        std::vector<std::string> pieces;
        for (AtExprToken* pToken : query.GetSqlTokens()) {
            if (auto* pPrompt = dynamic_cast<AtExprPromptToken*>(pToken)) {
                pieces.push_back("<" + std::string(pPrompt->GetHeldPrompt()->GetName()) + ">");
            } else {
                CString text;
                pToken->GetText(text, nullptr);
                pieces.push_back(std::string(text));
            }
        }
        return pieces;
    }

    static std::vector<std::string> ColumnNames(AtQuery& query) {
        std::vector<std::string> names;
        for (POSITION pos = query.GetOwnColumns().GetHeadPosition(); pos != nullptr;)
            names.push_back(std::string(static_cast<AtQCol*>(query.GetOwnColumns().GetNext(pos))->GetName()));
        return names;
    }

    BOOL IsPostgres() const { return std::string(GetParam()) == "PostgreSQL"; }
};

TEST_P(TypeInQuery, TheTextIsSplitAtItsPromptReferences) {
    AtTypeInQuery query;
    query.SetSqlText("select 1 where 'x' = ?Name?", TRUE);
    // A query without prompts keeps the text whole.
    EXPECT_EQ(Pieces(query), (std::vector<std::string>{"select 1 where 'x' = ?Name?"}));

    AddPrompt(query, "Name", 3, "a");
    AddPrompt(query, "Why?", 3, "b");
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a = ?Name? and b = 1", {"a = ", "<Name>", " and b = 1"}},
        {"?Name?", {"<Name>"}},
        // "??" inside a reference stands for one "?".
        {"x = ?Why??? ", {"x = ", "<Why?>", " "}},
        // Quoted texts hold no references.
        {"'?Name?' = \"?Name?\" or ?Name?", {"'?Name?' = \"?Name?\" or ", "<Name>"}},
        // A reference that does not close, or names no prompt, stays text.
        {"a = ?Name", {"a = ?Name"}},
        {"a = ?Other? or ?Name?", {"a = ?Other? or ", "<Name>"}},
    };
    for (const auto& c : cases) {
        query.SetSqlText(c.text, TRUE);
        EXPECT_EQ(Pieces(query), c.pieces) << c.text;
    }
}

TEST_P(TypeInQuery, ItsStoredFormRoundTripsAndOldReportsLackTheProcedureFlag) {
    AtTypeInQuery query;
    AddPrompt(query, "City", 3, "Oslo");
    query.SetSqlText("select 1 from customers where city = ?City?", TRUE);
    query.SetUnwrappedText(TRUE);
    query.SetProcedureCall(TRUE);
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { query.Serialize(ar); });

    AtTypeInQuery copy;
    EXPECT_EQ(LoadBytesLeft(bytes, [&](MFCArchive& ar) { copy.Serialize(ar); }), 0u);
    EXPECT_EQ(Pieces(copy), (std::vector<std::string>{"select 1 from customers where city = ", "<City>"}));
    EXPECT_TRUE(copy.IsUnwrappedText());
    EXPECT_TRUE(copy.GetProcessingSwitch());
    EXPECT_TRUE(copy.IsProcedureCall());

    // A report written before procedure calls existed ends after the
    // unwrapped-text flag.
    AtTypeInQuery plain;
    plain.SetSqlText("select 1", TRUE);
    plain.SetUnwrappedText(TRUE);
    const Bytes plainForm = StoreBytes([&](MFCArchive& ar) { plain.Serialize(ar); });
    TestReport report(15934);
    zeltest::ReportBeingRead loading(&report);
    AtTypeInQuery old;
    const Bytes oldForm(plainForm.begin(), plainForm.end() - 1);
    EXPECT_EQ(LoadBytesLeft(oldForm, [&](MFCArchive& ar) { old.Serialize(ar); }), 0u);
    EXPECT_TRUE(old.IsUnwrappedText());
    EXPECT_FALSE(old.IsProcedureCall());
}

TEST_P(TypeInQuery, AStoredStatementWithAnyOtherTokenIsADamagedFile) {
    AtTypeInQuery query;
    query.SetSqlText("select ", TRUE);
    query.GetSqlExpression().AddToken(Num("1"));
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { query.Serialize(ar); });
    AtTypeInQuery copy;
    EXPECT_THROW(LoadBytesLeft(bytes, [&](MFCArchive& ar) { copy.Serialize(ar); }), CArchiveException);
}

TEST_P(TypeInQuery, ARunnableClassThatAQueryConvertsInto) {
    const CRuntimeClass* pClass = CRuntimeClass::FromName("AtTypeInQuery");
    ASSERT_NE(pClass, nullptr);
    std::unique_ptr<CObject> pObject(pClass->CreateObject());
    auto* pQuery = dynamic_cast<AtQuery*>(pObject.get());
    ASSERT_NE(pQuery, nullptr);
    EXPECT_TRUE(pQuery->IsTypeInQuery());
    EXPECT_FALSE(pQuery->IsPowerQuery());
}

TEST_P(TypeInQuery, APromptAnswerIsABoundMarkerAndTheRowsAreThePlainQuerys) {
    const EngineRows cities = m_oracle.Rows("SELECT DISTINCT city FROM customers ORDER BY city");
    ASSERT_GT(cities.size(), 1u);
    AtTypeInQuery query;
    query.SetOptionB(1);
    AtPromptHolder city = AddPrompt(query, "City", 3, cities[1][0].c_str());
    query.SetSqlText("SELECT company_name, city FROM customers WHERE city = ?City? ORDER BY company_name", TRUE);

    CString sql;
    ASSERT_TRUE(query.BuildSqlText(sql));
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    ASSERT_EQ(query.GetStatementMarkers().size(), 1u);
    EXPECT_EQ(ColumnNames(query), (std::vector<std::string>{"company_name", "city"}));
    const char* kPlain = "SELECT company_name, city FROM customers WHERE city = ? ORDER BY company_name";
    EXPECT_TRUE(SameRows(FetchedRows(query), m_oracle.Rows(kPlain, {cities[1][0]})));

    // Another answer runs again with the same columns, kept.
    AtQCol* pFirst = query.GetColumnAt(1);
    for (const char* lpszAnswer : {cities[0][0].c_str(), "x' or 'a'='a"}) {
        city->SetValueText(lpszAnswer);
        query.Invalidate(FALSE);
        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << lpszAnswer;
        EXPECT_EQ(query.GetColumnAt(1), pFirst);
        EXPECT_TRUE(SameRows(FetchedRows(query), m_oracle.Rows(kPlain, {lpszAnswer}))) << lpszAnswer;
    }
}

// The query reads its rows from its local snapshot: the run fills the
// snapshot with the typed statement's rows, and the rows are then read
// back from the file under the query's column names.
TEST_P(TypeInQuery, AQueryReadingItsSnapshotFillsItAndReadsTheRowsBack) {
    const EngineRows cities = m_oracle.Rows("SELECT DISTINCT city FROM customers ORDER BY city");
    ASSERT_GT(cities.size(), 1u);
    const char* kPlain = "SELECT company_name, credit_limit FROM customers WHERE city = ? ORDER BY company_name";
    AtTypeInQuery query;
    query.SetOptionB(1);
    AtPromptHolder city = AddPrompt(query, "City", 3, cities[0][0].c_str());
    // A described name may hold a double quote: the read names it quoted.
    query.SetSqlText(
        "SELECT company_name, credit_limit AS \"credit \"\"limit\" FROM customers WHERE city = ?City? "
        "ORDER BY company_name",
        TRUE);
    query.SetDataSourceKind(1, FALSE);
    ASSERT_TRUE(query.UsesSnapshotSource());
    // Its prompts belong to the statement that fills the snapshot.
    CObList expressions;
    EXPECT_FALSE(query.CollectPromptExpressions(expressions, TRUE));

    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(SameRows(FetchedRows(query), m_oracle.Rows(kPlain, {cities[0][0]})));
    EXPECT_EQ(ColumnNames(query), (std::vector<std::string>{"company_name", "credit \"limit"}));
    std::string statement = query.GetStatement()->GetSqlText().Str();
    for (char& c : statement) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(statement.find("qss"), std::string::npos) << statement;
    EXPECT_EQ(statement.find("customers"), std::string::npos) << statement;
    // The SQL shown is the typed statement the rows came from, and the
    // query that ran it is bound to the catalog as the query is.
    CString shown;
    ASSERT_TRUE(query.GetSqlText(shown));
    EXPECT_NE(std::string(shown.Str()).find("FROM customers WHERE city"), std::string::npos) << shown.Str();
    AtQuery* pSource = query.GetSnapshotSourceQuery();
    ASSERT_NE(pSource, nullptr);
    EXPECT_TRUE(query.GetCatalogBindingFlag());
    EXPECT_EQ(pSource->GetCatalogBindingFlag(), query.GetCatalogBindingFlag());

    // Another answer fills a new snapshot; the columns stay the same objects.
    AtQCol* pFirst = query.GetColumnAt(1);
    city->SetValueText(cities[1][0].c_str());
    query.SetRefreshNeeded();
    query.SetResultsValid(FALSE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_EQ(query.GetColumnAt(1), pFirst);
    EXPECT_TRUE(SameRows(FetchedRows(query), m_oracle.Rows(kPlain, {cities[1][0]})));
}

TEST_P(TypeInQuery, UnwrappedTextGoesThroughTheNotationWithTheSameRows) {
    const EngineRows cities = m_oracle.Rows("SELECT DISTINCT city FROM customers ORDER BY city");
    ASSERT_FALSE(cities.empty());
    AtTypeInQuery query;
    query.SetOptionB(1);
    query.SetUnwrappedText(TRUE);
    AddPrompt(query, "City", 3, cities[0][0].c_str());
    query.SetSqlText("SELECT company_name FROM customers WHERE city = ?City? ORDER BY company_name", TRUE);
    std::unique_ptr<CRqtSpecAbstractSelect> pTree(query.BuildRequestTree(nullptr, nullptr));
    auto* pOpaque = dynamic_cast<CRqtSpecOpaqueSelect*>(pTree.get());
    ASSERT_NE(pOpaque, nullptr);
    EXPECT_FALSE(pOpaque->HasBraces());
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(SameRows(FetchedRows(query),
                         m_oracle.Rows("SELECT company_name FROM customers WHERE city = ? ORDER BY company_name",
                                       {cities[0][0]})));
}

TEST_P(TypeInQuery, ResultColumnsGetUniqueNames) {
    AtTypeInQuery query;
    query.SetOptionB(1);
    // A and a are one name ignoring case; the engines name a column
    // without a name themselves, so the empty name is SQLite's only.
    query.SetSqlText(IsPostgres() ? "SELECT 1 AS \"A\", 2 AS \"a\", 3 AS \"a1\"" : "SELECT 1 AS A, 2 AS a, 3 AS \"\"",
                     TRUE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const std::vector<std::string> want =
        IsPostgres() ? std::vector<std::string>{"A", "a2", "a1"} : std::vector<std::string>{"A", "a1", "c1"};
    EXPECT_EQ(ColumnNames(query), want);
    EXPECT_FALSE(query.GetColumnAt(1)->IsGeneratedName());
    EXPECT_TRUE(query.GetColumnAt(2)->IsGeneratedName());
    EXPECT_TRUE(SameRows(FetchedRows(query), EngineRows{{"1", "2", "3"}}));
}

TEST_P(TypeInQuery, AColumnRecordMatchesOnlyThisQuerysColumns) {
    AtTypeInQuery query;
    query.SetOptionB(1);
    query.SetSqlText("SELECT company_name, city FROM customers", TRUE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    ASSERT_EQ(query.GetColumnCount(), 2);
    const ObjectID first = query.GetColumnAt(1)->GetObjectID();
    const ObjectID second = query.GetColumnAt(2)->GetObjectID();
    AtTypeInQuery other;
    const struct {
        QueryColumnRecord record;
        BOOL bMatches;
    } cases[] = {
        {{other.GetQueryId(), {}}, TRUE},  // no columns listed
        {{query.GetQueryId(), {first, second}}, TRUE},
        {{query.GetQueryId(), {first, other.GetQueryId()}}, FALSE},
        {{other.GetQueryId(), {first}}, FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(query.MatchesColumnRecord(c.record), c.bMatches);

    // A fixed column list has no columns and no statement; a procedure
    // call keeps the start of its call.
    query.SetProcedureCall(TRUE);
    query.FixColumnList();
    EXPECT_TRUE(query.IsColumnListFixed());
    EXPECT_EQ(query.GetColumnCount(), 0);
    EXPECT_EQ(Pieces(query), (std::vector<std::string>{"call "}));
}

TEST_P(TypeInQuery, TypedSqlNeedsTheUserClassesRight) {
    Governor().SetCanDirectEnterSQL(FALSE);
    AtTypeInQuery query;
    query.SetOptionB(1);
    query.SetSqlText("SELECT company_name FROM customers", TRUE);
    EXPECT_FALSE(query.Execute(FALSE, TRUE));
    EXPECT_EQ(Codes(query), (std::vector<int>{104}));
    EXPECT_EQ(query.GetFetchedRowCount(), 0u);
}

TEST_P(TypeInQuery, TheRequestTreeIsOneOpaqueSelectOfThePieces) {
    AtTypeInQuery query;
    AddPrompt(query, "Limit", 2, "5");
    query.SetSqlText("SELECT 1 WHERE 2 < ?Limit?", TRUE);
    std::unique_ptr<CRqtSpecAbstractSelect> pTree(query.BuildRequestTree(nullptr, nullptr));
    auto* pOpaque = dynamic_cast<CRqtSpecOpaqueSelect*>(pTree.get());
    ASSERT_NE(pOpaque, nullptr);
    // Outside a run with markers the answer is a literal of its type.
    EXPECT_EQ(std::string(pOpaque->GetSqlText()), "SELECT 1 WHERE 2 <  5 ");
}

// ---- stored procedures -------------------------------------------------------------------------------

class StoredProcedure : public TypeInQuery {};

TEST_P(StoredProcedure, InputAndOutputParametersGoThroughThePrompts) {
    if (!IsPostgres()) {
        // SQLite has no stored procedures: the call is refused with a reason.
        AtTypeInQuery query;
        query.SetOptionB(1);
        query.SetProcedureCall(TRUE);
        query.SetSqlText("call p(1)", TRUE);
        m_presenter.Clear();
        EXPECT_FALSE(query.Execute(FALSE, TRUE));
        EXPECT_EQ(query.GetFetchedRowCount(), 0u);
        std::string shown;
        for (const auto& box : m_presenter.Boxes()) shown += box.text + "\n";
        EXPECT_NE(shown.find("stored procedures are not offered by this database"), std::string::npos) << shown;
        return;
    }
    std::string error;
    ASSERT_TRUE(m_db.RunScript(kLineCountProcedureScript, error)) << error;
    const EngineRows want = m_oracle.Rows("SELECT count(*) FROM order_lines WHERE product_id = 3");
    ASSERT_EQ(want.size(), 1u);

    AtTypeInQuery query;
    query.SetOptionB(1);
    query.SetProcedureCall(TRUE);
    AtPromptHolder product = AddPrompt(query, "Product", 2, "3");
    AtPromptHolder label = AddPrompt(query, "Label", 3, "lines");
    AtPromptHolder lines = AddPrompt(query, "Lines", 2, "0");
    query.SetSqlText("call zel_line_count(?Product?, ?Label?, ?Lines?)", TRUE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    // The call answers no rows, and fetches none: no error is left behind.
    EXPECT_EQ(query.GetErrorList().GetCount(), 0) << ::testing::PrintToString(Codes(query));
    EXPECT_EQ(std::string(label->GetValueText()), "lines:3");
    EXPECT_EQ(std::string(lines->GetValueText()), want[0][0]);
    EXPECT_EQ(query.GetColumnCount(), 0);

    // A procedure call is prepared again at every run.
    label->SetValueText("again");
    query.Invalidate(FALSE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_EQ(std::string(label->GetValueText()), "again:3");
    EXPECT_FALSE(label->IsNullValue());

    // A missing output value marks the prompt's value missing.
    product->SetValueText("-1");
    query.Invalidate(FALSE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(label->IsNullValue());
    EXPECT_EQ(std::string(lines->GetValueText()), "0");
}

TEST_P(StoredProcedure, AProcedureNameMustBeAnIdentifier) {
    for (const char* lpszText : {"call p; drop table customers; --(1)", "call \"p\"(1)", "call (select 1)(2)"}) {
        AtTypeInQuery query;
        query.SetOptionB(1);
        query.SetProcedureCall(TRUE);
        query.SetSqlText(lpszText, TRUE);
        EXPECT_FALSE(query.Execute(FALSE, TRUE)) << lpszText;
    }
    EXPECT_FALSE(m_oracle.Rows("SELECT count(*) FROM customers").empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, TypeInQuery, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Engines, StoredProcedure, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
