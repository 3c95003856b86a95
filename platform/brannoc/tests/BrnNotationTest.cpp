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

// One statement of the notation with the two things Check compares: fragments the engine's text
// must contain, given apart for SQLite and PostgreSQL, and the rows it must answer, which both
// engines share. Different texts thus have to mean the same over the same data. Whoever changes
// the fixture's data has to work the expected rows out again by hand, since many cases total or
// number the whole of SALES.
struct NotationCase {
    // The defaults let an entry in the tables stop after its rows: the order then does not matter
    // and no parameter is set. An entry with parameters must still write the order flag before
    // them, as the two marker cases do with false. Empty braces for the rows mean that the
    // statement must run and answer no row, which is a check of its own.
    NotationCase(const char* n, std::string s, std::vector<std::string> sl, std::vector<std::string> pg, Rows r,
                 bool o = false, std::vector<std::string> p = {})
        : name(n), sql(std::move(s)), sqliteShape(std::move(sl)), pgShape(std::move(pg)), rows(std::move(r)), ordered(o),
          params(std::move(p)) {}
    // Shown with a failure through the trace in Check. It is a plain pointer that owns nothing, so
    // it has to point at text that outlives the case, as the literals in the tables do.
    const char* name;
    // Written in the layer's notation, not in the SQL of either engine. What stands in braces
    // reaches the engine as written, without the braces, as the two cases numbered 30 show.
    std::string sql;
    std::vector<std::string> sqliteShape;   // fragments of the SQLite text
    std::vector<std::string> pgShape;       // fragments of the PostgreSQL text
    // Values are written as Fetch gives them, a null as NULL. Numbers may be shortened, such as
    // .857 for 30 / 35, because the comparison allows for rounding.
    Rows rows;
    bool ordered;                           // rows in this order (else as a set)
    std::vector<std::string> params;        // text values of :P1, :P2, ...
};

// Starts with a blank so that it can follow a select list directly, and gives SALES the name T1,
// by which the cases qualify their columns. Being a std::string, it also makes the + between the
// literals around it compile; two bare literals could not be added.
const std::string F = " FROM \"SALES\" T1";

