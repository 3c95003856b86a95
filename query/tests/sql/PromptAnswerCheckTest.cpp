// Answers that reach a query without the run-time dialog (given in code,
// attached to the query, typed into a statement's prompt references, picked
// several at once) pass the dialog's checks before any SQL is built: a
// number must be a number, a date a date, a text must fit where it is
// shown. A refused answer stops the run with the prompt's error, which
// names the prompt and the answer; a run the database refuses reports the
// database's reason in the query's own error list. On SQLite and
// PostgreSQL.
#include "EngineQueryFixture.h"

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "AtExprPromptToken.h"
#include "AtFilePickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "AtTypeInQuery.h"
#include "QueryPromptRun.h"
#include "TextUtils.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "data/errors/QueryExeError.h"

using namespace sqlq;

namespace {

class PromptAnswerCheck : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Governor().SetCanDirectEnterSQL(TRUE);
    }

    static AtPromptHolder TypeIn(const char* lpszName, int nType) {
        AtPromptHolder holder(new AtTypeInPrompt);
        holder->SetName(lpszName);
        holder->SetDataType(nType);
        return holder;
    }

    // Company name and credit limit of the customers whose limit is above
    // the number prompt's answer.
    AtPromptHolder BuildCreditAbove(AtPowerQuery& query) {
        AtPromptHolder minimum = TypeIn("Minimum credit", 2);
        query.SetOptionB(1);
        AtQCol* pName = AddColumn(query, "Customers", "Company Name");
        AtQCol* pLimit = AddColumn(query, "Customers", "Credit Limit");
        query.SetColumnSort(pName, 1, 1);
        query.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pLimit), Tok(TokId::GreaterThan),
                                                             new AtExprPromptToken(minimum)}),
                              TRUE);
        return minimum;
    }

    // The orders whose date lies between the answers of two prompts "From"
    // and "To" of the data type.
    std::pair<AtPromptHolder, AtPromptHolder> BuildOrdersBetween(AtPowerQuery& query, int nType) {
        AtPromptHolder from = TypeIn("From", nType);
        AtPromptHolder to = TypeIn("To", nType);
        query.SetOptionB(1);
        AtQCol* pId = AddColumn(query, "Orders", "Order Id");
        AtQCol* pDate = AddColumn(query, "Orders", "Order Date");
        query.SetColumnSort(pId, 1, 1);
        query.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pDate), Tok(TokId::Between),
                                                             new AtExprPromptToken(from), Tok(TokId::And),
                                                             new AtExprPromptToken(to)}),
                              TRUE);
        return {from, to};
    }

    // The one error of the query, which must be the prompt's refusal; its
    // text.
    static std::string RefusalText(AtQuery& query) {
        CObList& errors = query.GetErrorList();
        if (errors.GetCount() != 1) return "errors " + ::testing::PrintToString(Codes(query));
        const auto* pError = static_cast<const QueryExeError*>(errors.GetHead());
        if (pError->GetCodeValue() != QueryErrorCode::PromptAnswerRefused)
            return "error " + std::to_string(pError->GetCodeValue()) + ": " + std::string(pError->MessageText());
        return std::string(pError->MessageText());
    }

    static std::string Refused(const char* lpszPrompt, const char* lpszAnswer, UINT nForm) {
        return Message(IDS_PROMPT_ANSWER_NOT_OF_TYPE, {lpszPrompt, lpszAnswer, ZelGetString(nForm)});
    }

    static std::string Message(UINT nId, std::initializer_list<CString> inserts) {
        CStringList list;
        for (const CString& insert : inserts) list.AddTail(insert);
        CString text;
        FormatStrings(text, nId, list);
        return std::string(text);
    }
};

