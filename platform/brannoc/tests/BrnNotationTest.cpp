// The notation's statements through the layer on both engines: the text
// the engine is given has the expected shape, and the rows are the rows the
// data holds (written out by hand from the data below, never taken from a
// run).
//
// Data: "SALES"(REGION, PROD, YR, AMT, D) = (E,a,2020,10,2020-01-15),
// (E,a,2021,20,2021-03-01), (E,b,2020,5,2020-07-04), (W,a,2020,7,2020-02-29),
// (W,b,2021,3,2021-12-31), (W,b,2021,NULL,NULL); "A"(K) = 1, 2;
// "B"(K) = 2, 3; RT(C1, BI_RETAIN_ORDER) = ('b',2), ('a',1).
#include "BrnNotationFixture.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct NotationCase {
    NotationCase(const char* n, std::string s, std::vector<std::string> sl, std::vector<std::string> pg, Rows r,
                 bool o = false, std::vector<std::string> p = {})
        : name(n), sql(std::move(s)), sqliteShape(std::move(sl)), pgShape(std::move(pg)), rows(std::move(r)), ordered(o),
          params(std::move(p)) {}
    const char* name;
    std::string sql;
    std::vector<std::string> sqliteShape;   // fragments of the SQLite text
    std::vector<std::string> pgShape;       // fragments of the PostgreSQL text
    Rows rows;
    bool ordered;                           // rows in this order (else as a set)
    std::vector<std::string> params;        // text values of :P1, :P2, ...
};

const std::string F = " FROM \"SALES\" T1";

