/*
 * Keeps failure texts per thread until they are taken, and prints each distinct text once per
 * process.
 */
#include "ChartFailures.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace {

thread_local std::vector<std::string> t_failures;

}  // namespace

void ReportChartFailure(const std::string& text) {
    t_failures.push_back(text);
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard<std::mutex> lock(mutex);
    if (logged.insert(text).second) {
        std::fprintf(stderr, "chart: %s\n", text.c_str());
    }
}

std::vector<std::string> TakeChartFailures() {
    std::vector<std::string> failures;
    // Swapping empties the thread's own list; being thread_local, it needs no lock.
    failures.swap(t_failures);
    return failures;
}