// Every road an answer takes without the dialog, with an answer the dialog
// refuses: the run stops before any SQL is built, with the prompt's error.
TEST_P(PromptAnswerCheck, ABadAnswerOnAnyRoadStopsTheRunWithThePromptsError) {
    struct Road {
        const char* name;
        std::function<std::unique_ptr<AtQuery>()> build;  // the query with its answers given
        std::string want;
    };
    const std::vector<Road> roads = {
        {"a number answered in code",
         [this] {
             auto query = std::make_unique<AtPowerQuery>();
             BuildCreditAbove(*query);
             EXPECT_TRUE(AnswerQueryPrompts(*query, {"1 OR 1=1"}));
             return std::unique_ptr<AtQuery>(std::move(query));
         },
         Refused("Minimum credit", "1 OR 1=1", IDS_PROMPT_ANSWER_FORM_NUMBER)},
        {"a number set on the prompt",
         [this] {
             auto query = std::make_unique<AtPowerQuery>();
             BuildCreditAbove(*query)->SetValueText("12,5x");
             return std::unique_ptr<AtQuery>(std::move(query));
         },
         Refused("Minimum credit", "12,5x", IDS_PROMPT_ANSWER_FORM_NUMBER)},
        {"a number in typed SQL",
         [] {
             auto query = std::make_unique<AtTypeInQuery>();
             query->SetOptionB(1);
             AddQueryPrompt(*query, "Minimum", 2, "1 OR 1=1");
             query->SetSqlText("SELECT company_name FROM customers WHERE credit_limit > ?Minimum?", TRUE);
             return std::unique_ptr<AtQuery>(std::move(query));
         },
         Refused("Minimum", "1 OR 1=1", IDS_PROMPT_ANSWER_FORM_NUMBER)},
        {"a date in a BETWEEN",
         [this] {
             auto query = std::make_unique<AtPowerQuery>();
             BuildOrdersBetween(*query, 4);
             EXPECT_TRUE(AnswerQueryPrompts(*query, {"2021-01-01", "2021-03-31' OR '1'='1"}));
             return std::unique_ptr<AtQuery>(std::move(query));
         },
         Refused("To", "2021-03-31' OR '1'='1", IDS_PROMPT_ANSWER_FORM_DATE)},
        {"a number among several picked values",
         [this] {
             auto* pPick = new AtFilePickListPrompt;
             AtPromptHolder limits(pPick);
             limits->SetName("Limits");
             limits->SetDataType(2);
             CStringArray values;
             values.Add("30000");
             values.Add("1 OR 1=1");
             pPick->SetPickValues(values, values);
             auto query = std::make_unique<AtPowerQuery>();
             query->SetOptionB(1);
             AddColumn(*query, "Customers", "Company Name");
             AtQCol* pLimit = AddColumn(*query, "Customers", "Credit Limit");
             query->SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pLimit), Tok(TokId::In),
                                                                   Tok(TokId::LeftParen), new AtExprPromptToken(limits),
                                                                   Tok(TokId::RightParen)}),
                                    TRUE);
             EXPECT_TRUE(AnswerQueryPrompts(*query, {"30000,1 OR 1=1"}));
             EXPECT_TRUE(limits->IsMultiSelect());
             return std::unique_ptr<AtQuery>(std::move(query));
         },
         Refused("Limits", "1 OR 1=1", IDS_PROMPT_ANSWER_FORM_NUMBER)},
        {"a date-time in code",
         [this] {
             auto query = std::make_unique<AtPowerQuery>();
             auto [from, to] = BuildOrdersBetween(*query, 6);
             from->SetValueText("2021-01-01 00:00:00");
             to->SetValueText("2021-01-01 9:5:00");
             return std::unique_ptr<AtQuery>(std::move(query));
         },
         Refused("To", "2021-01-01 9:5:00", IDS_PROMPT_ANSWER_FORM_DATETIME)},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        std::unique_ptr<AtQuery> query = road.build();
        EXPECT_FALSE(query->Execute(FALSE, TRUE));
        EXPECT_EQ(RefusalText(*query), road.want);
        EXPECT_EQ(query->GetFetchedRowCount(), 0u);
    }
}

// With a user, the refusal is shown at once and the run stops.
TEST_P(PromptAnswerCheck, WithAUserTheRefusalIsShownAtOnce) {
    m_app.SetInteractive(TRUE);
    AtPowerQuery query;
    BuildCreditAbove(query)->SetValueText("1 OR 1=1");
    m_presenter.Clear();
    EXPECT_FALSE(query.Execute(FALSE, TRUE));
    std::string shown;
    for (const auto& box : m_presenter.Boxes()) shown += box.text + "\n";
    EXPECT_EQ(shown, Refused("Minimum credit", "1 OR 1=1", IDS_PROMPT_ANSWER_FORM_NUMBER) + "\n");
    EXPECT_EQ(query.GetFetchedRowCount(), 0u);
}

