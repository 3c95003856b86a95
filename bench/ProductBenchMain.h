// The main of a benchmark that runs the product's own road: the text
// resource loaded, the product's services installed, the run without a user,
// then every registered benchmark. Answers the program's exit status.
#pragma once

#include "ApplicationServices.h"
#include "ZelAppContext.h"
#include "ZelSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// The median of the iterations' values, so that a burst of load on a shared
// machine in one iteration does not decide a ratio.
inline double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

inline int RunProductBenchmarks(const char* lpszProgram, int argc, char** argv) {
    if (ZelSupportInit(nullptr) != ZEL_SUPPORT_OK) {
        std::fprintf(stderr, "%s: the text resource library could not be loaded\n", lpszProgram);
        return 1;
    }
    InstallApplicationServices();
    int status = 0;
    {
        InteractiveScope batch(FALSE);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            status = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    EndApplicationServices();
    ZelSupportShutdown();
    return status;
}
