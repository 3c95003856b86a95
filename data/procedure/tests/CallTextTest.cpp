// The procedure object without a database: the call text its declarations
// make, the texts it refuses before any SQL is sent, and the automation
// errors of naming and binding.
#include "ProcedureTestSupport.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "data/procedure/AutomationCallScope.h"
#include "data/procedure/StoredProcedure.h"
#include "data/procedure/VarParam.h"

#include <string>
#include <vector>

namespace {

// "type/length" of each listed parameter, "S" marking the status.
std::vector<std::string> Params(const CStoredProcedure& procedure) {
    std::vector<std::string> out;
    const CParamList& list = procedure.GetParamList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* p = static_cast<const CVarParam*>(list.GetNext(pos));
        out.push_back(std::to_string(p->GetDeclaredType()) + "/" + std::to_string(p->GetDeclaredLength()) +
                      (p->IsStatus() ? "S" : ""));
    }
    return out;
}

TEST(StoredProcedureCallText, IsBuiltFromTheDeclarations) {
    const std::string exact(256 - 8, 'x');   // after "CHAR[5] ": 256 characters in all
    const std::string over(257 - 8, 'x');
    const struct {
        std::string text;
        const char* call;
        std::vector<std::string> params;
        BOOL status;
    } cases[] = {
        {"proc", "call proc", {}, FALSE},
        {"proc()", "call proc", {}, FALSE},
        {"proc( )", "call proc", {}, FALSE},
        {"proc(CHAR[10], VARCHAR[20] x)", "call proc(:P0 ,:P1  X)", {"1/10", "2/20"}, FALSE},
        {"sales.Proc(in_a, LONGVARCHAR[4000] b)", "call sales.Proc(:P0 IN_A,:P1  B)", {"0/0", "3/4000"}, FALSE},
        {"proc(CHAR[10] a) status", "call proc(:P0  A) RETURNING :STATUS", {"1/10", "0/0S"}, TRUE},
        {"proc() status", "call proc() RETURNING :STATUS", {"0/0S"}, TRUE},
        {"proc(a) Returning :Status", "call proc(:P0 A) RETURNING :STATUS", {"0/0", "0/0S"}, TRUE},
        // Without ']' the parameter still counts, with length 0.
        {"proc(CHAR[10 a)", "call proc(:P0 )", {"1/0"}, FALSE},
        // A declaration of 256 characters is kept; a longer one ends the
        // list, with those after it.
        {"proc(CHAR[5] " + exact + ")", nullptr, {"1/5"}, FALSE},
        {"proc(a, CHAR[5] " + over + ", b)", "call proc(:P0 A)", {"0/0"}, FALSE},
        // Without ')' the call ends where the declarations end.
        {"proc(CHAR[5] a, b", "call proc(:P0  A", {"1/5"}, FALSE},
        // Other words after the list follow it.
        {"proc(a) with recompile", "call proc(:P0 A) WITH RECOMPILE", {"0/0"}, FALSE},
        {"proc() with recompile", "call proc() WITH RECOMPILE", {}, FALSE},
    };
    for (const auto& c : cases) {
        CStoredProcedure procedure{SqlEnvironmentHandle()};
        ASSERT_FALSE(ErrorOf([&] { procedure.SetProcedure(c.text.c_str()); })) << c.text;
        const std::string call = c.call != nullptr ? c.call : "call proc(:P0  " + std::string(exact.size(), 'X') + ")";
        EXPECT_EQ(std::string(procedure.GetCallText()), call) << c.text;
        EXPECT_EQ(Params(procedure), c.params) << c.text;
        EXPECT_EQ(procedure.HasStatus(), c.status) << c.text;
        // The procedure text keeps the client's case.
        EXPECT_EQ(std::string(procedure.GetProcedureText()), c.text);
    }
}

TEST(StoredProcedureCallText, ModesAndTypeWordsAreChecked) {
    CStoredProcedure procedure{SqlEnvironmentHandle()};
    for (const VARIANT& mode : {VARIANT::Bstr("READ"), VARIANT::Bstr("write"), VARIANT::Missing(), VARIANT::I4(7)})
        EXPECT_FALSE(ErrorOf([&] { procedure.SetProcedure("proc(a)", mode); }));

    const auto badMode = ErrorOf([&] { procedure.SetProcedure("proc(a)", VARIANT::Bstr("DELETE")); });
    ASSERT_TRUE(badMode);
    EXPECT_EQ(badMode->code, IDS_AUTOMATION_BAD_ARGUMENT);
    EXPECT_EQ(badMode->description, "DELETE");

    for (const char* lpszText : {"proc(DATE[8] a)", "proc(a, INT[8] b)", "proc(x CHAR[8])"}) {
        const auto badType = ErrorOf([&] { procedure.SetProcedure(lpszText); });
        ASSERT_TRUE(badType) << lpszText;
        EXPECT_EQ(badType->code, IDS_AUTOMATION_BAD_PARAMETER_TYPE) << lpszText;
        EXPECT_EQ(badType->description, ZelGetString(IDS_AUTOMATION_BAD_PARAMETER_TYPE));
        // The half-built procedure is forgotten: nothing runs.
        EXPECT_TRUE(procedure.GetCallText().IsEmpty());
        EXPECT_TRUE(procedure.GetParamList().IsEmpty());
    }
}

