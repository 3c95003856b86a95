// The translation without a database: markers, braces, typed literals,
// calls, precedence and the statements that are refused. Column types are
// unknown here, so only the rewrites that need no types show.
#include "BrnTranslate.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs one neutral statement with the exact text expected from the "SL" (SQLite) and
// "PG" (PostgreSQL) dialects. The tests fill tables of these and pass them to ExpectBoth, which
// compares whole strings, so a changed blank or parenthesis in the printer's output fails a case
// even when the SQL means the same.
struct Case {
    const char* in;
    const char* sqlite;
    const char* pg;
};

// Translates the input once per dialect into the same out and err, so the second call must replace
// what the first one left. The trace adds the input to a failure message, as the failing line is
// the same for all cases.
void ExpectBoth(const Case& c) {
    SCOPED_TRACE(c.in);
    BrnTranslation out;
    std::string err;
    // A failed ASSERT leaves only this helper: the other dialect is skipped for this case, but the
    // caller's loop goes on to the next one.
    ASSERT_TRUE(BrnTranslateSql(*BrnFindDialect("SL"), c.in, out, err)) << err;
    EXPECT_EQ(out.sql, c.sqlite);
    ASSERT_TRUE(BrnTranslateSql(*BrnFindDialect("PG"), c.in, out, err)) << err;
    EXPECT_EQ(out.sql, c.pg);
}

// A repeated name keeps its number, so :P1 is ?1 or $1 both times. Text that looks like a marker
// inside quotes or a comment takes no number, which is why the lone ? of the second case is number
// 1 after :P1, :P2 and :P3. A SELECT is printed anew and loses its comments, while the UPDATE
// keeps its trailing one.
TEST(BrnTranslate, MarkersBecomeEngineMarkers) {
    const Case cases[] = {
        {"SELECT a FROM t WHERE b = :P1 AND c = :P2 OR d = :P1", "SELECT a FROM t WHERE b = ?1 AND c = ?2 OR d = ?1",
         "SELECT a FROM t WHERE b = $1 AND c = $2 OR d = $1"},
        {"SELECT ':P1', \":P2\" FROM t -- :P3\nWHERE x::int = ?", "SELECT ':P1', \":P2\" FROM t WHERE CAST(x AS int) = ?1",
         "SELECT ':P1', \":P2\" FROM t WHERE CAST(x AS int) = $1"},
        {"SELECT {coalesce(T1.\"AMT\",0)} AS c1 FROM t /* :P9 */", "SELECT coalesce(T1.\"AMT\",0) AS c1 FROM t",
         "SELECT coalesce(T1.\"AMT\",0) AS c1 FROM t"},
        {"SELECT 'O''Neil' FROM t", "SELECT 'O''Neil' FROM t", "SELECT 'O''Neil' FROM t"},
        // Other statements keep their text; only markers and literals change.
        {"UPDATE t SET d = DATE '2020-01-02' WHERE k = :K -- x", "UPDATE t SET d = '2020-01-02' WHERE k = ?1 -- x",
         "UPDATE t SET d = DATE '2020-01-02' WHERE k = $1 -- x"},
        {"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1 $$ LANGUAGE sql",
         "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1 $$ LANGUAGE sql",
         "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1 $$ LANGUAGE sql"},
    };
    for (const Case& c : cases) ExpectBoth(c);
    BrnTranslation out;
    std::string err;
    // Numbers go out at first sight, shared by named and positional markers: B takes 1, the first
    // ? 2, A 3, B again 1, the last ? 4. In parmNames a positional marker is named by its count
    // among the positional ones, so slot 4 is called "2".
    ASSERT_TRUE(BrnTranslateSql(*BrnFindDialect("SL"), "SELECT :B, ?, :A, :B, ? FROM t", out, err)) << err;
    EXPECT_EQ(out.sql, "SELECT ?1, ?2, ?3, ?1, ?4 FROM t");
    EXPECT_EQ(out.parmNames, (std::vector<std::string>{"B", "1", "A", "2"}));
}

