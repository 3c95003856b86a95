// The running statistics of a query's past runs: one record of the seconds
// its executions took and one of the rows it fetched. Each record keeps the
// count, total and sum of squares of its samples, from which the query
// dialogs show the expected value with a spread and a confidence, and which
// the preferences store keeps per report between program starts.
//
// A plain value; the query holds two (execution time first, row count
// second) and stores them in its in-memory copies as 24-byte records.
#pragma once

#include "wintypes.h"

class QueryRunStatistics {
public:
    void Clear() { Set(0, 0.0, 0.0); }
    void Set(DWORD nSamples, double dTotal, double dSquares) {
        nCount = nSamples;
        dSum = dTotal;
        dSumOfSquares = dSquares;
    }
    void AddSample(double dValue) {
        ++nCount;
        dSum += dValue;
        dSumOfSquares += dValue * dValue;
    }
    BOOL HasSamples() const { return nCount != 0; }
    DWORD GetCount() const { return nCount; }
    double GetTotal() const { return dSum; }
    double GetSumOfSquares() const { return dSumOfSquares; }
    // total / count; 0 without samples.
    double GetMean() const;
    // The sample standard deviation; 0 when the variance is negligible or
    // there are fewer than two samples.
    double GetStandardDeviation() const;
    // The narrowest band around the mean, in steps of 5 % of the mean below
    // half the mean, that Chebyshev's inequality guarantees to hold more
    // than 60 % of the runs: its half-width and that confidence. FALSE with
    // fewer than 5 samples, or when no band below half the mean is wide
    // enough (the last one tried stays in the out values).
    BOOL EstimateSpread(double& rHalfWidth, double& rConfidence) const;

    // The stored record's fields (in-memory copies of a query).
    DWORD nCount = 0;
    DWORD nReserved = 0;  // keeps the stored record at 24 bytes
    double dSum = 0.0;
    double dSumOfSquares = 0.0;
};
static_assert(sizeof(QueryRunStatistics) == 24);

// TRUE when the absolute value is at most 0.5.
BOOL IsNegligible(double dValue);

// A report's two records between program starts, in the preferences' INI
// section of report run statistics under the report's path: seven values
// "%ld,%lu,%f,%f,%lu,%f,%f", the time of the write (not read), then
// count, total and sum of squares of the row counts, then those of the
// execution times. An entry that is absent, has another number of values or
// a value that does not convert completely sets both records to zero.
void ReadReportRunStatistics(const char* lpszReportPath, QueryRunStatistics& rExecutions, QueryRunStatistics& rRows);
// Writes the entry as the last of the section and keeps the newest 20; a
// report on removable media writes nothing. FALSE when the INI file cannot
// be written.
BOOL WriteReportRunStatistics(const char* lpszReportPath, const QueryRunStatistics& executions,
                              const QueryRunStatistics& rows);
// At shut-down: removes entries that do not parse and entries older than 30
// days whose report file is gone.
void PurgeReportRunStatistics();
