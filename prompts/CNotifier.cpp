/*
 * Keeps a duplicate-free list of borrowed sinks; the destructor unlinks each before telling it, so
 * a sink may detach itself or others during the call.
 */
#include "CNotifier.h"

CNotifier::~CNotifier() {
    while (!m_sinks.IsEmpty()) {
        auto* sink = static_cast<CNotifySink*>(m_sinks.RemoveHead());
        sink->OnNotifierDestroyed(this);
    }
}

void CNotifier::Attach(CNotifySink* sink) {
    if (sink != nullptr && !IsAttached(sink)) m_sinks.AddTail(sink);
}

void CNotifier::Detach(CNotifySink* sink) {
    if (POSITION pos = m_sinks.Find(sink)) m_sinks.RemoveAt(pos);
}

BOOL CNotifier::IsAttached(const CNotifySink* sink) const {
    return m_sinks.Find(const_cast<CNotifySink*>(sink)) != nullptr;
}
