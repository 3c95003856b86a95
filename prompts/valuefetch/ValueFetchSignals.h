// The run and stop signals between a pick list's window and its value-fetch
// worker: two manual-reset events, the stop event first. The window sets the
// state without waiting; the worker asks for it between batches and, while
// the window has paused it, waits there until it is resumed or stopped.
#pragma once

#include <condition_variable>
#include <mutex>

class EventPair {
public:
    enum State { kPaused = 0, kRunning = 1, kStopped = 2 };

    explicit EventPair(int nState);
    EventPair(const EventPair&) = delete;
    EventPair& operator=(const EventPair&) = delete;

    // kStopped sets the stop event (the run event stays as it is); any other
    // state resets the stop event and sets (kRunning) or resets (kPaused)
    // the run event.
    void SetState(int nState);
    // Waits without limit until either event is set: kStopped when the stop
    // event is (it wins over the run event), else kRunning.
    int GetState();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bStop = true;
    bool m_bRun = true;
};