// What the dialog accepts passes on the other roads too, in the form the
// dialog stores: a date with two-digit month and day, a number with a
// point (under a locale whose decimal separator is a comma as well).
TEST_P(PromptAnswerCheck, AnswersTheDialogAcceptsRunInItsStoredForm) {
    AtPowerQuery orders;
    auto [from, to] = BuildOrdersBetween(orders, 4);
    ASSERT_TRUE(AnswerQueryPrompts(orders, {"2021-1-1", "2021-3-31"}));
    ASSERT_TRUE(orders.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(orders));
    EXPECT_EQ(std::string(from->GetValueText()), "2021-01-01");
    EXPECT_EQ(std::string(to->GetValueText()), "2021-03-31");
    const EngineRows wantOrders = m_oracle.Rows(
        "SELECT order_id, order_date FROM orders WHERE order_date BETWEEN ? AND ? ORDER BY order_id",
        {"2021-01-01", "2021-03-31"});
    ASSERT_FALSE(wantOrders.empty());
    EXPECT_EQ(AllRows(orders).size(), wantOrders.size());

    const CString previous = PrefGetDecimalSeparator();
    struct Restore {
        CString separator;
        ~Restore() { PrefSetDecimalSeparator(separator); }
    } restore{previous};
    PrefSetDecimalSeparator(",");
    // A comma in the answer of a one-value prompt is the decimal separator,
    // set on the prompt or given in an answer list (which once kept only
    // 28757 of it, and so the customer whose limit is 28757.11).
    const EngineRows want = m_oracle.Rows(
        "SELECT company_name, credit_limit FROM customers WHERE credit_limit > 28757.5 ORDER BY company_name");
    ASSERT_FALSE(want.empty());
    for (const bool bList : {false, true}) {
        SCOPED_TRACE(bList ? "answer list" : "set on the prompt");
        AtPowerQuery credit;
        AtPromptHolder minimum = BuildCreditAbove(credit);
        if (bList)
            ASSERT_TRUE(AnswerQueryPrompts(credit, {"28757,5"}));
        else
            minimum->SetValueText("28757,5");
        ASSERT_TRUE(credit.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(credit));
        EXPECT_EQ(std::string(minimum->GetValueText()), "28757.5");
        EXPECT_TRUE(SameRows(FetchedRows(credit), want));
    }
}

// A text shown as a column has the room of a text column without a
// declared length: an answer that does not fit is refused with a message,
// never cut.
TEST_P(PromptAnswerCheck, ATextAnswerTooLongForItsColumnIsRefusedNotCut) {
    AtPromptHolder note = TypeIn("Note", 3);
    AtPowerQuery query;
    query.SetOptionB(1);
    AtQCol* pName = AddColumn(query, "Customers", "Company Name");
    query.SetColumnSort(pName, 1, 1);
    auto* pNote = new AtQCol(MakeExpr(AtExpr::KindCalculation, {new AtExprPromptToken(note)}));
    query.AddColumn(pNote, -1, FALSE, FALSE);
    pNote->AddPlacement(0, nullptr);

    const std::string fits(4000, 'x');
    note->SetValueText(fits.c_str());
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const EngineRows rows = FetchedRows(query);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][1], fits);

    const std::string tooLong = std::string(4001, 'y');
    note->SetValueText(tooLong.c_str());
    query.Invalidate(FALSE);
    EXPECT_FALSE(query.Execute(FALSE, TRUE));
    const std::string want = Message(IDS_PROMPT_ANSWER_TOO_LONG, {"Note", "4001", "4000"});
    CObList& errors = query.GetErrorList();
    ASSERT_EQ(errors.GetCount(), 1);
    EXPECT_EQ(static_cast<const QueryExeError*>(errors.GetHead())->GetCodeValue(), QueryErrorCode::PromptAnswerRefused);
    EXPECT_EQ(std::string(static_cast<const QueryExeError*>(errors.GetHead())->MessageText()), want);
}

