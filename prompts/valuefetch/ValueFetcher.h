// The value-fetch worker of a column-value pick list: one thread that runs a
// one-column query and hands the values to the window in batches of at most
// 100 rows while the window stays responsive. The window pauses, resumes and
// stops it; every batch and the end are announced by a posted notice (the
// registered message "ColumnValuePicklistDataReady") whose code says what
// happened. The worker never waits for the window except while paused.
#pragma once

#include "ValueFetchSignals.h"
#include "ValueFetchSource.h"
#include "ValueQueue.h"

#include <memory>
#include <thread>
#include <vector>

class CObList;

// The registered message a pick-list window is told of new values by.
inline constexpr const char* kValueFetchMessageName = "ColumnValuePicklistDataReady";

// The codes of the notices (the message's wParam).
namespace ValueFetchNotice {
constexpr int kBatch = 0;           // a batch of pairs is in the queue
constexpr int kAllFetched = 1;      // every value was fetched
constexpr int kMaximumReached = 2;  // the pick list's maximum was reached
constexpr int kStopped = 3;         // stopped on request before the end
constexpr int kError500 = 4;        // the query failed with error 500
constexpr int kError501 = 5;        // ... with error 501
constexpr int kFailed = 6;          // the set-up failed, or another error
constexpr int kError111 = 7;        // ... with error 111
}  // namespace ValueFetchNotice

// Where the worker posts its notices: the pick-list window. Post must not
// block and may be called from the worker thread (the window forwards the
// code to its own thread, as a posted message would).
class IValueFetchWindow {
public:
    virtual ~IValueFetchWindow() = default;
    virtual void PostValueNotice(int nCode) = 0;
};

// The code that the first error of the list ends the worker with; the error
// is taken out of the list and deleted. An empty list gives kFailed.
int MapValueFetchError(CObList& errors);

// What the worker thread is handed.
struct ValueFetchParams {
    IValueFetchWindow* pWindow = nullptr;
    EventPair* pEvents = nullptr;
    ValueQueue* pQueue = nullptr;
    std::unique_ptr<IValueFetchSource> pSource;
    // The most rows read (the pick-list maximum of the preferences).
    DWORD dwMaximum = 100;
};

// The body of the worker thread.
void RunValueFetch(ValueFetchParams params);

class ValueFetcher {
public:
    // Rows of one batch.
    static constexpr DWORD kBatchRows = 100;

    ValueFetcher() = default;
    ValueFetcher(const ValueFetcher&) = delete;
    ValueFetcher& operator=(const ValueFetcher&) = delete;
    // Stops the worker and waits for it.
    ~ValueFetcher();

    // Starts the worker over the source, running. FALSE when a worker is
    // already there or no source is given.
    // The maximum is the preference of the pick lists (100 when unset).
    BOOL Start(IValueFetchWindow& window, std::unique_ptr<IValueFetchSource> pSource);
    void Pause();
    void Resume();
    // Asks the worker to stop, without waiting.
    void Cancel();
    // The pairs that arrived since the last call; FALSE when none did.
    BOOL TakeValues(std::vector<ValuePair>& out);
    // Asks the worker to stop, waits until it has ended and frees the queue
    // and the signals; pairs still queued are not delivered.
    void Stop();

private:
    std::unique_ptr<ValueQueue> m_pQueue;
    std::unique_ptr<EventPair> m_pEvents;
    std::thread m_thread;
};
