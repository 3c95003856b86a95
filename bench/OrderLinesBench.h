// What the benchmarks over the grown sample database's order lines share:
// the order-lines list query opened on the database, run and every row
// fetched into its table buffer before any timing.
#pragma once

#include "SampleGrownDatabase.h"
#include "SampleQuery.h"

#include <benchmark/benchmark.h>

#include <string>

// The order-lines query opened on the database and run once, its
// statement still open (NativeStatement reads it). False, with the
// benchmark skipped and the reason given, when the database could not be
// made or the query not run.
inline bool OpenOrderLines(GrownSampleDatabase& sample, SampleQuerySession& session, benchmark::State& state) {
    if (!sample.Ok()) {
        state.SkipWithError(sample.Why().c_str());
        return false;
    }
    std::string step, why;
    if (!session.Open(sample.Catalog(), sample.Database(), step, why) || !session.BuildOrderLines(step, why) ||
        !session.Run(why)) {
        state.SkipWithError((step + ": " + why).c_str());
        return false;
    }
    return true;
}

// The same with every row fetched.
inline bool FetchOrderLines(GrownSampleDatabase& sample, SampleQuerySession& session, benchmark::State& state) {
    if (!sample.Ok()) {
        state.SkipWithError(sample.Why().c_str());
        return false;
    }
    std::string step, why;
    if (!session.Open(sample.Catalog(), sample.Database(), step, why) || !session.BuildOrderLines(step, why) ||
        !session.Run(why)) {
        state.SkipWithError((step + ": " + why).c_str());
        return false;
    }
    DWORD dwLast = 0;
    session.GetQuery().FetchAllRows(dwLast);
    return true;
}