// SQLite gets intervals as a number of days, so '1 12:00:00' is 1.5. For PostgreSQL the minus of a
// day-and-time interval stands outside the literal, because '-1 12:00:00' would there mean minus
// one day plus twelve hours. Day numbers start with 1 at 0001-01-01: date(2) is Julian day
// 1721426.5 on SQLite and DATE '0001-01-01' + 2 - 1 on PostgreSQL, both 0001-01-02.
TEST(BrnTranslate, TypedLiteralsFollowTheEngine) {
    const Case cases[] = {
        {"SELECT TIMESTAMP '1995-04-09 14:52:00.000', TIME '14:52:00.000'", "SELECT '1995-04-09 14:52:00.000', '14:52:00.000'",
         "SELECT TIMESTAMP '1995-04-09 14:52:00.000', TIME '14:52:00.000'"},
        {"SELECT INTERVAL '2', INTERVAL -'3', INTERVAL '1 12:00:00', INTERVAL -'1 12:00:00'",
         "SELECT 2.0, -3.0, 1.5, -1.5",
         "SELECT INTERVAL '2 days', INTERVAL '-3 days', INTERVAL '1 12:00:00', (-INTERVAL '1 12:00:00')"},
        // A name that is also a neutral function keeps its engine meaning
        // for a text argument.
        {"SELECT date('2020-01-02'), T.DATE, \"DATE\" FROM t", "SELECT date('2020-01-02'), T.DATE, \"DATE\" FROM t",
         "SELECT date('2020-01-02'), T.DATE, \"DATE\" FROM t"},
        {"SELECT date(2) FROM t", "SELECT date(2 + 1721424.5) FROM t", "SELECT (DATE '0001-01-01' + 2 - 1) FROM t"},
    };
    for (const Case& c : cases) ExpectBoth(c);
}

// Concatenation and arithmetic bind differently on the two engines, so the
// printed text parenthesises one inside the other.
TEST(BrnTranslate, PrecedenceIsKeptOnBothEngines) {
    // Without the added parentheses PostgreSQL would read a || b + c as a || (b + c), since +
    // binds tighter there, while SQLite joins first. The double minus needs them too: printed as
    // --a it would start a comment.
    const Case cases[] = {
        {"SELECT a || b + c, a || (b + c), (a + b) * c, a - (b - c), a - b - c, NOT a = b FROM t",
         "SELECT (a || b) + c, a || (b + c), (a + b) * c, a - (b - c), a - b - c, NOT a = b FROM t",
         "SELECT (a || b) + c, a || (b + c), (a + b) * c, a - (b - c), a - b - c, NOT a = b FROM t"},
        {"SELECT - -a, -(-1) FROM t", "SELECT -(-a), -(-1) FROM t", "SELECT -(-a), -(-1) FROM t"},
    };
    for (const Case& c : cases) ExpectBoth(c);
}

// Program aggregates in a UNION member, a subquery and a WITH query are
// lowered there too.
TEST(BrnTranslate, AggregatesAreLoweredWhereverTheyStand) {
    // The aggregates become window functions, so the rows of the query are not collapsed into one;
    // "for c" turns into PARTITION BY c. XCOUNT of a constant counts every row and is printed as
    // COUNT(*).
    const Case cases[] = {
        {"SELECT XSUM(a) AS c1 FROM t UNION SELECT XSUM(b) AS c2 FROM u",
         "SELECT SUM(a) OVER () AS c1 FROM t UNION SELECT SUM(b) OVER () AS c2 FROM u",
         "SELECT SUM(a) OVER () AS c1 FROM t UNION SELECT SUM(b) OVER () AS c2 FROM u"},
        {"SELECT a FROM t WHERE a IN (SELECT XMAX(b for c) AS c9 FROM u)",
         "SELECT a FROM t WHERE a IN (SELECT MAX(b) OVER (PARTITION BY c) AS c9 FROM u)",
         "SELECT a FROM t WHERE a IN (SELECT MAX(b) OVER (PARTITION BY c) AS c9 FROM u)"},
        // Aggregates inside expressions, one of them twice.
        {"SELECT (a) - (XSUM(a)) AS c1, (b) - (XSUM(b)) AS c2, (a) * (XSUM(a)) AS c3 FROM t",
         "SELECT (a) - (SUM(a) OVER ()) AS c1, (b) - (SUM(b) OVER ()) AS c2, (a) * (SUM(a) OVER ()) AS c3 FROM t",
         "SELECT (a) - (SUM(a) OVER ()) AS c1, (b) - (SUM(b) OVER ()) AS c2, (a) * (SUM(a) OVER ()) AS c3 FROM t"},
        {"WITH q AS (SELECT XCOUNT('a') AS n FROM t) SELECT n FROM q",
         "WITH q AS (SELECT COUNT(*) OVER () AS n FROM t) SELECT n FROM q",
         "WITH q AS (SELECT COUNT(*) OVER () AS n FROM t) SELECT n FROM q"},
    };
    for (const Case& c : cases) ExpectBoth(c);
}

