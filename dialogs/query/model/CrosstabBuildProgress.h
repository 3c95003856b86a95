// The build of a crosstab's working query with its progress, without
// windows: the pages and dialogs that work on the built query (the
// advanced crosstab options, the Filter and Profile pages) have the
// meta-query written into its working query first. The build itself
// reports no progress, so the bar moves by time against the query's past
// run times, with fixed steps around the build.
//
// What the progress shows goes through ICrosstabBuildProgressView; the
// dialog on the toolkit is one view, a recording fake another.
#pragma once

#include <functional>
#include <string>

class AtQuery;
class MetaQuery;
class QueryRunStatistics;

namespace querydlg {

class ICrosstabBuildProgressView {
public:
    virtual ~ICrosstabBuildProgressView() = default;
    virtual void SetProgressPosition(int nPercent) = 0;
    // A timer that calls CrosstabBuildProgress::OnTimer every period.
    virtual void StartTimer(int nMilliseconds) = 0;
    virtual void StopTimer() = 0;
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
};

// The build: the meta-query's working query with the meta-query written
// into it (AtQueryBuilder::BuildQuery unless a test gives another).
using CrosstabQueryBuild = std::function<AtQuery*(MetaQuery&)>;

class CrosstabBuildProgress {
public:
    static constexpr int kTimerPeriod = 500;

    CrosstabBuildProgress(MetaQuery& metaQuery, ICrosstabBuildProgressView& view, CrosstabQueryBuild build = {});

    // The mean seconds of the past executions rounded to whole seconds, in
    // milliseconds; 2 seconds for a query that never ran.
    static int EstimateMilliseconds(const QueryRunStatistics& executions);

    // OK: builds the query. False when the build failed (the reason in
    // GetFailure): the cursor and timer are restored and no query is kept.
    bool Build();
    void OnTimer();

    AtQuery* GetBuiltQuery() const { return m_pBuilt; }
    const std::string& GetFailure() const { return m_failure; }
    int GetElapsed() const { return m_nElapsed; }
    int GetEstimate() const { return m_nEstimate; }

private:
    MetaQuery& m_metaQuery;
    ICrosstabBuildProgressView& m_view;
    CrosstabQueryBuild m_build;
    AtQuery* m_pBuilt = nullptr;
    bool m_bTimerRunning = false;
    int m_nElapsed = 0;
    int m_nEstimate = 0;
    std::string m_failure;
};

}  // namespace querydlg
