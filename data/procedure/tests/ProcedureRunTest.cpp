// Stored procedures run through the procedure object on both engines: on
// PostgreSQL a procedure with input, input-output and output parameters
// hands its outputs back into the arguments passed by reference and through
// GetParameter, and a function's answer is the status; SQLite, which has no
// stored procedures, refuses with a clear reason. Expected values come from
// plain queries over the same data.
#include "../../sql/tests/SqlTestSupport.h"
#include "LineCountProcedure.h"
#include "ProcedureTestSupport.h"
#include "ZelTextIds.h"
#include "data/procedure/StoredProcedure.h"

#include <libpq-fe.h>

#include <string>

namespace {

class StoredProcedureRun : public SqlEngineTest {
protected:
    void SetUp() override {
        SqlEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_host.interactive = FALSE;
        ASSERT_TRUE(Attach());
    }

    // The single value of a plain query, on a connection of its own.
    std::string PlainValue(const std::string& sql) {
        PGconn* pConnection = BrnTestPgAdmin();
        if (pConnection == nullptr) return "no connection";
        PGresult* pResult = PQexec(pConnection, ("SET search_path = " + m_db.schema + "; " + sql).c_str());
        std::string value = PQresultStatus(pResult) == PGRES_TUPLES_OK && PQntuples(pResult) == 1
                                ? PQgetvalue(pResult, 0, 0)
                                : PQerrorMessage(pConnection);
        PQclear(pResult);
        PQfinish(pConnection);
        return value;
    }

    ProcedureCatalog m_catalog{TRUE};
};

TEST_P(StoredProcedureRun, OutputParametersComeBackThroughReferencesAndGetParameter) {
    CStoredProcedure procedure{SqlEnvironmentHandle(m_env.get())};
    if (!IsPg()) {
        procedure.SetProcedure("zel_line_count(n, label, lines)");
        VARIANT label = VARIANT::Bstr("lines"), lines;
        const auto error =
            ErrorOf([&] { procedure.Execute(VARIANT::I4(3), VARIANT::ByRef(label), VARIANT::ByRef(lines)); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, IDS_AUTOMATION_PROCEDURE_FAILED);
        EXPECT_NE(error->description.find("stored procedures are not offered by this database"), std::string::npos)
            << error->description;
        EXPECT_EQ(std::string(label.GetBstr()), "lines");
        return;
    }
    std::string error;
    ASSERT_TRUE(m_db.RunScript(kLineCountProcedureScript, error)) << error;
    const std::string want = PlainValue("SELECT count(*) FROM order_lines WHERE product_id = 3");
    ASSERT_NE(want, "0");

    // The label goes undeclared: its buffer takes what the database
    // describes, so the longer output fits.
    procedure.SetProcedure("zel_line_count(nproduct, label, nlines)", VARIANT::Bstr("READ"));
    VARIANT label = VARIANT::Bstr("ab"), lines;
    const VARIANT answer = procedure.Execute(VARIANT::I4(3), VARIANT::ByRef(label), VARIANT::ByRef(lines));
    EXPECT_EQ(answer.GetType(), VT_I4);
    EXPECT_EQ(answer.GetI4(), 0);
    ASSERT_EQ(label.GetType(), VT_BSTR);
    EXPECT_EQ(std::string(label.GetBstr()), "ab:3");
    ASSERT_EQ(lines.GetType(), VT_I4);
    EXPECT_EQ(std::to_string(lines.GetI4()), want);

    // GetParameter counts from 1; 0 reads the first too.
    for (SHORT n : {0, 1}) {
        const VARIANT first = procedure.GetParameter(n);
        ASSERT_EQ(first.GetType(), VT_I4) << n;
        EXPECT_EQ(first.GetI4(), 3);
    }
    EXPECT_EQ(std::string(procedure.GetParameter(2).GetBstr()), "ab:3");
    EXPECT_EQ(std::to_string(procedure.GetParameter(3).GetI4()), want);
    const auto beyond = ErrorOf([&] { procedure.GetParameter(4); });
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->code, IDS_AUTOMATION_NO_PROCEDURE_RESULT);

    // A second run binds its own arguments (a declared text this time): a
    // missing output is a null, and none of the first run's values stays.
    procedure.SetProcedure("zel_line_count(nproduct, VARCHAR[40] label, nlines)");
    VARIANT label2 = VARIANT::Bstr("again"), lines2 = VARIANT::I4(99);
    procedure.Execute(VARIANT::I2(-1), VARIANT::ByRef(label2), VARIANT::ByRef(lines2));
    EXPECT_EQ(label2.GetType(), VT_NULL);
    ASSERT_EQ(lines2.GetType(), VT_I4);
    EXPECT_EQ(lines2.GetI4(), 0);
}

TEST_P(StoredProcedureRun, AFunctionsAnswerIsTheStatusAndFailuresCarryTheDatabasesReason) {
    CStoredProcedure procedure{SqlEnvironmentHandle(m_env.get())};
    procedure.SetProcedure("zel_next_day(day) status");
    if (!IsPg()) {
        const auto refused = ErrorOf([&] { procedure.Execute(VARIANT::Bstr("2024-02-28")); });
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->code, IDS_AUTOMATION_PROCEDURE_FAILED);
        EXPECT_NE(refused->description.find("stored procedures are not offered by this database"), std::string::npos)
            << refused->description;
        return;
    }
    std::string error;
    ASSERT_TRUE(m_db.RunScript("CREATE FUNCTION zel_next_day(d date) RETURNS date LANGUAGE sql AS "
                               "$$ SELECT d + 1 $$",
                               error))
        << error;
    COleDateTime day;
    day.SetDate(2024, 2, 28);
    VARIANT status;
    const auto run = ErrorOf([&] { status = procedure.Execute(VARIANT::Date(static_cast<DATE>(day))); });
    ASSERT_FALSE(run) << run->description;
    ASSERT_EQ(status.GetType(), VT_BSTR);
    EXPECT_EQ(std::string(status.GetBstr()), PlainValue("SELECT DATE '2024-02-28' + 1"));
    // The status is the last listed parameter.
    EXPECT_EQ(std::string(procedure.GetParameter(2).GetBstr()), std::string(status.GetBstr()));

    // The database's refusal reaches the client with its text; the object
    // runs again afterwards.
    procedure.SetProcedure("zel_no_such_procedure(a)");
    const auto failed = ErrorOf([&] { procedure.Execute(VARIANT::I4(1)); });
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, IDS_AUTOMATION_PROCEDURE_FAILED);
    EXPECT_NE(failed->description.find("zel_no_such_procedure"), std::string::npos) << failed->description;
    const auto early = ErrorOf([&] { procedure.GetParameter(1); });
    ASSERT_TRUE(early);
    EXPECT_EQ(early->code, IDS_AUTOMATION_NO_PROCEDURE_RESULT);

    // A text argument goes as text, which the database reads as a date.
    procedure.SetProcedure("zel_next_day(day) status");
    EXPECT_EQ(std::string(procedure.Execute(VARIANT::Bstr("2023-12-31")).GetBstr()),
              PlainValue("SELECT DATE '2023-12-31' + 1"));
}

SQL_ENGINES_INSTANTIATE(StoredProcedureRun);

}  // namespace
