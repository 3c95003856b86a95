// The plain ODBC loop the ODBC fetch benchmark holds the layer against: the
// same statement over the same driver, its rows fetched in blocks into
// bound buffers, with nothing but the driver's own calls.
#pragma once

#include <string>

struct BrnPlainOdbcSums {
    long long rows = 0;
    long long numbers = 0;      // the sum of the first column
    long long textBytes = 0;    // the bytes of the third column's texts
    bool ok = false;
    std::string error;
};

// Runs the statement once on its own connection (connected before the
// clock starts); the first three columns are an integer, an integer and a
// text.
class BrnPlainOdbcLoop {
public:
    bool Connect(const std::string& connect, std::string& error);
    ~BrnPlainOdbcLoop();
    BrnPlainOdbcSums Run(const std::string& sql);
    // Runs statements without results (the benchmark's table).
    bool Exec(const std::string& sql, std::string& error);

private:
    void* env_ = nullptr;
    void* dbc_ = nullptr;
};