// Statements that need no window function: ordering, database aggregates, joins, LIKE, markers,
// literals, arithmetic, subqueries and text passed through. The two shape lists differ where the
// engines do. SQLite sorts nulls as the smallest values and PostgreSQL as the largest, so the
// PostgreSQL text must say NULLS FIRST or NULLS LAST to give the same rows. PostgreSQL's LIKE
// takes a backslash as an escape unless told ESCAPE '', which SQLite's LIKE does not do. SQLite
// accepts an empty IN list, while PostgreSQL gets the false condition 1 = 0 in its place.
std::vector<NotationCase> PlainCases() {
    // Some of the rows, worked out. In case 1 AMT > 5 keeps 10, 20 and 7, and the null row drops
    // because its comparison is not true. Case 3 adds 2020 and 2021 once each: 4041. In case 24,
    // 2020-01-15 plus 30 days is 2020-02-14. Case 27 rounds 20 / 3 = 6.667 to one place: modes 0
    // and 1 give 6.7, modes 2 and 3 give 6.6. In case 35 the null amount stays, because its region
    // is W: null AND false is false, and NOT turns that into true.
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

// Aggregates that keep the selected rows and add a value to each, so the engine's text needs
// window functions. The keys after "for" become PARTITION BY. The keys after "at" name a unit that
// counts once: ROW_NUMBER marks its first row with _u1 = 1 and the sum takes just those rows. In
// case 6 region E has the years 2020, 2021 and 2020, so the answer is 4041 and not 6061. Where a
// window needs the result's own order, an inner select numbers the rows as _o first and the window
// sorts by that number.
std::vector<NotationCase> WindowCases() {
    // Shared beginning of cases 8, 9, 11 and 12; the closing comma lets the case's own aggregate
    // follow. The shapes of those cases name columns by their place in this list, _v1 for REGION
    // and _v3 for AMT, so adding or moving a column here changes the fragments they must expect.
    const std::string list8 = "SELECT T1.\"REGION\" AS c1,T1.\"YR\" AS c2,T1.\"AMT\" AS c3,";
    // Sorting by all three columns leaves no ties in the data, so a running value has one right
    // answer for each row. The order is E 5, E 10, E 20, W 7, W null, W 3, and the running sum for
    // each region in case 8 is 5, 15, 35, then 7, 7, 10: the null row repeats the sum before it.
    const std::string order8 = F + " ORDER BY c1 ASC,c2 ASC,c3 ASC";
    // Frame of the running aggregates, joined into the expected fragments. It has to be written
    // out because a window with an ORDER BY otherwise uses a RANGE frame, in which rows that tie
    // in the order are added together instead of one after the other.
    const char* rows = "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW";
    // In case 4 a total over a sorted window must reach to UNBOUNDED FOLLOWING, since the default
    // frame ends at the current row and would give a running sum. Case 11 averages two rows: 5,
    // then (5 + 10) / 2 = 7.5, then 15. Case 12 gives null wherever the row or the one before it
    // is null, so W answers null three times. Case 17 divides by n - 1: for 10, 20 and 5 the
    // squares add up to 116.67, the variance is 58.333 and the deviation 7.6376. The condition of
    // the second case 34 filters outside the select with the window, so six rows of 45 remain.
    return {
        {"4 sum per group",
         "SELECT T1.\"REGION\" AS c1,T1.\"AMT\" AS c2,XSUM(T1.\"AMT\" for T1.\"REGION\") AS c3" + F +
             " ORDER BY c1 ASC,c2 ASC",
         // The window's rows sorted as the select's order begins: one sort
         // for both.
         {"SUM(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\" ORDER BY T1.\"AMT\" ASC ROWS BETWEEN UNBOUNDED "
          "PRECEDING AND UNBOUNDED FOLLOWING) AS c3",
          "ORDER BY c1 ASC, c2 ASC"},
         {"SUM(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\" ORDER BY T1.\"REGION\" ASC NULLS FIRST,T1.\"AMT\" ASC "
          "NULLS FIRST ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) AS c3",
          "ORDER BY c1 ASC NULLS FIRST, c2 ASC NULLS FIRST"},
         {{"E", "5", "35"}, {"E", "10", "35"}, {"E", "20", "35"}, {"W", "NULL", "10"}, {"W", "3", "10"}, {"W", "7", "10"}},
         true},
        {"5 totals and counts",
         "SELECT T1.\"REGION\" AS c1,XSUM(T1.\"AMT\") AS c2,XCOUNT('a' for T1.\"REGION\") AS c3,"
         "XCOUNT(T1.\"AMT\" for T1.\"REGION\") AS c4" + F,
         {"SUM(T1.\"AMT\") OVER ()", "COUNT(*) OVER (PARTITION BY T1.\"REGION\")", "COUNT(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\")"},
         {"SUM(T1.\"AMT\") OVER ()", "COUNT(*) OVER (PARTITION BY T1.\"REGION\")"},
         {{"E", "45", "3", "3"}, {"E", "45", "3", "3"}, {"E", "45", "3", "3"},
          {"W", "45", "3", "2"}, {"W", "45", "3", "2"}, {"W", "45", "3", "2"}}},
        {"6 distinct units within groups",
         "SELECT T1.\"REGION\" AS c1,XSUM(T1.\"YR\" at T1.\"REGION\",T1.\"YR\" for T1.\"REGION\") AS c2" + F,
         {"ROW_NUMBER() OVER (PARTITION BY T1.\"REGION\",T1.\"YR\") AS _u1", "SUM(CASE WHEN _u1 = 1 THEN _v2 END) OVER (PARTITION BY _v1)"},
         {"ROW_NUMBER() OVER (PARTITION BY T1.\"REGION\",T1.\"YR\") AS _u1"},
         {{"E", "4041"}, {"E", "4041"}, {"E", "4041"}, {"W", "4041"}, {"W", "4041"}, {"W", "4041"}}},
        {"7 distinct count",
         "SELECT XCOUNT(T1.\"PROD\" at T1.\"REGION\",T1.\"PROD\") AS c1" + F,
         {"COUNT(CASE WHEN _u1 = 1 THEN _v1 END) OVER ()"},
         {"COUNT(CASE WHEN _u1 = 1 THEN _v1 END) OVER ()"},
         {{"4"}, {"4"}, {"4"}, {"4"}, {"4"}, {"4"}}},
        {"8 running sum in result order",
         list8 + "RSUM(T1.\"AMT\" for T1.\"REGION\") AS c4" + order8,
         {"ROW_NUMBER() OVER (ORDER BY T1.\"REGION\" ASC,T1.\"YR\" ASC,T1.\"AMT\" ASC) AS _o",
          std::string("SUM(_v3) OVER (PARTITION BY _v1 ORDER BY _o ASC ") + rows + ")", "ORDER BY _o ASC"},
         {"ROW_NUMBER() OVER (ORDER BY T1.\"REGION\" ASC NULLS FIRST", "ORDER BY _o ASC NULLS FIRST"},
         {{"E", "2020", "5", "5"}, {"E", "2020", "10", "15"}, {"E", "2021", "20", "35"},
          {"W", "2020", "7", "7"}, {"W", "2021", "NULL", "7"}, {"W", "2021", "3", "10"}},
         true},
        {"9 running count",
         list8 + "RCOUNT(T1.\"AMT\") AS c4" + order8,
         {std::string("COUNT(_v3) OVER (ORDER BY _o ASC ") + rows + ")"},
         {"COUNT(_v3) OVER (ORDER BY _o ASC NULLS FIRST"},
         {{"E", "2020", "5", "1"}, {"E", "2020", "10", "2"}, {"E", "2021", "20", "3"},
          {"W", "2020", "7", "4"}, {"W", "2021", "NULL", "4"}, {"W", "2021", "3", "5"}},
         true},
        {"10 running sum in its own order",
         "SELECT T1.\"REGION\" AS c1,RSUM(T1.\"AMT\" for T1.\"REGION\")<CExprROrderedBy> [T1.\"YR\" desc],[T1.\"AMT\" asc] AS c2" + F,
         {std::string("SUM(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\" ORDER BY T1.\"YR\" DESC,T1.\"AMT\" ASC ") + rows + ")"},
         {"ORDER BY T1.\"YR\" DESC NULLS LAST,T1.\"AMT\" ASC NULLS FIRST"},
         {{"E", "20"}, {"E", "25"}, {"E", "35"}, {"W", "NULL"}, {"W", "3"}, {"W", "10"}}},
        {"11 moving average and sum",
         list8 + "XMOVINGAVG(T1.\"AMT\",2 for T1.\"REGION\") AS c4,XMOVINGSUM(T1.\"AMT\",2 for T1.\"REGION\") AS c5" + order8,
         {"AVG(_v3) OVER (PARTITION BY _v1 ORDER BY _o ASC ROWS BETWEEN 1 PRECEDING AND CURRENT ROW)"},
         {"ROWS BETWEEN 1 PRECEDING AND CURRENT ROW"},
         {{"E", "2020", "5", "5", "5"}, {"E", "2020", "10", "7.5", "15"}, {"E", "2021", "20", "15", "30"},
          {"W", "2020", "7", "7", "7"}, {"W", "2021", "NULL", "7", "7"}, {"W", "2021", "3", "3", "3"}},
         true},
        {"12 difference",
         list8 + "RDIFF(T1.\"AMT\" for T1.\"REGION\") AS c4" + order8,
         {"_v3 - _w1", "LAG(_v3) OVER (PARTITION BY _v1 ORDER BY _o ASC)"},
         {"LAG(_v3) OVER (PARTITION BY _v1 ORDER BY _o ASC NULLS FIRST)"},
         {{"E", "2020", "5", "NULL"}, {"E", "2020", "10", "5"}, {"E", "2021", "20", "10"},
          {"W", "2020", "7", "NULL"}, {"W", "2021", "NULL", "NULL"}, {"W", "2021", "3", "NULL"}},
         true},
        {"13 rank and n-tile",
         "SELECT T1.\"REGION\" AS c1,T1.\"AMT\" AS c2,XRANK(T1.\"AMT\" for T1.\"REGION\") AS c3,"
         "XNTILE(T1.\"AMT\",2 for T1.\"REGION\") AS c4" + F,
         {"RANK() OVER (PARTITION BY T1.\"REGION\" ORDER BY T1.\"AMT\" ASC)", "NTILE(2) OVER (PARTITION BY T1.\"REGION\" ORDER BY T1.\"AMT\" ASC)"},
         {"RANK() OVER (PARTITION BY T1.\"REGION\" ORDER BY T1.\"AMT\" ASC NULLS FIRST)"},
         {{"E", "5", "1", "1"}, {"E", "10", "2", "1"}, {"E", "20", "3", "2"},
          {"W", "NULL", "1", "1"}, {"W", "3", "2", "1"}, {"W", "7", "3", "2"}}},
        {"14 percentile",
         "SELECT T1.\"REGION\" AS c1,T1.\"AMT\" AS c2,XPERC(T1.\"AMT\" for T1.\"REGION\") AS c3" + F,
         {"100.0 * CUME_DIST() OVER (PARTITION BY T1.\"REGION\" ORDER BY T1.\"AMT\" ASC)"},
         {"100.0 * CUME_DIST() OVER (PARTITION BY T1.\"REGION\" ORDER BY T1.\"AMT\" ASC NULLS FIRST)"},
         {{"E", "5", "33.33"}, {"E", "10", "66.67"}, {"E", "20", "100"},
          {"W", "NULL", "33.33"}, {"W", "3", "66.67"}, {"W", "7", "100"}}},
        {"15 tertile",
         "SELECT T1.\"REGION\" AS c1,T1.\"AMT\" AS c2,XTERTILE(T1.\"AMT\" for T1.\"REGION\") AS c3" + F,
         {"CAST(NTILE(3) OVER (PARTITION BY T1.\"REGION\" ORDER BY T1.\"AMT\" ASC) AS TEXT)"},
         {"CAST(NTILE(3) OVER (PARTITION BY T1.\"REGION\" ORDER BY T1.\"AMT\" ASC NULLS FIRST) AS TEXT)"},
         {{"E", "5", "1"}, {"E", "10", "2"}, {"E", "20", "3"}, {"W", "NULL", "1"}, {"W", "3", "2"}, {"W", "7", "3"}}},
        {"16 ratio to the enclosing group",
         "SELECT T1.\"REGION\" AS c1,T1.\"PROD\" AS c2,XRATIO(T1.\"AMT\" for T1.\"REGION\",T1.\"PROD\") AS c3" + F,
         {"CAST(SUM(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\",T1.\"PROD\") AS REAL) / SUM(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\")"},
         {"CAST(SUM(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\",T1.\"PROD\") AS numeric) / NULLIF(SUM(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\"), 0)"},
         {{"E", "a", ".857"}, {"E", "a", ".857"}, {"E", "b", ".143"}, {"W", "a", ".7"}, {"W", "b", ".3"}, {"W", "b", ".3"}}},
        {"17 deviation and variance",
         "SELECT T1.\"REGION\" AS c1,XSTDDEV(T1.\"AMT\" for T1.\"REGION\") AS c2,XVARIANCE(T1.\"AMT\" for T1.\"REGION\") AS c3" + F,
         {"STDDEV(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\")"},
         {"stddev_samp(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\")", "var_samp(T1.\"AMT\") OVER"},
         {{"E", "7.6376", "58.333"}, {"E", "7.6376", "58.333"}, {"E", "7.6376", "58.333"},
          {"W", "2.8284", "8"}, {"W", "2.8284", "8"}, {"W", "2.8284", "8"}}},
        {"17 deviation of the database",
         "SELECT T1.\"REGION\" AS c1,STDDEV(T1.\"AMT\") AS c2,VARIANCE(T1.\"AMT\") AS c3" + F + " GROUP BY T1.\"REGION\"",
         {"STDDEV(T1.\"AMT\") AS c2"},
         {"stddev_samp(T1.\"AMT\") AS c2", "var_samp(T1.\"AMT\") AS c3"},
         {{"E", "7.6376", "58.333"}, {"W", "2.8284", "8"}}},
        {"32 running sum over an ordered derived table",
         "SELECT c1 AS c1,c2 AS c2,RSUM(c2) AS c3 FROM (SELECT T1.\"REGION\" AS c1,T1.\"AMT\" AS c2" + F +
             " ORDER BY c1 DESC,c2 ASC) D1",
         {"ROW_NUMBER() OVER (ORDER BY T1.\"REGION\" DESC,T1.\"AMT\" ASC) AS _o",
          std::string("SUM(c2) OVER (ORDER BY D1._o ASC ") + rows + ")", "ORDER BY D1._o ASC"},
         {"ORDER BY T1.\"REGION\" DESC NULLS LAST,T1.\"AMT\" ASC NULLS FIRST) AS _o"},
         {{"W", "NULL", "NULL"}, {"W", "3", "3"}, {"W", "7", "10"}, {"E", "5", "15"}, {"E", "10", "25"}, {"E", "20", "45"}},
         true},
        // A join of grouping levels: the coarser level gives one row to each
        // row of the detail level, whose order the join's rows keep, and the
        // running sum runs in that order.
        {"32 running sum through a join of grouping levels",
         "SELECT c1 AS c1,c3 AS c3,c4 AS c4,c6 AS c6,RSUM(c4) AS c5 FROM (SELECT T1.\"REGION\" AS c2,SUM(T1.\"AMT\") AS c6" +
             F + " GROUP BY T1.\"REGION\") D1,(SELECT T1.\"REGION\" AS c1,T1.\"PROD\" AS c3,SUM(T1.\"AMT\") AS c4" + F +
             " GROUP BY T1.\"REGION\",T1.\"PROD\" ORDER BY c1 DESC,c3 ASC) D2 WHERE (c1 = c2)",
         {std::string("SUM(c4) OVER (ORDER BY D2._o ASC ") + rows + ")", "ORDER BY D2._o ASC"},
         {"ORDER BY D2._o ASC NULLS FIRST"},
         {{"W", "a", "7", "10", "7"}, {"W", "b", "3", "10", "10"}, {"E", "a", "30", "35", "40"}, {"E", "b", "5", "35", "45"}},
         true},
        {"33 remote snapshot order",
         "SELECT T1.\"C1\" AS c1 FROM ( select IR.C1 as \"C1\", IR.BI_RETAIN_ORDER from RT IR order by IR.BI_RETAIN_ORDER ) T1",
         {"FROM RT IR) T1 ORDER BY T1.BI_RETAIN_ORDER"},
         {"FROM RT IR) T1 ORDER BY T1.BI_RETAIN_ORDER"},
         {{"a"}, {"b"}},
         true},
        // The outermost select delivers its derived table's order by the
        // table's own keys: the table's rows are not numbered for it.
        {"the order of a derived table by its keys",
         "SELECT c1 AS c1,c2 AS c2,XSUM(c2 for c1) AS c3 FROM (SELECT T1.\"REGION\" AS c1,T1.\"AMT\" AS c2" + F +
             " ORDER BY c1 DESC,c2 ASC) D1",
         {"SUM(c2) OVER (PARTITION BY c1 ORDER BY D1.c2 ASC ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)",
          "FROM \"SALES\" T1) D1 ORDER BY D1.c1 DESC, D1.c2 ASC"},
         {"SUM(c2) OVER (PARTITION BY c1 ORDER BY D1.c1 DESC NULLS LAST,D1.c2 ASC NULLS FIRST ROWS BETWEEN UNBOUNDED "
          "PRECEDING AND UNBOUNDED FOLLOWING)",
          "FROM \"SALES\" T1) D1 ORDER BY D1.c1 DESC NULLS LAST, D1.c2 ASC NULLS FIRST"},
         {{"W", "NULL", "10"}, {"W", "3", "10"}, {"W", "7", "10"}, {"E", "5", "35"}, {"E", "10", "35"}, {"E", "20", "35"}},
         true},
        // The partition's keys in the order's order, the rest of the order
        // within them; a partition the order does not begin with keeps its
        // window as it was.
        {"a window over two keys sorted as the order begins",
         "SELECT T1.\"REGION\" AS c1,T1.\"PROD\" AS c2,T1.\"AMT\" AS c3,XSUM(T1.\"AMT\" for T1.\"REGION\",T1.\"PROD\") AS c4" +
             F + " ORDER BY c2 DESC,c1 ASC,c3 ASC",
         {"PARTITION BY T1.\"PROD\",T1.\"REGION\" ORDER BY T1.\"AMT\" ASC ROWS BETWEEN UNBOUNDED PRECEDING AND "
          "UNBOUNDED FOLLOWING"},
         {"PARTITION BY T1.\"PROD\",T1.\"REGION\" ORDER BY T1.\"PROD\" DESC NULLS LAST,T1.\"REGION\" ASC NULLS FIRST,"
          "T1.\"AMT\" ASC NULLS FIRST ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING"},
         {{"E", "b", "5", "5"}, {"W", "b", "NULL", "3"}, {"W", "b", "3", "3"},
          {"E", "a", "10", "30"}, {"E", "a", "20", "30"}, {"W", "a", "7", "7"}},
         true},
        {"a window over keys the order does not begin with",
         "SELECT T1.\"REGION\" AS c1,T1.\"AMT\" AS c2,XSUM(T1.\"AMT\" for T1.\"REGION\") AS c3" + F + " ORDER BY c2 ASC",
         {"SUM(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\") AS c3"},
         {"SUM(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\") AS c3"},
         {{"W", "NULL", "10"}, {"W", "3", "10"}, {"E", "5", "35"}, {"W", "7", "10"}, {"E", "10", "35"}, {"E", "20", "35"}},
         true},
        {"34 having over the database",
         "SELECT SUM(T1.\"AMT\") AS c1" + F + " HAVING SUM(T1.\"AMT\") > 40",
         {"HAVING SUM(T1.\"AMT\") > 40"},
         {"HAVING SUM(T1.\"AMT\") > 40"},
         {{"45"}}},
        {"34 condition on a program aggregate",
         "SELECT XSUM(T1.\"AMT\") AS c1" + F + " HAVING XSUM(T1.\"AMT\") > 40",
         {"SUM(T1.\"AMT\") OVER () AS _w1 FROM \"SALES\" T1) _L1 WHERE _w1 > 40"},
         {") _L1 WHERE _w1 > 40"},
         {{"45"}, {"45"}, {"45"}, {"45"}, {"45"}, {"45"}}},
        {"rank of units",
         "SELECT T1.\"REGION\" AS c1,T1.\"PROD\" AS c2,XRANK(T1.\"PROD\" at T1.\"REGION\",T1.\"PROD\" for T1.\"REGION\") AS c3" + F,
         {"CASE WHEN _u1 = 1 THEN RANK() OVER (PARTITION BY _v1,(_u1 = 1) ORDER BY _v2 ASC) END AS _w1",
          "MAX(_w1) OVER (PARTITION BY _v1,_v2)"},
         {"MAX(_w1) OVER (PARTITION BY _v1,_v2)"},
         {{"E", "a", "1"}, {"E", "a", "1"}, {"E", "b", "2"}, {"W", "a", "1"}, {"W", "b", "2"}, {"W", "b", "2"}}},
        {"distinct rows keep the inherited order",
         "SELECT DISTINCT c1 AS c1 FROM (SELECT T1.\"REGION\" AS c1" + F + " ORDER BY c1 DESC) D1",
         {"GROUP BY c1 ORDER BY MIN(D1._o) ASC"},
         {"GROUP BY c1 ORDER BY MIN(D1._o) ASC NULLS FIRST"},
         {{"W"}, {"E"}},
         true},
        {"rank of a database aggregate",
         "SELECT T1.\"REGION\" AS c1,SUM(T1.\"AMT\") AS c2,XRANK(SUM(T1.\"AMT\")) AS c3" + F + " GROUP BY T1.\"REGION\"",
         {"RANK() OVER (ORDER BY SUM(T1.\"AMT\") ASC) AS c3"},
         {"RANK() OVER (ORDER BY SUM(T1.\"AMT\") ASC NULLS FIRST) AS c3"},
         {{"E", "35", "2"}, {"W", "10", "1"}}},
        // Level selects of a grouping join hold detail rows unless they are
        // DISTINCT: with DISTINCT each level gives one row a group.
        {"grouping levels joined",
         "SELECT c1 AS c1,c2 AS c2,c4 AS c4,c5 AS c5 FROM (SELECT DISTINCT T1.\"REGION\" AS c1,XSUM(T1.\"AMT\" for T1.\"REGION\") AS c2" +
             F + ") D1,(SELECT DISTINCT T1.\"REGION\" AS c3,T1.\"PROD\" AS c4,XSUM(T1.\"AMT\" for T1.\"REGION\",T1.\"PROD\") AS c5" +
             F + ") D2 WHERE (c1 = c3)",
         {"SELECT DISTINCT T1.\"REGION\" AS c1, SUM(T1.\"AMT\") OVER (PARTITION BY T1.\"REGION\") AS c2"},
         {"SELECT DISTINCT T1.\"REGION\" AS c3"},
         {{"E", "35", "a", "30"}, {"E", "35", "b", "5"}, {"W", "10", "a", "7"}, {"W", "10", "b", "3"}}},
        {"outer aggregate over an inner grouping",
         "SELECT c1 AS c1,XSUM(c2 for c1) AS c3,XSUM(c2) AS c4 FROM (SELECT T1.\"REGION\" AS c1,SUM(T1.\"AMT\") AS c2" + F +
             " GROUP BY T1.\"REGION\") D1",
         {"SUM(c2) OVER (PARTITION BY c1) AS c3"},
         {"SUM(c2) OVER () AS c4"},
         {{"E", "35", "45"}, {"W", "10", "45"}}},
    };
}

// Adds the one routine that the table-driven tests share. The value parameter is the name of an
// engine, so each test below runs once for each name listed at the end of the file.
class BrnNotation : public BrnNotationFixture {
protected:
    // Takes one case through the whole path: prepare, look at the engine's text, set the
    // parameters, open and fetch, compare. An ASSERT that fails in here leaves just this method,
    // so the loop in the calling test goes on with the next case.
    void Check(const NotationCase& c) {
        // The cases of a table run inside a single test, so without this a failure would not tell
        // which statement it came from.
        SCOPED_TRACE(c.name);
        // A new request for each case on the fixture's one server, so no parameter or text of the
        // case before is carried over.
        BrnRequest req(&server_);
        req.Initialize(0);
        req.SetSqlText(c.sql.c_str());
        // The rest needs a prepared request, hence ASSERT: without one there is no engine text to
        // compare and nothing to open.
        ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
        // Kept in a variable because a failed fragment prints the full text beside what was
        // missing.
        const std::string text = NativeSql(req);
        // There are three engine names but two shape lists, and IsPg picks between them. Both
        // sides are squeezed, so line breaks and optional blanks in the engine's text do not
        // matter. A missing fragment is an EXPECT failure: the remaining fragments and the rows
        // are still checked, which tells a changed text from a changed meaning.
        for (const std::string& fragment : IsPg() ? c.pgShape : c.sqliteShape)
            EXPECT_NE(Squeeze(text).find(Squeeze(fragment)), std::string::npos) << "missing " << fragment << " in\n" << text;
        // Parameters are counted from zero here and from one in the text: params[0] fills :P1.
        // They are set after the prepare and before Fetch opens the request, also when the
        // parameter is a number such as 2021, which is handed over as text.
        for (size_t k = 0; k < c.params.size(); ++k) req.InitializeParmVar(static_cast<int>(k), c.params[k].c_str());
        Rows rows = Fetch(req);
        // With the flag false the rows are compared as a set, because SQL promises no order to a
        // statement without ORDER BY.
        ExpectRows(rows, c.rows, c.ordered);
    }
};

TEST_P(BrnNotation, PlainStatementsKeepTheirMeaning) {
    // The table is built afresh by the call and lives until the loop ends, so the reference to
    // each case stays valid.
    for (const NotationCase& c : PlainCases()) Check(c);
}

TEST_P(BrnNotation, ProgramAggregatesBecomeWindows) {
    // The cases share the fixture's database and server and none of them writes data, so their
    // order does not matter.
    for (const NotationCase& c : WindowCases()) Check(c);
}

// The neutral functions that neither engine offers give the one settled
// answer on both (user functions in SQLite, session functions or inline
// forms in PostgreSQL).
TEST_P(BrnNotation, NeutralFunctionsAnswerAlike) {
    // Pairs of an expression and its value as text. checksum adds the bytes: 65 + 66 = 131.
    // ctoi4('AB',1,2) is 65 * 256 + 66 = 16706, and rctoi4 takes the bytes the other way round, 66
    // * 256 + 65 = 16961. bitextract(12,2,2) reads two bits of binary 1100 above the lowest two,
    // 11, which is 3. intdiv and mod go toward zero below zero: -3 and -1 for -7. round(-2.5,0,m)
    // tells modes 2 and 3 apart, -3 against -2, which the positive number of case 27 cannot. The
    // accented letter is one character of two bytes in UTF-8.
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
        // The generator's order tests in decode form go through sign().
        {"decode( sign( T1.\"K\" - 2.5 ), -1, 'below', 0, 'at', 'above' )", "below"},
        {"decode( sign( T1.\"K\" - 1 ), 1, 'above', 0, 'at', 'below' )", "at"},
        {"sign(0.25)", "1"},
    };
    // Each expression gets a request of its own, so the trace and the explanation printed with a
    // failure belong to that expression alone.
    for (const auto& [expr, want] : cases) {
        SCOPED_TRACE(expr);
        BrnRequest req(&server_);
        req.Initialize(0);
        // "A" holds the keys 1 and 2, so the condition leaves exactly one row to compare. It also
        // fixes T1."K" as 1 for the decode expressions: sign(1 - 2.5) is -1 and gives 'below',
        // sign(1 - 1) is 0 and gives 'at'.
        const std::string sql = std::string("SELECT ") + expr + " AS c1 FROM \"A\" T1 WHERE (T1.\"K\" = 1)";
        req.SetSqlText(sql.c_str());
        // Unlike in Check, this ASSERT stands in the test itself: the first expression that cannot
        // be prepared ends the test for this engine, and the later ones are not tried.
        ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
        ExpectRows(Fetch(req), {{want}}, true);
    }
}

