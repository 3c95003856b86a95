/*
 * Passes a state between threads under one mutex; readers block until it is running or stopped.
 */
#include "ValueFetchSignals.h"

EventPair::EventPair(int nState) { SetState(nState); }

void EventPair::SetState(int nState) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (nState == kStopped) {
            m_bStop = true;
        } else {
            m_bStop = false;
            m_bRun = nState == kRunning;
        }
    }
    m_changed.notify_all();
}

int EventPair::GetState() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bStop || m_bRun; });
    // Stop is tested first because setting it leaves m_bRun unchanged, possibly still true.
    return m_bStop ? kStopped : kRunning;
}