std::vector<NotationCase> PlainCases() {
    return {
        {"1 order with nulls placed",
         "SELECT T1.\"REGION\" AS c1,T1.\"AMT\" AS c2" + F + " WHERE (T1.\"AMT\" > 5) ORDER BY c1 ASC,c2 DESC",
         {"ORDER BY c1 ASC, c2 DESC"},
         {"ORDER BY c1 ASC NULLS FIRST, c2 DESC NULLS LAST"},
         {{"E", "20"}, {"E", "10"}, {"W", "7"}},
         true},
        {"2 database aggregates",
         "SELECT T1.\"REGION\" AS c1,SUM(T1.\"AMT\") AS c2,COUNT(*) AS c3" + F +
             "\nGROUP BY T1.\"REGION\"\nORDER BY c1 ASC",
         {"SUM(T1.\"AMT\") AS c2, COUNT(*) AS c3", "GROUP BY T1.\"REGION\""},
         {"GROUP BY T1.\"REGION\" ORDER BY c1 ASC NULLS FIRST"},
         {{"E", "35", "3"}, {"W", "10", "3"}},
         true},
        {"3 distinct aggregates",
         "SELECT COUNT(DISTINCT T1.\"PROD\") AS c1,SUM(DISTINCT T1.\"YR\") AS c2" + F,
         {"COUNT(DISTINCT T1.\"PROD\")"},
         {"SUM(DISTINCT T1.\"YR\")"},
         {{"2", "4041"}}},
        {"18 derived tables by their names",
         "SELECT c3 AS c3,c6 AS c6 FROM (SELECT T1.\"REGION\" AS c5,SUM(T1.\"AMT\") AS c6" + F +
             " GROUP BY T1.\"REGION\") D1,\n     (SELECT T1.\"REGION\" AS c3,T1.\"AMT\" AS c4" + F +
             ") D2 WHERE ((c3 = c5) or ((c3 IS NULL) and (c5 IS NULL)))",
         {"((c3 = c5) OR ((c3 IS NULL) AND (c5 IS NULL)))"},
         {") D1, (SELECT"},
         {{"E", "35"}, {"E", "35"}, {"E", "35"}, {"W", "10"}, {"W", "10"}, {"W", "10"}}},
        {"19 full outer join",
         "SELECT T1.\"K\" AS c1,T2.\"K\" AS c2 FROM (\"A\" T1 full outer join \"B\" T2 ON T1.\"K\" = T2.\"K\")",
         {"(\"A\" T1 FULL OUTER JOIN \"B\" T2 ON T1.\"K\" = T2.\"K\")"},
         {"FULL OUTER JOIN"},
         {{"1", "NULL"}, {"2", "2"}, {"NULL", "3"}}},
        {"20 like is case-sensitive",
         "SELECT T1.\"PROD\" AS c1" + F + " WHERE (T1.\"PROD\" LIKE 'a%')",
         {"WHERE (T1.\"PROD\" LIKE 'a%')"},
         {"LIKE 'a%' ESCAPE ''"},
         {{"a"}, {"a"}, {"a"}}},
        {"20 like with another case",
         "SELECT T1.\"PROD\" AS c1" + F + " WHERE (T1.\"PROD\" LIKE 'A%')",
         {"LIKE 'A%'"},
         {"LIKE 'A%' ESCAPE ''"},
         {}},
        {"21 like through a marker",
         "SELECT T1.\"PROD\" AS c1" + F + " WHERE (T1.\"PROD\" LIKE :P1)",
         {"LIKE ?1"},
         {"LIKE $1 ESCAPE ''"},
         {{"b"}, {"b"}, {"b"}},
         false,
         {"%b%"}},
        {"22 number marker",
         "SELECT T1.\"AMT\" AS c1" + F + " WHERE (T1.\"YR\" = :P1)",
         {"(T1.\"YR\" = ?1)"},
         {"(T1.\"YR\" = $1)"},
         {{"20"}, {"3"}, {"NULL"}},
         false,
         {"2021"}},
        {"23 typed null",
         "SELECT case 1 when 2 then DATE '1995-04-09' end AS c1" + F,
         {"CASE 1 WHEN 2 THEN '1995-04-09' END"},
         {"CASE 1 WHEN 2 THEN DATE '1995-04-09' END"},
         {{"NULL"}, {"NULL"}, {"NULL"}, {"NULL"}, {"NULL"}, {"NULL"}}},
        {"23 date literal",
         "SELECT T1.\"AMT\" AS c1" + F + " WHERE (T1.\"D\" >= DATE '2021-01-01')",
         {"(T1.\"D\" >= '2021-01-01')"},
         {"(T1.\"D\" >= DATE '2021-01-01')"},
         {{"20"}, {"3"}}},
        {"24 date arithmetic",
         "SELECT extract(YEAR FROM T1.\"D\") AS c1,T1.\"D\" + INTERVAL '30' AS c2,T1.\"D\" - DATE '2020-01-01' AS c3" + F +
             " WHERE (T1.\"AMT\" = 10)",
         {"CAST(strftime('%Y',T1.\"D\") AS INTEGER)", "z_dateadd(T1.\"D\",30.0)", "julianday(T1.\"D\") - julianday('2020-01-01')"},
         {"EXTRACT(YEAR FROM T1.\"D\")", "CAST(T1.\"D\" + INTERVAL '30 days' AS DATE)",
          "((T1.\"D\" - DATE '2020-01-01') * INTERVAL '1 day')"},
         {{"2020", "2020-02-14", "14 days 00:00:00.000"}}},
        {"25 division",
         "SELECT T1.\"AMT\" / 4 AS c1,T1.\"AMT\" / 0 AS c2" + F + " WHERE (T1.\"AMT\" = 10)",
         {"CAST(T1.\"AMT\" AS REAL) / 4"},
         {"CAST(T1.\"AMT\" AS numeric) / NULLIF(4, 0)"},
         {{"2.5", "NULL"}}},
        {"26 string functions",
         "SELECT char_length(T1.\"PROD\") AS c1,POSITION('b' IN T1.\"PROD\") AS c2,substring(T1.\"REGION\" from 1 for 1) AS c3,"
         "upper(T1.\"PROD\") || T1.\"REGION\" AS c4" + F + " WHERE (T1.\"AMT\" = 5)",
         {"length(T1.\"PROD\")", "instr(T1.\"PROD\",'b')", "substr(T1.\"REGION\",1,1)"},
         {"char_length(T1.\"PROD\")", "POSITION('b' IN T1.\"PROD\")", "substring(T1.\"REGION\" from 1 for 1)"},
         {{"1", "1", "E", "BE"}}},
        {"27 rounding modes",
         "SELECT round(T1.\"AMT\" / 3,1,0) AS c1,round(T1.\"AMT\" / 3,1,1) AS c2,round(T1.\"AMT\" / 3,1,2) AS c3,"
         "round(T1.\"AMT\" / 3,1,3) AS c4" + F + " WHERE (T1.\"AMT\" = 20)",
         {"round(CAST(T1.\"AMT\" AS REAL) / 3,1,0)"},
         {"round(CAST(CAST(T1.\"AMT\" AS numeric) / NULLIF(3, 0) AS numeric),1)", "trunc("},
         {{"6.7", "6.7", "6.6", "6.6"}}},
        {"28 greater than any",
         "SELECT T1.\"AMT\" AS c1" + F + " WHERE (T1.\"AMT\" > ANY (SELECT T2.\"K\" AS c9 FROM \"B\" T2))",
         {"CASE WHEN EXISTS (SELECT 1 FROM (SELECT T2.\"K\" AS _k FROM \"B\" T2) _q WHERE T1.\"AMT\" > _q._k)"},
         {"T1.\"AMT\" > ANY (SELECT"},
         {{"10"}, {"20"}, {"5"}, {"7"}, {"3"}}},
        {"28 different from all",
         "SELECT T1.\"AMT\" AS c1" + F + " WHERE (T1.\"AMT\" <> ALL (SELECT T2.\"K\" AS c9 FROM \"B\" T2))",
         {"T1.\"AMT\" NOT IN (SELECT"},
         {"T1.\"AMT\" <> ALL (SELECT"},
         {{"10"}, {"20"}, {"5"}, {"7"}}},
        {"29 empty in list",
         "SELECT T1.\"AMT\" AS c1" + F + " WHERE (T1.\"PROD\" IN ())",
         {"IN ()"},
         {"WHERE ((1 = 0))"},
         {}},
        {"30 pass-through leaf",
         "SELECT {coalesce(T1.\"AMT\",0)} AS c1" + F,
         {"SELECT coalesce(T1.\"AMT\",0) AS c1"},
         {"SELECT coalesce(T1.\"AMT\",0) AS c1"},
         {{"10"}, {"20"}, {"5"}, {"7"}, {"3"}, {"0"}}},
        {"30 braced statement",
         "{select count(*) from \"SALES\"}",
         {"select count(*) from \"SALES\""},
         {"select count(*) from \"SALES\""},
         {{"6"}}},
        {"35 not over and",
         "SELECT T1.\"AMT\" AS c1" + F + " WHERE (not ((T1.\"AMT\" > 5) and (T1.\"REGION\" = 'E')))",
         {"NOT ((T1.\"AMT\" > 5) AND (T1.\"REGION\" = 'E'))"},
         {"NOT ((T1.\"AMT\" > 5) AND (T1.\"REGION\" = 'E'))"},
         {{"5"}, {"7"}, {"3"}, {"NULL"}}},
    };
}