// A statement the database refuses fails the run with the database's own
// reason in the query's error list (the environment keeps none of it).
TEST_P(PromptAnswerCheck, ARunTheDatabaseRefusesReportsWhyInTheQuerysErrors) {
    AtTypeInQuery query;
    query.SetOptionB(1);
    AddQueryPrompt(query, "Minimum", 2, "1");
    query.SetSqlText("SELECT company_name FROM customers WHERE no_such_column > ?Minimum?", TRUE);
    // What a statement outside any run left there is not this run's reason.
    m_env->GetErrorList().AddTail(new QueryBrnError(-1, "stale", "stale"));
    EXPECT_FALSE(query.Execute(FALSE, TRUE));
    CObList& errors = query.GetErrorList();
    ASSERT_EQ(errors.GetCount(), 1) << ::testing::PrintToString(Codes(query));
    const auto* pError = static_cast<const QueryExeError*>(errors.GetHead());
    EXPECT_EQ(pError->GetCodeValue(), QueryErrorCode::DatabaseLayer);
    // The full text (the second argument) holds the database's explanation.
    ASSERT_EQ(pError->GetArgumentCount(), 2);
    const std::string details(pError->GetArguments()[1]);
    EXPECT_NE(details.find("no_such_column"), std::string::npos) << details;
    EXPECT_EQ(m_env->GetErrorList().GetCount(), 0);
}

// A statement that fails while it runs, on its first row or on its last
// (PostgreSQL when it is opened, SQLite when it is opened or fetched from),
// fails the run, however many rows came before, and leaves the database's
// reason in the query's error list; a later fetch fails too.
TEST_P(PromptAnswerCheck, AStatementFailingWhileItRunsFailsTheRunAndReportsWhyInTheQuerysErrors) {
    for (const char* lpszSql :
         {"SELECT abs(-9223372036854775807 - 1) AS v",
          "SELECT CASE WHEN order_id = (SELECT max(order_id) FROM orders) THEN abs(-9223372036854775807 - 1) "
          "ELSE order_id END AS v FROM orders ORDER BY order_id"}) {
        SCOPED_TRACE(lpszSql);
        AtTypeInQuery query;
        query.SetOptionB(1);
        query.SetSqlText(lpszSql, TRUE);
        // All rows in one run: the failure comes after rows were delivered.
        query.SetIncrementalRetrieval(0);
        EXPECT_FALSE(query.Execute(FALSE, TRUE));
        EXPECT_FALSE(query.FetchRows(query.GetFetchedRowCount()));
        CObList& errors = query.GetErrorList();
        ASSERT_EQ(errors.GetCount(), 1) << ::testing::PrintToString(Codes(query));
        EXPECT_EQ(static_cast<const QueryExeError*>(errors.GetHead())->GetCodeValue(), QueryErrorCode::DatabaseLayer);
        EXPECT_EQ(m_env->GetErrorList().GetCount(), 0);
    }
}

// Fetched batch by batch, a failure in a later batch fails the fetch of all
// rows too, not only the batch's own fetch.
TEST_P(PromptAnswerCheck, AFailureInALaterBatchFailsTheFetchOfAllRows) {
    AtTypeInQuery query;
    query.SetOptionB(1);
    query.SetSqlText("SELECT CASE WHEN order_id = (SELECT max(order_id) FROM orders) THEN abs(-9223372036854775807 - 1) "
                     "ELSE order_id END AS v FROM orders ORDER BY order_id",
                     TRUE);
    query.SetIncrementalRetrieval(1);
    if (!query.Execute(FALSE, TRUE)) {
        // PostgreSQL refuses the statement when it is opened: nothing was fetched.
        EXPECT_EQ(query.GetFetchedRowCount(), 0u);
        return;
    }
    EXPECT_GT(query.GetFetchedRowCount(), 0u);
    DWORD dwLast = 0;
    EXPECT_FALSE(query.FetchAllRows(dwLast));
    EXPECT_EQ(static_cast<const QueryExeError*>(query.GetErrorList().GetHead())->GetCodeValue(),
              QueryErrorCode::DatabaseLayer);
}

INSTANTIATE_TEST_SUITE_P(Engines, PromptAnswerCheck, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