// With RETURNING a call becomes a SELECT of the function, and the returned name goes to
// outputNames without taking a marker number. Without it the call stays a CALL and gains the empty
// parentheses PostgreSQL needs. SQLite has no stored procedures, so there the call fails with
// unsupported set, which tells this refusal from a syntax error.
TEST(BrnTranslate, CallsBecomeEngineCalls) {
    BrnTranslation out;
    std::string err;
    ASSERT_TRUE(BrnTranslateSql(*BrnFindDialect("PG"), "call proc(:P0 ,:P1  X) RETURNING :STATUS", out, err)) << err;
    EXPECT_EQ(out.sql, "SELECT proc($1,$2)");
    EXPECT_EQ(out.parmNames, (std::vector<std::string>{"P0", "P1"}));
    EXPECT_EQ(out.outputNames, (std::vector<std::string>{"STATUS"}));
    ASSERT_TRUE(BrnTranslateSql(*BrnFindDialect("PG"), "call proc", out, err)) << err;
    EXPECT_EQ(out.sql, "CALL proc()");
    EXPECT_FALSE(BrnTranslateSql(*BrnFindDialect("SL"), "call proc()", out, err));
    EXPECT_TRUE(out.unsupported);
}

// Positions count from 1: in "SELECT ?name? FROM t" the marker is the eighth character. A
// statement that ends too early reports the place just after its end, 22 for a text of 21
// characters. In "SELECT a b c FROM t" b passes as an alias, so the error is at c, position 12.
TEST(BrnTranslate, RefusesWhatCannotRunWithItsPosition) {
    struct Bad {
        const char* sql;
        const char* message;
    };
    const Bad cases[] = {
        {"SELECT ?name? FROM t", "a display marker cannot be executed at position 8"},
        {"SELECT {abc FROM t", "unbalanced '{' at position 8"},
        {"SELECT 'abc FROM t", "unterminated string at position 8"},
        {"SELECT a FROM t WHERE", "the statement ends where a value was expected at position 22"},
        {"SELECT a b c FROM t", "unexpected text after the statement at position 12"},
        {"SELECT XSUM(a FROM t", "')' expected, found 'FROM' at position 15"},
        {"SELECT INTERVAL 'soon' FROM t", "the interval 'soon' cannot be read at position 8"},
    };
    for (const Bad& b : cases) {
        BrnTranslation out;
        std::string err;
        // EXPECT instead of ASSERT lets the remaining cases run after a failure; the empty sql
        // checked below shows that a refused statement leaves no half-translated text.
        EXPECT_FALSE(BrnTranslateSql(*BrnFindDialect("SL"), b.sql, out, err)) << b.sql;
        EXPECT_EQ(err, b.message) << b.sql;
        EXPECT_TRUE(out.sql.empty()) << b.sql;
    }
}

// Commas inside parentheses or quotes do not split, and DISTINCT and the aliases are dropped from
// the parts. With a WITH query the list is that of the outer SELECT, not of the query inside; a
// statement that is no SELECT gives an empty list.
TEST(BrnTranslate, SelectListIsSplitAtTopLevel) {
    EXPECT_EQ(BrnSplitSelectList("SELECT DISTINCT a AS c1, f(b, c) AS c2, 'x,y' FROM t"),
              (std::vector<std::string>{"a", "f(b, c)", "'x,y'"}));
    EXPECT_TRUE(BrnSplitSelectList("UPDATE t SET a = 1").empty());
    EXPECT_EQ(BrnSplitSelectList("WITH q AS (SELECT 1 AS z) SELECT count(*) FROM q"),
              (std::vector<std::string>{"count(*)"}));
}

}  // namespace