class BrnNotation : public BrnNotationFixture {
protected:
    void Check(const NotationCase& c) {
        SCOPED_TRACE(c.name);
        BrnRequest req(&server_);
        req.Initialize(0);
        req.SetSqlText(c.sql.c_str());
        ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
        const std::string text = NativeSql(req);
        for (const std::string& fragment : IsPg() ? c.pgShape : c.sqliteShape)
            EXPECT_NE(Squeeze(text).find(Squeeze(fragment)), std::string::npos) << "missing " << fragment << " in\n" << text;
        for (size_t k = 0; k < c.params.size(); ++k) req.InitializeParmVar(static_cast<int>(k), c.params[k].c_str());
        Rows rows = Fetch(req);
        ExpectRows(rows, c.rows, c.ordered);
    }
};

TEST_P(BrnNotation, PlainStatementsKeepTheirMeaning) {
    for (const NotationCase& c : PlainCases()) Check(c);
}

// The neutral functions that neither engine offers give the one settled
// answer on both (user functions in SQLite, session functions or inline
// forms in PostgreSQL).
TEST_P(BrnNotation, NeutralFunctionsAnswerAlike) {
    const std::pair<const char*, const char*> cases[] = {
        {"truncate('ab  ')", "ab"},
        {"pack(' a b ')", "ab"},
        {"center('ab    ')", "  ab  "},
        {"leftjustify('  ab')", "ab  "},
        {"rightjustify('ab  ')", "  ab"},
        {"spread('abc')", "a b c"},
        {"serofill('  12')", "0012"},
        {"zerofill(' 7')", "07"},
        {"checksum('AB')", "131"},
        {"substitute(case 1 when 2 then '' end,'x')", "x"},
        {"asciiz(42,5)", "00042"},
        {"asciiz(-42,5)", "-0042"},
        {"characters(12)", "12"},
        {"ascii(65)", "65"},
        {"ascii('A')", "65"},
        {"soundex('Robert',4)", "R163"},
        {"soundex('Tymczak')", "T522"},
        {"soundex('Ashcraft',4)", "A261"},
        {"encrypt('abc','k')", "0a0908"},
        {"decrypt('0a0908','k')", "abc"},
        {"reverse('abc')", "cba"},
        {"char_length('\xc3\xa9')", "1"},
        {"octet_length('\xc3\xa9')", "2"},
        {"absolute(-3)", "3"},
        {"ceiling(2.1)", "3"},
        {"floor(-2.1)", "-3"},
        {"sqrt(16)", "4"},
        {"power(2,10)", "1024"},
        {"mod(7,3)", "1"},
        {"mod(-7,3)", "-1"},
        {"intdiv(7,2)", "3"},
        {"intdiv(-7,2)", "-3"},
        {"round(2.675,2,0)", "2.68"},
        {"round(-2.5,0,0)", "-3"},
        {"round(-2.5,0,1)", "-2"},
        {"round(-2.5,0,2)", "-3"},
        {"round(-2.5,0,3)", "-2"},
        {"cinteger(-7.9,0)", "-7"},
        {"nconvert('12.5')", "12.5"},
        {"ctoi4('AB',1,2)", "16706"},
        {"rctoi4('AB',1,2)", "16961"},
        {"bitextract(12,2,2)", "3"},
        {"days(DATE '0001-01-01')", "1"},
        {"days(DATE '2020-01-15')", "737439"},
        {"date(737439)", "2020-01-15"},
        {"cdate(20200115)", "2020-01-15"},
        {"cdate('2020-01-15')", "2020-01-15"},
        {"cdate((2020) * 10000 + (2) * 100 + (29))", "2020-02-29"},
        {"cdatetime('2020-01-15')", "2020-01-15 00:00:00.000"},
        {"cinterval(2)", "2 days 00:00:00.000"},
        {"ctime(143000)", "14:30:00.000"},
        {"lastday(DATE '2020-02-10')", "2020-02-29"},
        {"matchpattern('abc','a*c')", "1"},
        {"matchpattern('abc','a?')", "0"},
        {"matchpattern('a.c','a.c')", "1"},
        {"extract(MONTH FROM DATE '2020-02-29')", "2"},
        {"extract(SECOND FROM TIMESTAMP '2020-01-01 10:20:30.500')", "30.5"},
        {"extract(DAY FROM INTERVAL '3 04:05:06')", "3"},
        {"extract(HOUR FROM INTERVAL '3 04:05:06')", "4"},
        {"daysint_to_ymdint(DATE '2020-01-31',INTERVAL '30')", "101000000"},
        {"ymdint_to_daysint(DATE '2020-01-31',101000000)", "30 days 00:00:00.000"},
        {"ymdint_extract(101000000,5)", "1"},
        {"datetime_to_ymdint(TIMESTAMP '2020-01-15 10:20:30')", "20200115102030"},
        {"ymdint_to_datetime(20200115102030)", "2020-01-15 10:20:30.000"},
        {"decode(T1.\"K\",1,'one','other')", "one"},
    };
    for (const auto& [expr, want] : cases) {
        SCOPED_TRACE(expr);
        BrnRequest req(&server_);
        req.Initialize(0);
        const std::string sql = std::string("SELECT ") + expr + " AS c1 FROM \"A\" T1 WHERE (T1.\"K\" = 1)";
        req.SetSqlText(sql.c_str());
        ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
        ExpectRows(Fetch(req), {{want}}, true);
    }
}

