// The value-fetch worker over a source of numbered rows: the batches and the
// end notice it posts for a result, a maximum, null values and errors; the
// window pausing, resuming and stopping it; and the values arriving while
// the window's own thread keeps taking them.
#include "prompts/valuefetch/ValueFetcher.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "BrnTypes.h"
#include "CollLists.h"
#include "NotBuilt.h"
#include "ObjectID.h"
#include "QueryReferenceScope.h"
#include "ZelPreferences.h"
#include "ZelProduct.h"
#include "ZelTextIds.h"
#include "data/errors/QueryExeError.h"
#include "prompts/valuefetch/QueryValueFetchSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The notices a window is posted, and how many pairs each batch brought.
class RecordingWindow : public IValueFetchWindow {
public:
    explicit RecordingWindow(ValueQueue* pQueue = nullptr) : m_pQueue(pQueue) {}

    void PostValueNotice(int nCode) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.push_back(nCode);
        if (nCode == ValueFetchNotice::kBatch && m_pQueue != nullptr) {
            std::vector<ValuePair> pairs;
            m_pQueue->TakeAll(pairs);
            m_batchSizes.push_back(pairs.size());
        }
        m_changed.notify_all();
    }
    std::vector<int> Notices() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }
    std::vector<size_t> BatchSizes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_batchSizes;
    }
    // Waits until n notices arrived (a failing test gives up after 30 s).
    bool WaitForNotices(size_t n) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_notices.size() >= n; });
    }
    bool HasEnded() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !m_notices.empty() && m_notices.back() != ValueFetchNotice::kBatch;
    }

private:
    ValueQueue* m_pQueue;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_notices;
    std::vector<size_t> m_batchSizes;
};

// Rows 0 to n-1 whose value is "v<row>" (SQL literal "'v<row>'"); chosen
// rows are null. The run or a fetch can fail with an error of the list, and
// the fetch of one row can be held until the test lets it go.
class NumberedRows : public IValueFetchSource {
public:
    explicit NumberedRows(DWORD dwRows) : m_dwRows(dwRows) {}
    ~NumberedRows() override {
        for (POSITION pos = m_errors.GetHeadPosition(); pos != nullptr;) delete m_errors.GetNext(pos);
    }

    std::set<DWORD> nullRows;
    bool bRunFails = false;
    DWORD dwFailAfter = ~0u;     // a fetch after this row fails with the error
    int nErrorCode = 0;          // the code of the error added on a failure (0 none)
    bool bThrowNotBuilt = false;
    bool* pReleased = nullptr;

    // The fetch after dwRow waits until LetGo is called.
    void HoldAfter(DWORD dwRow) { m_dwHoldAfter = dwRow; }
    // Waits until the worker is held there (a failing test gives up after
    // 30 s).
    bool WaitUntilHeld() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_bHeld; });
    }
    void LetGo() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bLetGo = true;
        m_changed.notify_all();
    }

    BOOL Run() override {
        if (bThrowNotBuilt) ZelThrowNotBuilt("running a test query");
        if (bRunFails) AddError();
        return !bRunFails;
    }
    BOOL FetchFirstRow() override { return m_dwRows > 0; }
    BOOL FetchNextRow(DWORD dwRow) override {
        if (dwRow == m_dwHoldAfter) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_bHeld = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_bLetGo; });
        }
        if (dwRow == dwFailAfter) {
            AddError();
            return FALSE;
        }
        return dwRow + 1 < m_dwRows;
    }
    BOOL IsNull(DWORD dwRow) override { return nullRows.count(dwRow) != 0; }
    void GetTexts(DWORD dwRow, CString& display, CString& sqlLiteral) override {
        display = ("v" + std::to_string(dwRow)).c_str();
        sqlLiteral = ("'v" + std::to_string(dwRow) + "'").c_str();
    }
    CObList& GetErrorList() override { return m_errors; }
    void Release() override {
        if (pReleased != nullptr) *pReleased = true;
    }
    CString GetFailureReason() const override { return bRunFails && nErrorCode == 0 ? "a test set-up" : ""; }

