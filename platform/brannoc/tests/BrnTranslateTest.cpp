// The notation's markers and braces become the engine's SQL; strings,
// quoted names and comments stay as written.
#include "BrnTranslate.h"

#include <gtest/gtest.h>

namespace {

TEST(BrnTranslate, MarkersBecomeEngineMarkers) {
    struct Case { const char* in; const char* sqlite; const char* pg; std::vector<std::string> names; };
    const Case cases[] = {
        {"SELECT a FROM t WHERE b = :P1 AND c = :P2 OR d = :P1", "SELECT a FROM t WHERE b = ?1 AND c = ?2 OR d = ?1",
         "SELECT a FROM t WHERE b = $1 AND c = $2 OR d = $1", {"P1", "P2"}},
        {"SELECT ':P1', \":P2\" FROM t -- :P3\nWHERE x::int = ?", "SELECT ':P1', \":P2\" FROM t -- :P3\nWHERE x::int = ?1",
         "SELECT ':P1', \":P2\" FROM t -- :P3\nWHERE x::int = $1", {"1"}},
        {"SELECT {coalesce(T1.\"AMT\",0)} AS c1 FROM t /* :P9 */", "SELECT coalesce(T1.\"AMT\",0) AS c1 FROM t /* :P9 */",
         "SELECT coalesce(T1.\"AMT\",0) AS c1 FROM t /* :P9 */", {}},
        {"SELECT 'O''Neil' FROM t", "SELECT 'O''Neil' FROM t", "SELECT 'O''Neil' FROM t", {}},
    };
    for (const Case& c : cases) {
        BrnTranslation out;
        std::string err;
        ASSERT_TRUE(BrnTranslateSql(*BrnFindDialect("SL"), c.in, out, err)) << err;
        EXPECT_EQ(out.sql, c.sqlite);
        EXPECT_EQ(out.parmNames, c.names);
        ASSERT_TRUE(BrnTranslateSql(*BrnFindDialect("PG"), c.in, out, err)) << err;
        EXPECT_EQ(out.sql, c.pg);
    }
}

TEST(BrnTranslate, TypedLiteralsFollowTheEngine) {
    struct Case { const char* in; const char* sqlite; const char* pg; };
    const Case cases[] = {
        {"WHERE T1.\"D\" >= DATE '2021-01-01'", "WHERE T1.\"D\" >= '2021-01-01'", "WHERE T1.\"D\" >= DATE '2021-01-01'"},
        {"SELECT TIMESTAMP '1995-04-09 14:52:00.000', TIME '14:52:00.000'", "SELECT '1995-04-09 14:52:00.000', '14:52:00.000'",
         "SELECT TIMESTAMP '1995-04-09 14:52:00.000', TIME '14:52:00.000'"},
        {"SELECT d + INTERVAL '2'", "SELECT d + (2.0)", "SELECT d + INTERVAL '2 days'"},
        {"SELECT d + INTERVAL -'3'", "SELECT d + (-3.0)", "SELECT d + -INTERVAL '3 days'"},
        {"SELECT INTERVAL '1 12:00:00'", "SELECT (1.5)", "SELECT INTERVAL '1 12:00:00'"},
        {"SELECT date(x), T.DATE, \"DATE\" 'a' FROM t", "SELECT date(x), T.DATE, \"DATE\" 'a' FROM t",
         "SELECT date(x), T.DATE, \"DATE\" 'a' FROM t"},
    };
    for (const Case& c : cases) {
        BrnTranslation out;
        std::string err;
        ASSERT_TRUE(BrnTranslateSql(*BrnFindDialect("SL"), c.in, out, err)) << err;
        EXPECT_EQ(out.sql, c.sqlite);
        ASSERT_TRUE(BrnTranslateSql(*BrnFindDialect("PG"), c.in, out, err)) << err;
        EXPECT_EQ(out.sql, c.pg);
    }
}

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

TEST(BrnTranslate, RefusesWhatCannotRun) {
    BrnTranslation out;
    std::string err;
    EXPECT_FALSE(BrnTranslateSql(*BrnFindDialect("SL"), "SELECT ?name? FROM t", out, err));
    EXPECT_FALSE(BrnTranslateSql(*BrnFindDialect("SL"), "SELECT {abc FROM t", out, err));
}

TEST(BrnTranslate, SelectListIsSplitAtTopLevel) {
    EXPECT_EQ(BrnSplitSelectList("SELECT DISTINCT a AS c1, f(b, c) AS c2, 'x,y' FROM t"),
              (std::vector<std::string>{"a", "f(b, c)", "'x,y'"}));
    EXPECT_TRUE(BrnSplitSelectList("UPDATE t SET a = 1").empty());
    EXPECT_EQ(BrnSplitSelectList("WITH q AS (SELECT 1 AS z) SELECT count(*) FROM q"),
              (std::vector<std::string>{"count(*)"}));
}

}  // namespace