// A parameter compared with a number column is bound as a number on
// SQLite, whose comparisons go by storage class.
TEST_P(BrnNotation, ParameterTakesTheTypeItIsComparedWith) {
    // Two parameters in one statement, one beside a number and one beside a text, show that the
    // type is found for each parameter by what it is compared with.
    BrnRequest req(&server_);
    req.Initialize(0);
    // Adding 0 makes the left side an expression. SQLite converts a text value when it is compared
    // with a number column but not when it is compared with such an expression, so the text '2020'
    // would equal no row and the parameter has to be bound as a number.
    req.SetSqlText("SELECT T1.\"PROD\" AS c1 FROM \"SALES\" T1 WHERE (T1.\"YR\" + 0 = :P1) AND (T1.\"PROD\" = :P2)");
    ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
    // The type is known once the prepare has succeeded and before any value is set; parameter 0 is
    // :P1.
    EXPECT_NE(req.GetParmVarType(0), BRN_TYPE_VARCHAR);
    req.InitializeParmVar(0, "2020");
    req.InitializeParmVar(1, "b");
    // One row has both YR 2020 and PROD b, the one with amount 5. The other two rows of b are from
    // 2021.
    ExpectRows(Fetch(req), {{"b"}}, false);
}

// Text that does not parse is refused with its position and nothing runs.
TEST_P(BrnNotation, UnreadableTextIsRefusedWithItsPosition) {
    // The refusal has to come from the prepare, so the request is never opened here.
    BrnRequest req(&server_);
    req.Initialize(0);
    // The comparison lacks its right side, so the first thing that cannot be read is the bracket
    // after the > sign.
    const std::string sql = "SELECT T1.\"AMT\" AS c1 FROM \"SALES\" T1 WHERE (T1.\"AMT\" > ) ORDER BY c1";
    req.SetSqlText(sql.c_str());
    // EXPECT and not ASSERT: the status and the explanation below are worth seeing even if the
    // return value is wrong.
    EXPECT_EQ(req.PrepareRequest(), 0);
    EXPECT_EQ(server_.GetLastStatus(), BRN_ERR_SQL);
    const std::string why = BrnTestExplain(server_);
    // Computes the position instead of writing it out, so the statement can be edited. find gives
    // the place of > counted from 0; the bracket stands two further on, and counting from 1 adds
    // one more, hence + 3. If > stood at 10, the bracket would be at 12 from zero and the message
    // must say 13.
    const std::string where = "at position " + std::to_string(sql.find("> )") + 3);
    EXPECT_NE(why.find(where), std::string::npos) << why;
}

// The names do double duty: the fixture gets them as its parameter, and the lambda makes them the
// ending of the test's name. GoogleTest therefore needs them to be distinct and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, BrnNotation, ::testing::Values("SQLite", "PostgreSQL", "PostgreSQLOdbc"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