private:
    void AddError() {
        if (nErrorCode != 0) m_errors.AddTail(new QueryExeError(ObjectID(), nErrorCode, 0, 0));
    }

    DWORD m_dwRows;
    DWORD m_dwHoldAfter = ~0u;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bHeld = false;
    bool m_bLetGo = false;
    CObList m_errors;
};

// Runs the worker's body to its end on this thread.
struct DirectRun {
    ValueQueue queue;
    EventPair events{EventPair::kRunning};
    RecordingWindow window{&queue};

    void Run(std::unique_ptr<IValueFetchSource> pSource, DWORD dwMaximum) {
        ValueFetchParams params;
        params.pWindow = &window;
        params.pEvents = &events;
        params.pQueue = &queue;
        params.pSource = std::move(pSource);
        params.dwMaximum = dwMaximum;
        RunValueFetch(std::move(params));
    }
};

std::vector<int> Batches(size_t n, int nEnd) {
    std::vector<int> notices(n, ValueFetchNotice::kBatch);
    notices.push_back(nEnd);
    return notices;
}

TEST(ValueFetcherTest, BatchesAndEndNoticeFollowTheResultAndTheMaximum) {
    struct Case {
        DWORD dwRows;
        DWORD dwMaximum;
        std::set<DWORD> nulls;
        std::vector<size_t> batchSizes;
        int nEnd;
    };
    const Case cases[] = {
        {250, 1000, {}, {100, 100, 50}, ValueFetchNotice::kAllFetched},
        {250, 100, {}, {100}, ValueFetchNotice::kMaximumReached},
        {100, 100, {}, {100}, ValueFetchNotice::kAllFetched},
        {300, 150, {}, {100, 50}, ValueFetchNotice::kMaximumReached},
        // Null values take their rows of the batch but give no pair.
        {120, 1000, {0, 5, 110}, {98, 19}, ValueFetchNotice::kAllFetched},
        {0, 100, {}, {}, ValueFetchNotice::kAllFetched},
        {5, 0, {}, {}, ValueFetchNotice::kMaximumReached},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dwRows) + " rows, maximum " + std::to_string(c.dwMaximum));
        DirectRun run;
        auto pSource = std::make_unique<NumberedRows>(c.dwRows);
        pSource->nullRows = c.nulls;
        run.Run(std::move(pSource), c.dwMaximum);
        EXPECT_EQ(run.window.BatchSizes(), c.batchSizes);
        EXPECT_EQ(run.window.Notices(), Batches(c.batchSizes.size(), c.nEnd));
    }
}

TEST(ValueFetcherTest, TheFirstErrorDecidesTheEndNotice) {
    struct Case {
        bool bRunFails;
        int nCode;
        int nEnd;
        size_t nBatches;
    };
    const Case cases[] = {
        {true, 501, ValueFetchNotice::kError501, 0},  {true, 500, ValueFetchNotice::kError500, 0},
        {true, 111, ValueFetchNotice::kError111, 0},  {true, 42, ValueFetchNotice::kFailed, 0},
        {true, 0, ValueFetchNotice::kFailed, 0},      {false, 500, ValueFetchNotice::kError500, 2},
        {false, 7, ValueFetchNotice::kFailed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nCode) + (c.bRunFails ? " in the run" : " in a fetch"));
        DirectRun run;
        auto pSource = std::make_unique<NumberedRows>(500);
        pSource->bRunFails = c.bRunFails;
        pSource->dwFailAfter = c.bRunFails ? ~0u : 149;
        pSource->nErrorCode = c.nCode;
        bool bReleased = false;
        pSource->pReleased = &bReleased;
        run.Run(std::move(pSource), 1000);
        EXPECT_EQ(run.window.Notices(), Batches(c.nBatches, c.nEnd));
        EXPECT_TRUE(bReleased);
    }
}

