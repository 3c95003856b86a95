// A database of both engines holding the notation's test tables, with the
// helpers the notation tests share: the engine text of a request, its rows
// as texts, and row comparison (numbers within rounding of the written
// values).
#pragma once

#include "BrnSqlServer.h"
#include "BrnTestDb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class BrnNotationFixture : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool IsPg() const { return db_.IsPostgres(); }

    // The statements the engine runs for the request, one a line.
    std::string NativeSql(BrnRequest& req);
    // Opens the request and answers every row, each value as text ("NULL"
    // for null).
    std::vector<std::vector<std::string>> Fetch(BrnRequest& req);
    // Expected rows in order, or as a set.
    static void ExpectRows(std::vector<std::vector<std::string>> actual, std::vector<std::vector<std::string>> expected,
                           bool ordered);
    // The text with blanks only where a word needs them (for shape checks).
    static std::string Squeeze(const std::string& s);

    BrnTestDb db_;
    BrnSqlServer server_;
};
