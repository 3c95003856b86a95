// Destruction notices between model objects: a notifier keeps the observers
// attached to it and, when it is destroyed, tells each of them so that they
// can drop what they keep about it. Prompts are notifiers; the observers are
// the queries' prompt maps, which record that one prompt replaces another.
//
// User-interface thread only.
#pragma once

#include "CollLists.h"
#include "wintypes.h"

class CNotifier;

class CNotifySink {
public:
    virtual ~CNotifySink() = default;
    // notifier is being destroyed; the sink is no longer attached to it.
    virtual void OnNotifierDestroyed(CNotifier* notifier) = 0;
};

class CNotifier {
public:
    CNotifier() = default;
    // A copy is a new notifier: nobody observes it yet.
    CNotifier(const CNotifier&) {}
    CNotifier& operator=(const CNotifier&) { return *this; }
    // Takes the observers off one by one from the head and tells each.
    virtual ~CNotifier();

    // Appends the sink unless it is attached already (null is ignored).
    void Attach(CNotifySink* sink);
    // Removes the sink when it is attached.
    void Detach(CNotifySink* sink);
    BOOL IsAttached(const CNotifySink* sink) const;
    INT_PTR GetSinkCount() const { return m_sinks.GetCount(); }

private:
    CPtrList m_sinks{10};  // CNotifySink*
};