TEST(ValueFetcherTest, OnlyAQueryErrorMapsToItsCodeAndTheErrorIsTakenOut) {
    CObList errors;
    errors.AddTail(new QueryExeError(ObjectID(), 501, 0, 0));
    errors.AddTail(new QueryExeError(ObjectID(), 500, 0, 0));
    EXPECT_EQ(MapValueFetchError(errors), ValueFetchNotice::kError501);
    EXPECT_EQ(errors.GetCount(), 1);
    EXPECT_EQ(MapValueFetchError(errors), ValueFetchNotice::kError500);
    errors.AddTail(static_cast<CObject*>(new CObList));  // an error object of another class
    EXPECT_EQ(MapValueFetchError(errors), ValueFetchNotice::kFailed);
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_EQ(MapValueFetchError(errors), ValueFetchNotice::kFailed);
}

TEST(ValueFetcherTest, APathNotBuiltEndsTheWorkerAsAFailedSetUp) {
    DirectRun run;
    auto pSource = std::make_unique<NumberedRows>(10);
    pSource->bThrowNotBuilt = true;
    run.Run(std::move(pSource), 100);
    EXPECT_EQ(run.window.Notices(), std::vector<int>{ValueFetchNotice::kFailed});
}

TEST(ValueFetcherTest, AWorkerStoppedWhilePausedBeforeItsFirstCheckSaysNothing) {
    ValueQueue queue;
    EventPair events(EventPair::kPaused);
    RecordingWindow window(&queue);
    ValueFetchParams params;
    params.pWindow = &window;
    params.pEvents = &events;
    params.pQueue = &queue;
    params.pSource = std::make_unique<NumberedRows>(500);
    std::thread worker(RunValueFetch, std::move(params));
    events.SetState(EventPair::kStopped);
    worker.join();
    EXPECT_TRUE(window.Notices().empty());
}

// The worker runs its query on its own thread: the report-reference scope
// it enters (the current and the outermost query, the chain of nested
// reports) is its own and leaves the window thread's as it was.
TEST(ValueFetcherTest, AWorkersReportReferenceScopeIsItsOwn) {
    AtPowerQuery windowQuery;
    AtPowerQuery workerQuery;
    ReportReferenceScope windowScope(&windowQuery);
    GetReportNameChain().AddTail("/reports/outer.rep");
    std::thread worker([&] {
        EXPECT_EQ(GetCurrentResolvingQuery(), nullptr);
        EXPECT_EQ(GetOutermostQuery(), nullptr);
        EXPECT_TRUE(GetReportNameChain().IsEmpty());
        ReportReferenceScope scope(&workerQuery);
        EXPECT_EQ(GetCurrentResolvingQuery(), &workerQuery);
        EXPECT_EQ(GetOutermostQuery(), &workerQuery);
    });
    worker.join();
    EXPECT_EQ(GetCurrentResolvingQuery(), &windowQuery);
    EXPECT_EQ(GetOutermostQuery(), &windowQuery);
    EXPECT_EQ(GetReportNameChain().GetCount(), 1);
}

// A worker over n rows paused inside its second batch: the first batch is
// posted, the worker is held at row 150 when the window pauses it, then let
// go to finish that batch.
void PauseInTheSecondBatch(ValueFetcher& fetcher, RecordingWindow& window, DWORD dwRows) {
    auto pSource = std::make_unique<NumberedRows>(dwRows);
    NumberedRows& rows = *pSource;
    rows.HoldAfter(150);
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_OPTIONS, IDS_KEY_MAX_PICKLIST_VALUES, "1000"));
    ASSERT_TRUE(fetcher.Start(window, std::move(pSource)));
    ASSERT_TRUE(rows.WaitUntilHeld());
    fetcher.Pause();
    rows.LetGo();
    // The second batch still arrives; the worker then waits at its check.
    ASSERT_TRUE(window.WaitForNotices(2));
}

TEST(ValueFetcherTest, PausedBetweenBatchesThenStoppedEndsWithStopped) {
    RecordingWindow window;
    ValueFetcher fetcher;
    PauseInTheSecondBatch(fetcher, window, 1000);
    fetcher.Stop();
    EXPECT_EQ(window.Notices(), Batches(2, ValueFetchNotice::kStopped));
}

