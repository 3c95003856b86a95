/*
 * Runs notation tests against a real database, once for each engine name the test parameter gives.
 * Setup creates a database, loads a small fixed set of tables and attaches the server to it, so a
 * test body starts with a live connection. A test then opens a request, reads its rows back as
 * text cells and compares them with expected rows, or reads the native SQL and compares it with
 * blanks squeezed out. Number cells compare within a tolerance, since engines may print the same
 * value differently.
 */
#include "BrnNotationFixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Rows chosen for edge cases: a row with NULL amount and date, a leap day, A and B sharing only
// key 2, and RT inserted against its BI_RETAIN_ORDER. Changing a value changes the results tests
// see.
const char* kTables =
    "CREATE TABLE \"SALES\" (\"REGION\" VARCHAR(2), \"PROD\" VARCHAR(2), \"YR\" INTEGER, \"AMT\" INTEGER, \"D\" DATE);"
    "INSERT INTO \"SALES\" VALUES ('E','a',2020,10,'2020-01-15'), ('E','a',2021,20,'2021-03-01'),"
    " ('E','b',2020,5,'2020-07-04'), ('W','a',2020,7,'2020-02-29'), ('W','b',2021,3,'2021-12-31'),"
    " ('W','b',2021,NULL,NULL);"
    "CREATE TABLE \"A\" (\"K\" INTEGER); INSERT INTO \"A\" VALUES (1), (2);"
    "CREATE TABLE \"B\" (\"K\" INTEGER); INSERT INTO \"B\" VALUES (2), (3);"
    "CREATE TABLE RT (C1 VARCHAR(2), BI_RETAIN_ORDER INTEGER); INSERT INTO RT VALUES ('b', 2), ('a', 1);";

bool IsNumber(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // The whole text must parse: "12" is a number, while "12a" and "2020-01-15" stay text.
    return end && *end == '\0';
}

bool SameCell(const std::string& a, const std::string& e) {
    double x, y;
    // 3.333 matches 3.33 (0.003 apart), but 10.01 does not match 10. The relative part lets values
    // near 1e9 differ by about 1.
    if (IsNumber(a, x) && IsNumber(e, y)) return std::fabs(x - y) <= 0.0051 + 1e-9 * std::fabs(y);
    return a == e;
}

std::string RowText(const std::vector<std::string>& r) {
    std::string s = "(";
    for (size_t i = 0; i < r.size(); ++i) s += (i ? "," : "") + r[i];
    return s + ")";
}

}  // namespace

void BrnNotationFixture::SetUp() {
    std::string why;
    // Tested before Create, so a server that failed to start fails the test instead of skipping it
    // below. The prefix match covers "PostgreSQLOdbc" too.
    if (std::getenv("ZEL_PG_START_FAILED") && std::string(GetParam()).rfind("PostgreSQL", 0) == 0)
        FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
    if (!db_.Create(GetParam(), why)) {
        if (std::string(GetParam()).rfind("PostgreSQL", 0) == 0 && !BrnTestDb::PgAvailable()) GTEST_SKIP() << why;
        if (std::string(GetParam()) == "PostgreSQLOdbc" && std::getenv("ODBCSYSINI") == nullptr) GTEST_SKIP() << why;
        FAIL() << why;
    }
    std::string error;
    ASSERT_TRUE(db_.RunScript(kTables, error)) << error;
    long mustReport = 1;
    ASSERT_EQ(server_.Initialize(&mustReport, ""), BRN_INIT_READY);
    ASSERT_EQ(server_.AttachDirect("Notation", db_.connect.c_str(), db_.user.c_str(), db_.password.c_str(),
                                   db_.code.c_str(), 0, 0, nullptr, nullptr),
              BRN_OK)
        << BrnTestExplain(server_);
}

void BrnNotationFixture::TearDown() {
    // GoogleTest calls this even when SetUp failed or skipped, so both calls may meet a server or
    // database that was never set up.
    server_.Terminate();
    db_.Destroy();
}

std::string BrnNotationFixture::NativeSql(BrnRequest& req) {
    int count = 0;
    BrnHandle list = nullptr;
    if (server_.RequestNativeSqlInfo(req, &count, &list) != BRN_OK) return {};
    std::string all;
    for (int k = 0; k < count; ++k) {
        BrnHandle text;
        // The list holds packed handles, one per text. Each text is copied before its handle is
        // freed, and the list goes last because every round reads it.
        std::memcpy(&text, static_cast<BYTE*>(server_.BrnServLock(list)) + k * sizeof text, sizeof text);
        all += std::string(static_cast<const char*>(server_.BrnServLock(text))) + "\n";
        server_.BrnServFreeHandle(text);
    }
    server_.BrnServFreeHandle(list);
    return all;
}

std::vector<std::vector<std::string>> BrnNotationFixture::Fetch(BrnRequest& req) {
    std::vector<std::vector<std::string>> out;
    int rc = BrnTestOpen(server_, req);
    EXPECT_EQ(rc, BRN_OK) << BrnTestExplain(server_);
    // ASSERT cannot be used in a function that returns a value, hence the recorded failure and the
    // empty result.
    if (rc != BRN_OK) return out;
    int failure = 0;
    for (const auto& row : BrnTestFetchAll(server_, req, &failure)) out.push_back(BrnTestRowTexts(req, row));
    EXPECT_EQ(failure, 0) << BrnTestExplain(server_);
    return out;
}

void BrnNotationFixture::ExpectRows(std::vector<std::vector<std::string>> actual,
                                    std::vector<std::vector<std::string>> expected, bool ordered) {
    std::string got, want;
    for (const auto& r : actual) got += RowText(r);
    for (const auto& r : expected) want += RowText(r);
    ASSERT_EQ(actual.size(), expected.size()) << "rows " << got << ", expected " << want;
    if (ordered) {
        for (size_t i = 0; i < actual.size(); ++i) {
            ASSERT_EQ(actual[i].size(), expected[i].size()) << got;
            for (size_t k = 0; k < actual[i].size(); ++k)
                EXPECT_TRUE(SameCell(actual[i][k], expected[i][k])) << "row " << i << ": " << got << ", expected " << want;
        }
        return;
    }
    // As a set: every expected row takes one matching row.
    std::vector<bool> used(actual.size(), false);
    for (const auto& e : expected) {
        bool found = false;
        for (size_t i = 0; i < actual.size() && !found; ++i) {
            if (used[i] || actual[i].size() != e.size()) continue;
            bool same = true;
            for (size_t k = 0; k < e.size() && same; ++k) same = SameCell(actual[i][k], e[k]);
            // A taken row cannot match again, so duplicates must occur equally often; with equal
            // row counts, no unexpected row slips through.
            if (same) used[i] = found = true;
        }
        EXPECT_TRUE(found) << "missing row " << RowText(e) << " in " << got;
    }
}

std::string BrnNotationFixture::Squeeze(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) { space = true; continue; }
        // A blank run is held until the next character and kept as one space only between word or
        // quote characters: `SELECT  "A" , 1 ` becomes `SELECT "A",1`. Blanks inside quoted
        // literals shrink too.
        if (space && !out.empty()) {
            const char p = out.back();
            const bool word = std::isalnum(static_cast<unsigned char>(p)) || p == '_' || p == '"' || p == '\'';
            const bool next = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '"' || c == '\'';
            if (word && next) out += ' ';
        }
        space = false;
        out += c;
    }
    return out;
}