// A parameter compared with a number column is bound as a number on
// SQLite, whose comparisons go by storage class.
TEST_P(BrnNotation, ParameterTakesTheTypeItIsComparedWith) {
    BrnRequest req(&server_);
    req.Initialize(0);
    req.SetSqlText("SELECT T1.\"PROD\" AS c1 FROM \"SALES\" T1 WHERE (T1.\"YR\" + 0 = :P1) AND (T1.\"PROD\" = :P2)");
    ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
    EXPECT_NE(req.GetParmVarType(0), BRN_TYPE_VARCHAR);
    req.InitializeParmVar(0, "2020");
    req.InitializeParmVar(1, "b");
    ExpectRows(Fetch(req), {{"b"}}, false);
}

// Text that does not parse is refused with its position and nothing runs.
TEST_P(BrnNotation, UnreadableTextIsRefusedWithItsPosition) {
    BrnRequest req(&server_);
    req.Initialize(0);
    const std::string sql = "SELECT T1.\"AMT\" AS c1 FROM \"SALES\" T1 WHERE (T1.\"AMT\" > ) ORDER BY c1";
    req.SetSqlText(sql.c_str());
    EXPECT_EQ(req.PrepareRequest(), 0);
    EXPECT_EQ(server_.GetLastStatus(), BRN_ERR_SQL);
    const std::string why = BrnTestExplain(server_);
    const std::string where = "at position " + std::to_string(sql.find("> )") + 3);
    EXPECT_NE(why.find(where), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(Engines, BrnNotation, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
