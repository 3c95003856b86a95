/*
 * Runs a build callback synchronously while a view shows a wait cursor and a progress bar. Build
 * estimates the time from the query's past runs, starts the timer, calls the callback and, on
 * success, hands the result to the meta-query. OnTimer moves the bar by elapsed time and shares
 * the timer flag with the scope object that cleans up when Build ends.
 */
#include "CrosstabBuildProgress.h"

#include <exception>

#include "AtQuery.h"
#include "AtQueryBuilder.h"
#include "CrosstabMetaQuery.h"
#include "MetaQuery.h"
#include "QueryRunStatistics.h"

namespace querydlg {

namespace {

constexpr int kDefaultEstimateSeconds = 2;

// The wait cursor and the timer end with the build, whichever way it ends.
class BuildScope {
public:
    BuildScope(ICrosstabBuildProgressView& view, bool& rbTimerRunning) : m_view(view), m_rbTimer(rbTimerRunning) {
        m_view.BeginWait();
    }
    // The flag is held by reference, so this sees whether OnTimer has already stopped the timer
    // and does not stop it twice.
    ~BuildScope() {
        if (m_rbTimer) m_view.StopTimer();
        m_rbTimer = false;
        m_view.EndWait();
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    ICrosstabBuildProgressView& m_view;
    bool& m_rbTimer;
};

}  // namespace

CrosstabBuildProgress::CrosstabBuildProgress(MetaQuery& metaQuery, ICrosstabBuildProgressView& view,
                                             CrosstabQueryBuild build)
    : m_metaQuery(metaQuery), m_view(view), m_build(std::move(build)) {
    if (!m_build) m_build = [](MetaQuery& mq) { return AtQueryBuilder::Instance().BuildQuery(mq); };
}

int CrosstabBuildProgress::EstimateMilliseconds(const QueryRunStatistics& executions) {
    if (!executions.HasSamples()) return kDefaultEstimateSeconds * 1000;
    // Adding 0.5 before the cast rounds to the nearest second: 2.6 becomes 3000, while 0.3 becomes
    // 0. OnTimer copes with 0 because it divides only while the elapsed time is below the
    // estimate.
    return static_cast<int>(executions.GetMean() + 0.5) * 1000;
}

bool CrosstabBuildProgress::Build() {
    m_pBuilt = nullptr;
    m_failure.clear();
    // Declared before the timer starts, so the failing return below cleans up as well.
    BuildScope scope(m_view, m_bTimerRunning);
    AtQuery* pQuery = m_metaQuery.GetQuery();
    m_nEstimate = pQuery != nullptr ? EstimateMilliseconds(pQuery->GetExecutionStatistics())
                                    : kDefaultEstimateSeconds * 1000;
    m_nElapsed = 0;
    m_view.StartTimer(kTimerPeriod);
    m_bTimerRunning = true;
    m_view.SetProgressPosition(10);
    m_view.SetProgressPosition(40);
    AtQuery* pBuilt = nullptr;
    try {
        pBuilt = m_build(m_metaQuery);
    } catch (const std::exception& error) {
        m_failure = error.what();
    } catch (...) {
        m_failure = "the crosstab's query could not be built";
    }
    if (pBuilt == nullptr) {
        // A failed build keeps no query: the callers never work on half a
        // build, and the edit goes on from the meta-query as it is.
        if (m_failure.empty()) m_failure = "the crosstab's query could not be built";
        return false;
    }
    m_view.SetProgressPosition(100);
    m_metaQuery.SetReplacementQuery(pBuilt);
    if (auto* pCrosstab = dynamic_cast<CrosstabMetaQuery*>(&m_metaQuery)) {
        pCrosstab->ResyncQueryColumns();
        // The built query follows the edges as they are now.
        pCrosstab->SetLayoutChanged(FALSE);
    }
    m_pBuilt = pBuilt;
    return true;
}

void CrosstabBuildProgress::OnTimer() {
    // A tick that arrives after the timer was stopped is ignored.
    if (!m_bTimerRunning) return;
    m_nElapsed += kTimerPeriod;
    if (m_nElapsed < m_nEstimate) {
        // With an estimate of 2000 the ticks show 25, 50 and 75; the fourth reaches the estimate
        // and stops the timer, so 100 is left to a finished build.
        m_view.SetProgressPosition(m_nElapsed * 100 / m_nEstimate);
        return;
    }
    m_view.StopTimer();
    m_bTimerRunning = false;
}

}  // namespace querydlg