TEST(StoredProcedureCallText, TextsThatWouldPutOtherSqlInTheCallAreRefused) {
    CStoredProcedure procedure{SqlEnvironmentHandle()};
    for (const char* lpszText :
         {"proc; drop table customers", "\"proc\"(a)", "(select 1)(a)", "1proc(a)", "a.b.c(a)",
          "proc(a); delete from customers; --)", "proc(a'--)", "proc(CHAR[5] a||b)", "proc(a) ; drop table t",
          "proc(a(1))"}) {
        const auto error = ErrorOf([&] { procedure.SetProcedure(lpszText); });
        ASSERT_TRUE(error) << lpszText;
        EXPECT_EQ(error->code, IDS_AUTOMATION_BAD_PROCEDURE_TEXT) << lpszText;
        EXPECT_NE(error->description.find(lpszText), std::string::npos) << error->description;
        EXPECT_TRUE(procedure.GetCallText().IsEmpty()) << lpszText;
    }
    // With no procedure named (also by an empty text), a run says so.
    for (const char* lpszText : {"proc(a'--)", ""}) {
        ErrorOf([&] { procedure.SetProcedure(lpszText); });
        const auto run = ErrorOf([&] { procedure.Execute(); });
        ASSERT_TRUE(run);
        EXPECT_EQ(run->code, IDS_AUTOMATION_NO_PROCEDURE);
    }
}

TEST(StoredProcedureCallText, ArgumentsAreBoundOnlyForAClassThatMayEnterSql) {
    ProcedureCatalog catalog(FALSE);
    CStoredProcedure procedure{SqlEnvironmentHandle()};
    procedure.SetProcedure("proc(a, b) status");

    const auto refused = ErrorOf([&] { procedure.Execute(VARIANT::I4(1)); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, IDS_AUTOMATION_PROCEDURE_FAILED);
    EXPECT_EQ(refused->description, ZelGetString(IDS_PROCEDURE_RIGHT_REFUSED));

    catalog.SetMayEnterSql(TRUE);
    const struct {
        std::vector<VARIANT> arguments;
        int bound;   // arguments bound before the refused one
    } cases[] = {
        // A currency, a truth value by value: not passed.
        {{VARIANT::I4(1), VARIANT::Currency(10000)}, 1},
        {{VARIANT::Bool(TRUE)}, 0},
        // More arguments than parameters: the status takes none.
        {{VARIANT::I4(1), VARIANT::Bstr("x"), VARIANT::I4(3)}, 2},
    };
    for (const auto& c : cases) {
        std::vector<VARIANT> a = c.arguments;
        a.resize(15, VARIANT::Missing());
        const auto error = ErrorOf([&] {
            procedure.Execute(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
                              a[14]);
        });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, IDS_AUTOMATION_BAD_ARGUMENT);
        EXPECT_EQ(error->description,
                  ZelInsertTexts(ZelGetString(IDS_AUTOMATION_BAD_ARGUMENT), std::to_string(c.bound).c_str()));
    }

    // A truth value and a currency by reference pass (as the database takes
    // them); binding stops at the first missing argument, so what follows it
    // is not looked at. Without a database the run itself then fails.
    VARIANT flag = VARIANT::Bool(TRUE);
    const auto run = ErrorOf([&] { procedure.Execute(VARIANT::ByRef(flag), VARIANT::Missing(), VARIANT::Currency(1)); });
    ASSERT_TRUE(run);
    EXPECT_EQ(run->code, IDS_AUTOMATION_PROCEDURE_FAILED);

    // No values before a successful run.
    const auto early = ErrorOf([&] { procedure.GetParameter(1); });
    ASSERT_TRUE(early);
    EXPECT_EQ(early->code, IDS_AUTOMATION_NO_PROCEDURE_RESULT);
}

TEST(StoredProcedureCallText, AMemberIsRefusedWhileAnotherIsUnderWay) {
    ProcedureCatalog catalog(TRUE);
    CStoredProcedure procedure{SqlEnvironmentHandle()};
    procedure.SetProcedure("proc(a)");
    {
        // Another member waits (and dispatches messages) meanwhile.
        AutomationCallScope waiting;
        const auto busy = ErrorOf([&] { procedure.Execute(VARIANT::I4(1)); });
        ASSERT_TRUE(busy);
        EXPECT_EQ(busy->code, IDS_AUTOMATION_BUSY);
        const auto create = ErrorOf([&] { GetCreateStoredProcedure(); });
        ASSERT_TRUE(create);
        EXPECT_EQ(create->code, IDS_AUTOMATION_BUSY);
    }
    // Once it has ended, members run again (and this one, without a
    // database, fails in the run), also after a refused one.
    const auto run = ErrorOf([&] { procedure.Execute(VARIANT::I4(1)); });
    ASSERT_TRUE(run);
    EXPECT_EQ(run->code, IDS_AUTOMATION_PROCEDURE_FAILED);
    EXPECT_EQ(run->description, ZelGetString(IDS_AUTOMATION_PROCEDURE_FAILED));
}

}  // namespace