TEST(ValueFetcherTest, ResumedWorkerGoesOnToTheEnd) {
    RecordingWindow window;
    ValueFetcher fetcher;
    PauseInTheSecondBatch(fetcher, window, 250);
    fetcher.Resume();
    ASSERT_TRUE(window.WaitForNotices(4));
    EXPECT_EQ(window.Notices(), Batches(3, ValueFetchNotice::kAllFetched));
    std::vector<ValuePair> pairs;
    EXPECT_TRUE(fetcher.TakeValues(pairs));
    EXPECT_EQ(pairs.size(), 250u);
}

TEST(ValueFetcherTest, ValuesArriveWhileTheWindowThreadKeepsTakingThem) {
    RecordingWindow window;
    ValueFetcher fetcher;
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_OPTIONS, IDS_KEY_MAX_PICKLIST_VALUES, "5000"));
    ASSERT_TRUE(fetcher.Start(window, std::make_unique<NumberedRows>(4321)));
    EXPECT_FALSE(fetcher.Start(window, std::make_unique<NumberedRows>(1)));
    std::vector<ValuePair> pairs;
    for (int i = 0; i < 30000 && !window.HasEnded(); ++i) {
        fetcher.TakeValues(pairs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(window.HasEnded());
    fetcher.TakeValues(pairs);
    fetcher.Stop();
    ASSERT_EQ(pairs.size(), 4321u);
    for (DWORD i = 0; i < pairs.size(); ++i) {
        ASSERT_EQ(std::string(pairs[i].display), "v" + std::to_string(i));
        ASSERT_EQ(std::string(pairs[i].sqlLiteral), "'v" + std::to_string(i) + "'");
    }
    EXPECT_EQ(window.Notices().back(), ValueFetchNotice::kAllFetched);
    EXPECT_EQ(window.Notices().size(), 45u);
}

TEST(ValueFetcherTest, TheDefaultMaximumIsAHundredValues) {
    RecordingWindow window;
    ValueFetcher fetcher;
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_OPTIONS, IDS_KEY_MAX_PICKLIST_VALUES, ""));
    ASSERT_TRUE(fetcher.Start(window, std::make_unique<NumberedRows>(250)));
    ASSERT_TRUE(window.WaitForNotices(2));
    fetcher.Stop();
    EXPECT_EQ(window.Notices(), Batches(1, ValueFetchNotice::kMaximumReached));
}

// The support log's lines that hold the text.
std::vector<std::string> SupportLogLinesWith(const std::string& text) {
    std::vector<std::string> lines;
    std::ifstream in(ZelGetSupportLogPath());
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
}

// A set-up that cannot be made ends the worker as failed; the window gets
// only the code, the support log the reason.
TEST(ValueFetcherTest, ALargeValueCannotBeListedAndTheLogSaysWhy) {
    AtPowerQuery query;
    auto* pColumn = new AtQCol(BRN_TYPE_BLOB, "PHOTO", 16);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    AtQRef reference(pColumn);
    std::unique_ptr<IValueFetchSource> pSource = MakeQueryValueFetchSource(reference);
    const std::string reason(pSource->GetFailureReason());
    EXPECT_NE(reason.find("cannot be listed"), std::string::npos) << reason;
    const size_t nLogged = SupportLogLinesWith(reason).size();
    DirectRun run;
    run.Run(std::move(pSource), 100);
    EXPECT_EQ(run.window.Notices(), std::vector<int>{ValueFetchNotice::kFailed});
    EXPECT_EQ(SupportLogLinesWith(reason).size(), nLogged + 1);
}

// A value the list cannot reach says so too.
TEST(ValueFetcherTest, AColumnOutsideAnyQueryIsAFailedSetUpWithItsReason) {
    AtQCol column(BRN_TYPE_INTEGER, "ID", 4);
    AtQRef reference(&column);
    std::unique_ptr<IValueFetchSource> pSource = MakeQueryValueFetchSource(reference);
    EXPECT_FALSE(pSource->Run());
    EXPECT_TRUE(pSource->GetErrorList().IsEmpty());
    EXPECT_FALSE(pSource->GetFailureReason().IsEmpty());
}

}  // namespace
